/*
 * Builds the serial-port, e-mail and tags pages of a configuration window from the flavour's
 * rules, and ties them to a TConfigContent through TConfigPageParts. Edits flow one way. A
 * control's change signal calls Edit, which passes a closure, a control id and a step label to
 * Parts.Record, unless the page is busy showing content. The Show methods write the content back
 * into the controls with m_showing set, so the signals this causes are not recorded. Each control
 * gets its own id, numbered in connection order, so that its consecutive changes merge into one
 * step. LookOf supplies the object name and texts that differ by flavour.
 */
#include "config/config_pages.h"

#include "common/key_filters.h"
#include "common/prompts.h"
#include "common/up_down.h"
#include "common/widget_building.h"
#include "config/config_window_texts.h"
#include "config/email_dialog.h"
#include "config/input_integer_dialog.h"
#include "config_texts.h"
#include "tag_lists.h"
#include "tag_rows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace qvs::app {

namespace d = texts::modbus_document;
namespace c = texts::config_document;
namespace step = texts::config_steps;

using namespace widgets;

namespace {

// Setting the buddy lets the label's mnemonic move focus to that control.
QLabel* Label(QWidget* parent, const char* text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(Text(text), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

// The controls of the e-mail page are numbered after those of the serial page: each control's
// changes merge into one step, never two controls' changes.
constexpr int kFirstEmailControl = 100;

}  // namespace

// The three looks are static constexpr objects, so the returned references stay valid. Modbus is
// also the result for any value not listed in the switch.
const TWindowLook& LookOf(ConfigFlavour flavour)
{
    static constexpr TWindowLook kModbus{"MDIModbusConfig", d::kSerialNote, d::kEnableRelaying, d::kRetries,
                                         d::kSuggestedTimeout};
    static constexpr TWindowLook kHostlink{"MDIHostlinkConfig", c::kSerialNote, c::kHostlinkEnableRelaying,
                                           c::kHostlinkRetries, d::kSuggestedTimeout};
    static constexpr TWindowLook kDF1{"MDIDF1Config", c::kSerialNote, d::kEnableRelaying, d::kRetries,
                                      c::kDF1SuggestedTimeout};
    switch (flavour) {
    case ConfigFlavour::Hostlink: return kHostlink;
    case ConfigFlavour::DF1: return kDF1;
    case ConfigFlavour::Modbus: break;
    }
    return kModbus;
}

// --- Serial Port ------------------------------------------------------------------------------

TSerialPortPage::TSerialPortPage(TConfigPageParts parts, TfrmInputInteger& inputInteger, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)), m_inputInteger(inputInteger)
{
    setObjectName("tbsCom");
    QWidget* page = this;
    auto* group = new QGroupBox(Text(d::kSerialGroup), page);
    m_comType = List(group, "cboComType", lists::kComType);
    m_baudRate = List(group, "cboBaudRate", lists::kBaudRate);
    // The rules decide which lists exist. The format list exists only with HasFormat; the
    // data-bits and error-method lists exist only together, with HasDF1Serial. Absent lists stay
    // null, and the code below checks each pointer.
    const TFlavourRules& rules = m_parts.Content.Rules();
    m_parity = List(group, "cboParity", rules.ParityList);
    if (rules.HasFormat) m_format = List(group, "cboFormat", lists::kFormat);
    if (rules.HasDF1Serial) {
        m_dataBits = List(group, "cboDataBits", lists::kDataBits);
        m_errorMethod = List(group, "cboErrorMethod", lists::kErrorDetection);
    }

    m_scanTime = Named(new QSlider(Qt::Horizontal, group), "sldScanTime");
    // The slider's range and page step come from the content's constants, which are also the
    // bounds AskInteger offers.
    m_scanTime->setRange(content::kScanTimeLowest, content::kScanTimeHighest);
    m_scanTime->setPageStep(content::kScanTimePageStep);
    m_scanTimeText = Named(new QLabel(group), "stScanTime");
    auto* scanButton = Named(new QPushButton(Text(d::kEllipsis), group), "btnScanTime");
    m_messageTimeout = Named(new QSlider(Qt::Horizontal, group), "sldMessageTout");
    m_messageTimeout->setRange(content::kMessageTimeoutLowest, content::kMessageTimeoutHighest);
    m_messageTimeoutText = Named(new QLabel(group), "stMessageTout");
    auto* messageButton = Named(new QPushButton(Text(d::kEllipsis), group), "btnMessageTout");
    for (QPushButton* button : {scanButton, messageButton}) button->setFixedWidth(28);

    // Places the slider across two columns with the end labels under it, and the value text and
    // ellipsis button to its right. Column 2 keeps at least 64 pixels so the value text has room
    // as it changes.
    auto sliderRow = [&](QSlider* slider, QLabel* value, QPushButton* button, const char* left,
                         const char* right) {
        auto* row = new QGridLayout;
        row->addWidget(slider, 0, 0, 1, 2);
        row->addWidget(Label(group, left), 1, 0, Qt::AlignLeft);
        row->addWidget(Label(group, right), 1, 1, Qt::AlignRight);
        row->addWidget(value, 0, 2);
        row->addWidget(button, 0, 3);
        row->setColumnMinimumWidth(2, 64);
        return row;
    };

    auto* grid = new QGridLayout(group);
    // The row counter moves only when a row is added, so optional rows leave no gaps in the grid.
    int row = 0;
    grid->addWidget(Label(group, d::kComType, m_comType), row, 0);
    grid->addWidget(m_comType, row++, 1);
    grid->addWidget(Label(group, d::kBaudRate, m_baudRate), row, 0);
    grid->addWidget(m_baudRate, row++, 1);
    grid->addWidget(Label(group, d::kParity, m_parity), row, 0);
    grid->addWidget(m_parity, row++, 1);
    if (m_dataBits) {
        grid->addWidget(Label(group, c::kDataBits, m_dataBits), row, 0);
        grid->addWidget(m_dataBits, row++, 1);
        grid->addWidget(Label(group, c::kErrorDetection, m_errorMethod), row, 0);
        grid->addWidget(m_errorMethod, row++, 1);
    }
    if (m_format) {
        grid->addWidget(Label(group, d::kFormat, m_format), row, 0);
        grid->addWidget(m_format, row++, 1);
    }
    grid->addWidget(Label(group, d::kScanTime, m_scanTime), row, 0);
    grid->addLayout(sliderRow(m_scanTime, m_scanTimeText, scanButton, d::kFast, d::kSlow), row++, 1);
    grid->addWidget(Label(group, d::kMessageTimeout, m_messageTimeout), row, 0);
    grid->addLayout(sliderRow(m_messageTimeout, m_messageTimeoutText, messageButton, d::kShort, d::kLong),
                    row++, 1);
    // The packet-timeout field exists only under HasPacketTimeout. Its length limit, up-down
    // bounds and digits-only key filter restrict what can be typed.
    if (rules.HasPacketTimeout) {
        m_packetTimeout = Field(group, "txtPacketTout", content::kPacketTimeoutLength);
        auto* packetUpDown = Named(new TUpDown(m_packetTimeout, content::kPacketTimeoutLowest,
                                              content::kPacketTimeoutHighest, group), "udnPacketTout");
        TypedKeyFilter::Digits(this)->Attach(m_packetTimeout);
        m_packetTimeout->setMaximumWidth(48);
        auto* packet = new QHBoxLayout;
        packet->addWidget(m_packetTimeout);
        packet->addWidget(packetUpDown);
        packet->addWidget(Label(group, d::kPacketTimeoutUnit));
        packet->addStretch();
        grid->addWidget(Label(group, d::kPacketTimeout, m_packetTimeout), row, 0);
        grid->addLayout(packet, row++, 1);
    }
    // The note's text depends on the flavour's look.
    auto* note = Named(new QLabel(Text(LookOf(rules.Flavour).SerialNote), group), "lblSerialNote");
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 2);
    // The stretch below the last row keeps the controls at the top of the group.
    grid->setRowStretch(row, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);

    // The ellipsis buttons open the integer dialog, bounded by the slider's own range.
    connect(scanButton, &QPushButton::clicked, this, [this] { AskInteger(m_scanTime, d::kScanTime); });
    connect(messageButton, &QPushButton::clicked, this,
            [this] { AskInteger(m_messageTimeout, d::kMessageTimeout); });
    // Must run after every control exists; it relies on absent optional controls being null.
    ConnectControls();
}

void TSerialPortPage::ConnectControls()
{
    // Each control's changes, one after the other, are one step: typing a number or dragging a
    // slider is undone at once.
    TConfigContent* content = &m_parts.Content;
    // Ids are given out in connection order: com type 0, baud rate 1, parity 2, then format, data
    // bits and error method only if present, then the two sliders and the packet timeout. For
    // example, with a format list and no DF1 lists, format is 3, scan time 4, message timeout 5
    // and packet timeout 6.
    int control = 0;
    // Each connection captures its id by value at connect time; control itself is captured by
    // reference only while ConnectControls runs.
    auto list = [this, content, &control](QComboBox* box, void (TConfigContent::*setter)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, content, setter, id = control++](int index) {
            // The setter runs inside the closure given to Record, so Record decides when the
            // change reaches the content.
            Edit(id, [content, setter, index] { (content->*setter)(index); });
        });
    };
    list(m_comType, &TConfigContent::SetComType);
    list(m_baudRate, &TConfigContent::SetBaudRate);
    list(m_parity, &TConfigContent::SetParity);
    if (m_format) list(m_format, &TConfigContent::SetFormat);
    if (m_dataBits) list(m_dataBits, &TConfigContent::SetDataBits);
    if (m_errorMethod) list(m_errorMethod, &TConfigContent::SetErrorMethod);
    auto slider = [this, content, &control](QSlider* s, void (TConfigContent::*setter)(int)) {
        connect(s, &QSlider::valueChanged, this, [this, content, setter, id = control++](int value) {
            Edit(id, [content, setter, value] { (content->*setter)(value); });
        });
    };
    slider(m_scanTime, &TConfigContent::SetScanTime);
    slider(m_messageTimeout, &TConfigContent::SetMessageTimeout);
    // A change is recorded only when FieldBytes converts the text. Otherwise nothing is recorded
    // and the content keeps its previous value.
    if (m_packetTimeout)
        connect(m_packetTimeout, &QLineEdit::textChanged, this, [this, content, id = control++](const QString& value) {
            if (const auto text = FieldBytes(value))
                Edit(id, [content, text = *text] { content->SetPacketTimeoutText(text); });
        });
}

// While Show is filling the controls, their change signals reach here and are dropped, so showing
// never records a step.
void TSerialPortPage::Edit(int control, const std::function<void()>& change)
{
    if (!m_showing) m_parts.Record(control, step::kSerialPort, change);
}

void TSerialPortPage::Show()
{
    // The flag is saved and restored rather than cleared, so a call made while another show is
    // running keeps the outer guard on.
    const bool showing = m_showing;
    m_showing = true;
    const TSerialPortContent& s = m_parts.Content.SerialPort();
    m_comType->setCurrentIndex(s.ComType);
    m_baudRate->setCurrentIndex(s.BaudRate);
    m_parity->setCurrentIndex(s.Parity);
    if (m_format) m_format->setCurrentIndex(s.Format);
    if (m_dataBits) m_dataBits->setCurrentIndex(s.DataBits);
    if (m_errorMethod) m_errorMethod->setCurrentIndex(s.ErrorMethod);
    m_scanTime->setValue(s.ScanTime);
    // The value labels take their text from the content, not from the slider's number.
    m_scanTimeText->setText(Text(m_parts.Content.ScanTimeText()));
    m_messageTimeout->setValue(s.MessageTimeout);
    m_messageTimeoutText->setText(Text(m_parts.Content.MessageTimeoutText()));
    if (m_packetTimeout) SetText(m_packetTimeout, s.PacketTimeout);
    m_showing = showing;
}

// One dialog serves every window, so its title, bounds and value are set on each call. An accepted
// value goes through setValue, which emits valueChanged and so records one step, but only if the
// value differs.
void TSerialPortPage::AskInteger(QSlider* slider, const char* title)
{
    TfrmInputInteger& dialog = m_inputInteger;
    dialog.Title = Text(title);
    dialog.MinValue = slider->minimum();
    dialog.MaxValue = slider->maximum();
    dialog.Value = slider->value();
    if (m_parts.Prompts.RunDialog(dialog) == QDialog::Accepted) slider->setValue(dialog.Value);
}

// --- E-Mails ----------------------------------------------------------------------------------

TEmailPage::TEmailPage(TConfigPageParts parts, TfrmEmail& email, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)), m_email(email)
{
    setObjectName("tbsEMail");
    QWidget* page = this;
    auto* smtp = new QGroupBox(Text(d::kSmtpGroup), page);
    // The look chooses the text of the relaying checkbox, the retries label and the
    // suggested-timeout hint.
    const TWindowLook& look = LookOf(m_parts.Content.Flavour());
    m_emailEnable = Named(new QCheckBox(Text(look.EnableRelaying), smtp), "chkEMailEnable");
    m_server = Field(smtp, "txtEMailServer", static_cast<int>(content::kServerLength));
    m_auth = Named(new QCheckBox(Text(d::kAuth), smtp), "chkAuth");
    m_user = Field(smtp, "txtUser", static_cast<int>(content::kUserLength));
    // The password and its confirmation share the flavour's length limit.
    const int passwordLimit = static_cast<int>(m_parts.Content.Rules().PasswordLimit);
    m_password = Field(smtp, "txtPass1", passwordLimit);
    m_confirmation = Field(smtp, "txtPass2", passwordLimit);
    for (QLineEdit* field : {m_password, m_confirmation}) MaskWithStars(field);
    m_timeout = Field(smtp, "txtEMailTimeout", static_cast<int>(content::kTimeoutLength));
    m_retries = Field(smtp, "txtEMailRetries", static_cast<int>(content::kRetriesLength));
    m_retryInterval = Field(smtp, "txtEMailInterRetries", static_cast<int>(content::kRetryIntervalLength));
    m_sender = Field(smtp, "txtEMailSender", static_cast<int>(content::kSenderLength));
    auto* timeoutUpDown = Named(new TUpDown(m_timeout, content::kTimeoutLowest, content::kTimeoutHighest, smtp),
                                "udnEMailTimeout");
    auto* retriesUpDown = Named(new TUpDown(m_retries, content::kRetriesLowest, content::kRetriesHighest, smtp),
                                "udnEMailRetries");
    auto* intervalUpDown = Named(new TUpDown(m_retryInterval, content::kRetryIntervalLowest,
                                            content::kRetryIntervalHighest, smtp),
                                 "udnEMailInterRetries");
    // One digits-only filter serves all three number fields.
    TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
    for (QLineEdit* field : {m_timeout, m_retries, m_retryInterval}) {
        digits->Attach(field);
        field->setMaximumWidth(48);
    }

    // Builds a number field's row: the field, its up-down and a greyed hint, pushed to the left.
    auto numberRow = [&](QLineEdit* field, TUpDown* upDown, const char* hint) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(upDown);
        auto* hintLabel = new QLabel(Text(hint), smtp);
        hintLabel->setEnabled(false);  // always greyed
        row->addWidget(hintLabel);
        row->addStretch();
        return row;
    };
    auto* grid = new QGridLayout(smtp);
    int row = 0;
    grid->addWidget(m_emailEnable, row++, 0, 1, 2);
    grid->addWidget(Label(smtp, d::kSmtpServer, m_server), row, 0);
    grid->addWidget(m_server, row++, 1);
    grid->addWidget(m_auth, row++, 0, 1, 2);
    grid->addWidget(Label(smtp, d::kUser, m_user), row, 0);
    grid->addWidget(m_user, row++, 1);
    grid->addWidget(Label(smtp, d::kPassword, m_password), row, 0);
    grid->addWidget(m_password, row++, 1);
    grid->addWidget(Label(smtp, d::kConfirmPassword, m_confirmation), row, 0);
    grid->addWidget(m_confirmation, row++, 1);
    grid->addWidget(Label(smtp, d::kDeliveryTimeout, m_timeout), row, 0);
    grid->addLayout(numberRow(m_timeout, timeoutUpDown, look.SuggestedTimeout), row++, 1);
    grid->addWidget(Label(smtp, look.Retries, m_retries), row, 0);
    grid->addLayout(numberRow(m_retries, retriesUpDown, d::kSuggestedRetries), row++, 1);
    grid->addWidget(Label(smtp, d::kRetryEvery, m_retryInterval), row, 0);
    grid->addLayout(numberRow(m_retryInterval, intervalUpDown, d::kSuggestedInterval), row++, 1);
    grid->addWidget(Label(smtp, d::kSender, m_sender), row, 0);
    grid->addWidget(m_sender, row++, 1);
    // ShowEmail enables or disables these groups together: the relay fields by RelayFieldsEnabled
    // and the auth fields by AuthFieldsEnabled.
    m_relayFields = {m_server, m_auth, m_timeout, timeoutUpDown, m_retries, retriesUpDown,
                     m_retryInterval, intervalUpDown, m_sender};
    m_authFields = {m_user, m_password, m_confirmation};

    auto* destination = new QGroupBox(Text(d::kRecipientsGroup), page);
    auto* note = Named(new QLabel(Text(d::kRecipientsNote), destination), "lblRecipientsNote");
    note->setWordWrap(true);
    m_recipients = Named(new QListWidget(destination), "lstEMailRecipients");
    // Single selection matches the content's one selected recipient.
    m_recipients->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* add = Named(new QPushButton(Text(d::kAdd), destination), "btnEMailAdd");
    auto* edit = Named(new QPushButton(Text(d::kEdit), destination), "btnEMailEdit");
    auto* remove = Named(new QPushButton(Text(d::kDelete), destination), "btnEMailDelete");
    auto* up = Named(new QToolButton(destination), "btnUp");
    up->setArrowType(Qt::UpArrow);
    auto* down = Named(new QToolButton(destination), "btnDown");
    down->setArrowType(Qt::DownArrow);
    auto* buttons = new QVBoxLayout;
    for (QWidget* button : {static_cast<QWidget*>(add), static_cast<QWidget*>(edit),
                            static_cast<QWidget*>(remove)})
        buttons->addWidget(button);
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(up);
    arrows->addWidget(down);
    buttons->addLayout(arrows);
    buttons->addStretch();
    auto* destinationGrid = new QGridLayout(destination);
    destinationGrid->addWidget(note, 0, 0, 1, 2);
    destinationGrid->addWidget(Label(destination, d::kRecipients, m_recipients), 1, 0, 1, 2);
    destinationGrid->addWidget(m_recipients, 2, 0);
    destinationGrid->addLayout(buttons, 2, 1);

    // The SMTP group takes three parts of the width and the recipients group two.
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(smtp, 3);
    layout->addWidget(destination, 2);

    connect(add, &QPushButton::clicked, this, &TEmailPage::AddRecipient);
    connect(edit, &QPushButton::clicked, this, &TEmailPage::EditRecipient);
    connect(remove, &QPushButton::clicked, this, &TEmailPage::DeleteRecipient);
    // Moves act on the content's selected recipient, not on the list's current row, and each click
    // is recorded as its own step.
    connect(up, &QToolButton::clicked, this, [this] {
        m_parts.Record(-1, step::kMoveRecipient, [this] { m_parts.Content.MoveSelectedRecipientUp(); });
    });
    connect(down, &QToolButton::clicked, this, [this] {
        m_parts.Record(-1, step::kMoveRecipient, [this] { m_parts.Content.MoveSelectedRecipientDown(); });
    });
    ConnectControls();
}

void TEmailPage::ConnectControls()
{
    TConfigContent* content = &m_parts.Content;
    // The ids run server 100, user 101, password 102, confirmation 103, timeout 104, retries 105,
    // interval 106, sender 107, enable 108 and auth 109, so they never clash with the serial
    // page's.
    int control = kFirstEmailControl;
    auto text = [this, content, &control](QLineEdit* field, void (TConfigContent::*setter)(const std::string&)) {
        connect(field, &QLineEdit::textChanged, this, [this, content, setter, id = control++](const QString& value) {
            if (const auto text = FieldBytes(value))
                Edit(id, [content, setter, text = *text] { (content->*setter)(text); });
        });
    };
    text(m_server, &TConfigContent::SetServer);
    text(m_user, &TConfigContent::SetUser);
    text(m_password, &TConfigContent::SetPassword);
    text(m_confirmation, &TConfigContent::SetConfirmation);
    text(m_timeout, &TConfigContent::SetTimeoutText);
    text(m_retries, &TConfigContent::SetRetriesText);
    text(m_retryInterval, &TConfigContent::SetRetryIntervalText);
    text(m_sender, &TConfigContent::SetSender);
    auto box = [this, content, &control](QCheckBox* check, void (TConfigContent::*setter)(bool)) {
        connect(check, &QCheckBox::toggled, this, [this, content, setter, id = control++](bool value) {
            Edit(id, [content, setter, value] { (content->*setter)(value); });
        });
    };
    box(m_emailEnable, &TConfigContent::SetEmailEnable);
    box(m_auth, &TConfigContent::SetAuth);
    // Selecting a recipient goes straight to the content without Record, so it is not a step;
    // changes made while showing are ignored.
    connect(m_recipients, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) m_parts.Content.SelectRecipient(row);
    });
}

void TEmailPage::Edit(int control, const std::function<void()>& change)
{
    // The same guard as the serial page: changes made while showing are not recorded.
    if (!m_showing) m_parts.Record(control, step::kEmail, change);
}

void TEmailPage::ShowEmail()
{
    const bool showing = m_showing;
    m_showing = true;
    const TEmailContent& e = m_parts.Content.Email();
    m_emailEnable->setChecked(e.Enable);
    SetText(m_server, e.Server);
    m_auth->setChecked(e.Auth);
    SetText(m_user, e.User);
    SetText(m_password, e.Password);
    SetText(m_confirmation, e.Confirmation);
    SetText(m_timeout, e.Timeout);
    SetText(m_retries, e.Retries);
    SetText(m_retryInterval, e.RetryInterval);
    SetText(m_sender, e.Sender);
    // The enabled states are worked out from the content after the values are set.
    for (QWidget* field : m_relayFields) field->setEnabled(m_parts.Content.RelayFieldsEnabled());
    for (QWidget* field : m_authFields) field->setEnabled(m_parts.Content.AuthFieldsEnabled());
    m_showing = showing;
}

void TEmailPage::ShowRecipients()
{
    const bool showing = m_showing;
    m_showing = true;
    // While showing, the clear and setCurrentRow calls fire currentRowChanged, and the guard keeps
    // them from changing the content's selection.
    m_recipients->clear();
    for (const std::string& address : m_parts.Content.Recipients()) m_recipients->addItem(Latin1Text(address));
    m_recipients->setCurrentRow(m_parts.Content.SelectedRecipient());
    m_showing = showing;
}

void TEmailPage::FocusRecipients()
{
    m_recipients->setFocus();
}

void TEmailPage::AddRecipient()
{
    // The limit is checked before the dialog opens, so the user does not type an address that
    // cannot be added.
    if (!m_parts.Content.CanAddRecipient()) {
        m_parts.Prompts.Information(Text(config_texts::kTooManyRecipients));
        return;
    }
    TfrmEmail& dialog = m_email;
    // The dialog is shared, so its mode is set again on each use.
    dialog.EditMode = false;
    if (m_parts.Prompts.RunDialog(dialog) != QDialog::Accepted) return;
    // The closure sets refused by reference; the message below appears only if Record has run the
    // closure by then.
    std::optional<std::string> refused;
    m_parts.Record(-1, step::kAddRecipient,
                   [this, &refused, &dialog] { refused = m_parts.Content.AddRecipient(Latin1Bytes(dialog.EMailAddress)); });
    if (refused) m_parts.Prompts.Information(Text(*refused));
}

void TEmailPage::EditRecipient()
{
    const int selected = m_parts.Content.SelectedRecipient();
    // Nothing happens when no recipient is selected.
    if (selected < 0) return;
    TfrmEmail& dialog = m_email;
    dialog.EditMode = true;
    // The dialog opens filled with the selected address, converted from Latin-1 bytes.
    dialog.EMailAddress = Latin1Text(m_parts.Content.Recipients()[static_cast<std::size_t>(selected)]);
    if (m_parts.Prompts.RunDialog(dialog) != QDialog::Accepted) return;
    m_parts.Record(-1, step::kEditRecipient,
                   [this, &dialog] { m_parts.Content.EditSelectedRecipient(Latin1Bytes(dialog.EMailAddress)); });
}

void TEmailPage::DeleteRecipient()
{
    if (m_parts.Content.SelectedRecipient() < 0) return;
    // The question text comes from the content, and only a Yes answer records the deletion.
    if (m_parts.Prompts.Ask(Text(m_parts.Content.DeleteRecipientQuestion()), PromptButtons::YesNo) == PromptAnswer::Yes)
        m_parts.Record(-1, step::kDeleteRecipient, [this] { m_parts.Content.DeleteSelectedRecipient(); });
}

// --- Tags -------------------------------------------------------------------------------------

TTagsPage::TTagsPage(TConfigPageParts parts, QWidget* parent) : QWidget(parent), m_parts(std::move(parts))
{
    setObjectName("tbsTags");
    QWidget* page = this;
    m_tags = Named(new QTreeWidget(page), "lstTags");
    // The two actions below form the list's right-click menu.
    m_tags->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* exportCsv = Named(new QAction(Text(d::kExportTagsCsv), m_tags), "actExportTagsCsv");
    auto* importCsv = Named(new QAction(Text(d::kImportTagsCsv), m_tags), "actImportTagsCsv");
    m_tags->addAction(exportCsv);
    m_tags->addAction(importCsv);
    connect(exportCsv, &QAction::triggered, this, &TTagsPage::ExportCsvRequested);
    connect(importCsv, &QAction::triggered, this, &TTagsPage::ImportCsvRequested);
    const TFlavourRules& rules = m_parts.Content.Rules();
    QStringList headers;
    // The headers are first the visible columns, then the hidden ones.
    for (const char* column : rules.Columns) headers << Text(column);
    // The hidden cells (KIND, and the Modbus TRAP), kept with each row under their key names.
    const int visible = static_cast<int>(headers.size());
    // The caption fills column 0, so RowKeys[k] names column k+1. The first hidden key is
    // therefore Columns.size()-1. For example, 5 columns and 6 row keys add keys 4 and 5 as
    // headers 5 and 6.
    for (std::size_t key = rules.Columns.size() - 1; key < rules.RowKeys.size(); ++key)
        headers << Text(rules.RowKeys[key]);
    m_tags->setHeaderLabels(headers);
    // Every column from the first hidden key onward is hidden; the data stays in each row.
    for (int column = visible; column < headers.size(); ++column) m_tags->setColumnHidden(column, true);
    m_tags->setRootIsDecorated(false);
    m_tags->setUniformRowHeights(true);
    m_tags->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tags->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place; a double-click emits TagActivated.
    m_tags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tags->setAllColumnsShowFocus(true);
    m_tags->header()->setStretchLastSection(false);
    m_tags->header()->setDefaultSectionSize(84);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_tags);
    connect(m_tags, &QTreeWidget::itemDoubleClicked, this, &TTagsPage::TagActivated);
    // The selected row's index, or -1 when none, goes to the content, then SelectionChanged is
    // emitted. Selection changes made while showing are ignored.
    connect(m_tags, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_showing) return;
        const QList<QTreeWidgetItem*> selected = m_tags->selectedItems();
        m_parts.Content.SelectTag(selected.isEmpty() ? -1 : m_tags->indexOfTopLevelItem(selected.first()));
        emit SelectionChanged();
    });
}

void TTagsPage::FitTagColumns()
{
    // Only wider: a column the user widened keeps its width.
    QHeaderView* header = m_tags->header();
    for (int column = 0; column < static_cast<int>(m_parts.Content.Rules().Columns.size()); ++column) {
        // The width kept is the larger of the default and the current width, then the larger of
        // that and the fitted width. With a default of 84 and a user's 120: content needing 100
        // keeps 120, and content needing 150 gives 150.
        const int width = std::max(header->defaultSectionSize(), header->sectionSize(column));
        m_tags->resizeColumnToContents(column);
        header->resizeSection(column, std::max(width, header->sectionSize(column)));
    }
}

void TTagsPage::ShowTags()
{
    const bool showing = m_showing;
    m_showing = true;
    // Repaints are off during the rebuild, and all items are added in one call.
    m_tags->setUpdatesEnabled(false);
    m_tags->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_parts.Content.Rows().size()));
    for (const TTagRow& row : m_parts.Content.Rows()) {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(row.Cells.size() + 1));
        // Column 0 holds the caption and column i+1 holds Cells[i], so cells past the visible
        // columns land in the hidden ones.
        cells << Latin1Text(row.Caption);
        for (const std::string& cell : row.Cells) cells << Latin1Text(cell);
        items << new QTreeWidgetItem(cells);
    }
    m_tags->addTopLevelItems(items);
    // The columns are fitted after the items are in place, so the fit sees their text.
    FitTagColumns();
    m_tags->setUpdatesEnabled(true);
    // The selection is restored from the content, because clear() removed it.
    ShowTagSelection();
    m_showing = showing;
}

void TTagsPage::ShowTagSelection()
{
    const bool showing = m_showing;
    m_showing = true;
    const int selected = m_parts.Content.SelectedTag();
    // A negative or out-of-range index gives no item, and the selection is cleared.
    if (QTreeWidgetItem* item = selected >= 0 ? m_tags->topLevelItem(selected) : nullptr) {
        m_tags->setCurrentItem(item);
    } else {
        m_tags->clearSelection();
    }
    m_showing = showing;
}

int TTagsPage::MainColumnsWidth()
{
    // The tag list's columns as wide as what they hold ("Modbus Serial" whole), then room for
    // the columns that say where a tag is and what it holds: up to "Max". The alarm, e-mail and
    // scaling columns follow by scrolling.
    QHeaderView* header = m_tags->header();
    const TextList& columns = m_parts.Content.Rules().Columns;
    // If there is no "Max" column, find returns end, lastMain equals the column count, and every
    // column is summed.
    const auto lastMain = std::find(columns.begin(), columns.end(), std::string_view("Max")) - columns.begin();
    FitTagColumns();
    int width = 0;
    for (int column = 0; column <= lastMain && column < static_cast<int>(columns.size()); ++column)
        width += header->sectionSize(column);
    // Both frame edges and the width of a vertical scroll bar are added to the columns' total.
    return width + 2 * m_tags->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace qvs::app
