#include "config/config_window.h"

#include "common/label_greying.h"
#include "config_texts.h"
#include "config/config_window_texts.h"
#include "config/email_dialog.h"
#include "config/input_integer_dialog.h"
#include "device/send_target.h"
#include "common/key_filters.h"
#include "config_flavours.h"
#include "common/prompts.h"
#include "qprot_errors.h"
#include "send_preparation.h"
#include "tag_csv.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"
#include "tag_rows.h"
#include "text_format.h"
#include "common/up_down.h"
#include "common/widget_building.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace qvs::app {

namespace d = texts::modbus_document;
namespace c = texts::config_document;
namespace step = texts::config_steps;

using namespace widgets;

namespace {

QLabel* Label(QWidget* parent, const char* text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(Text(text), parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

constexpr int kTagsPage = static_cast<int>(ConfigPage::Tags);

// What the window of each flavour shows differently, besides what its content rules say (serial
// controls, parity list, password length, tag columns).
struct TWindowLook {
    const char* ObjectName;
    const char* SerialNote;
    const char* EnableRelaying;
    const char* Retries;
    const char* SuggestedTimeout;
};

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

}  // namespace

TMDIConfig::TMDIConfig(IPrompts& prompts, TConfigWindowTools tools, std::unique_ptr<TConfigContent> content,
                       QWidget* parent)
    : TMDIChild(prompts, parent), m_tools(std::move(tools)), m_content(std::move(content)),
      m_history(
          *this, [this] { return m_content->Value(); }, [this](const TConfigValue& value) { m_content->SetValue(value); },
          [](const TConfigValue& a, const TConfigValue& b) { return a.SameContent(b); })
{
    setObjectName(Text(LookOf(m_content->Flavour()).ObjectName));
    m_pages = Named(new QTabWidget(this), "pgcConfig");
    auto* serial = Named(new QWidget(m_pages), "tbsCom");
    auto* email = Named(new QWidget(m_pages), "tbsEMail");
    auto* tags = Named(new QWidget(m_pages), "tbsTags");
    m_pages->addTab(serial, Text(d::kPageSerialPort));
    m_pages->addTab(email, Text(d::kPageEMails));
    m_pages->addTab(tags, Text(d::kPageTags));
    BuildSerialPage(serial);
    BuildEmailPage(email);
    BuildTagsPage(tags);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(640, 460);

    m_content->SetChangeListener([this](ContentChange change) { ContentChanged(change); });
    ConnectControls();
    ShowAll();
    GreyLabelsWithTheirFields(this);
    for (QLineEdit* field : findChildren<QLineEdit*>()) RefuseOutsideLatin1WhereTyped(Prompts(), field);
}

// --- Pages ------------------------------------------------------------------------------------

void TMDIConfig::BuildSerialPage(QWidget* page)
{
    auto* group = new QGroupBox(Text(d::kSerialGroup), page);
    m_comType = List(group, "cboComType", lists::kComType);
    m_baudRate = List(group, "cboBaudRate", lists::kBaudRate);
    const TFlavourRules& rules = m_content->Rules();
    m_parity = List(group, "cboParity", rules.ParityList);
    if (rules.HasFormat) m_format = List(group, "cboFormat", lists::kFormat);
    if (rules.HasDF1Serial) {
        m_dataBits = List(group, "cboDataBits", lists::kDataBits);
        m_errorMethod = List(group, "cboErrorMethod", lists::kErrorDetection);
    }

    m_scanTime = Named(new QSlider(Qt::Horizontal, group), "sldScanTime");
    m_scanTime->setRange(content::kScanTimeLowest, content::kScanTimeHighest);
    m_scanTime->setPageStep(content::kScanTimePageStep);
    m_scanTimeText = Named(new QLabel(group), "stScanTime");
    auto* scanButton = Named(new QPushButton(Text(d::kEllipsis), group), "btnScanTime");
    m_messageTimeout = Named(new QSlider(Qt::Horizontal, group), "sldMessageTout");
    m_messageTimeout->setRange(content::kMessageTimeoutLowest, content::kMessageTimeoutHighest);
    m_messageTimeoutText = Named(new QLabel(group), "stMessageTout");
    auto* messageButton = Named(new QPushButton(Text(d::kEllipsis), group), "btnMessageTout");
    for (QPushButton* button : {scanButton, messageButton}) button->setFixedWidth(28);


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
    if (rules.HasPacketTimeout) {
        m_packetTimeout = Field(group, "txtPacketTout", content::kPacketTimeoutLength);
        auto* packetUpDown = Named(new UpDown(m_packetTimeout, content::kPacketTimeoutLowest,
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
    auto* note = Named(new QLabel(Text(LookOf(rules.Flavour).SerialNote), group), "lblSerialNote");
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);

    connect(scanButton, &QPushButton::clicked, this, [this] { AskInteger(m_scanTime, d::kScanTime); });
    connect(messageButton, &QPushButton::clicked, this,
            [this] { AskInteger(m_messageTimeout, d::kMessageTimeout); });
}

void TMDIConfig::BuildEmailPage(QWidget* page)
{
    auto* smtp = new QGroupBox(Text(d::kSmtpGroup), page);
    const TWindowLook& look = LookOf(m_content->Flavour());
    m_emailEnable = Named(new QCheckBox(Text(look.EnableRelaying), smtp), "chkEMailEnable");
    m_server = Field(smtp, "txtEMailServer", static_cast<int>(content::kServerLength));
    m_auth = Named(new QCheckBox(Text(d::kAuth), smtp), "chkAuth");
    m_user = Field(smtp, "txtUser", static_cast<int>(content::kUserLength));
    const int passwordLimit = static_cast<int>(m_content->Rules().PasswordLimit);
    m_password = Field(smtp, "txtPass1", passwordLimit);
    m_confirmation = Field(smtp, "txtPass2", passwordLimit);
    for (QLineEdit* field : {m_password, m_confirmation}) MaskWithStars(field);
    m_timeout = Field(smtp, "txtEMailTimeout", static_cast<int>(content::kTimeoutLength));
    m_retries = Field(smtp, "txtEMailRetries", static_cast<int>(content::kRetriesLength));
    m_retryInterval = Field(smtp, "txtEMailInterRetries", static_cast<int>(content::kRetryIntervalLength));
    m_sender = Field(smtp, "txtEMailSender", static_cast<int>(content::kSenderLength));
    auto* timeoutUpDown = Named(new UpDown(m_timeout, content::kTimeoutLowest, content::kTimeoutHighest, smtp),
                                "udnEMailTimeout");
    auto* retriesUpDown = Named(new UpDown(m_retries, content::kRetriesLowest, content::kRetriesHighest, smtp),
                                "udnEMailRetries");
    auto* intervalUpDown = Named(new UpDown(m_retryInterval, content::kRetryIntervalLowest,
                                            content::kRetryIntervalHighest, smtp),
                                 "udnEMailInterRetries");
    TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
    for (QLineEdit* field : {m_timeout, m_retries, m_retryInterval}) {
        digits->Attach(field);
        field->setMaximumWidth(48);
    }

    auto numberRow = [&](QLineEdit* field, UpDown* upDown, const char* hint) {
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
    m_relayFields = {m_server, m_auth, m_timeout, timeoutUpDown, m_retries, retriesUpDown,
                     m_retryInterval, intervalUpDown, m_sender};
    m_authFields = {m_user, m_password, m_confirmation};

    auto* destination = new QGroupBox(Text(d::kRecipientsGroup), page);
    auto* note = Named(new QLabel(Text(d::kRecipientsNote), destination), "lblRecipientsNote");
    note->setWordWrap(true);
    m_recipients = Named(new QListWidget(destination), "lstEMailRecipients");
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

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(smtp, 3);
    layout->addWidget(destination, 2);

    connect(add, &QPushButton::clicked, this, &TMDIConfig::AddRecipient);
    connect(edit, &QPushButton::clicked, this, &TMDIConfig::EditRecipient);
    connect(remove, &QPushButton::clicked, this, &TMDIConfig::DeleteRecipient);
    connect(up, &QToolButton::clicked, this,
            [this] { Record(step::kMoveRecipient, [this] { m_content->MoveSelectedRecipientUp(); }); });
    connect(down, &QToolButton::clicked, this,
            [this] { Record(step::kMoveRecipient, [this] { m_content->MoveSelectedRecipientDown(); }); });
}

void TMDIConfig::BuildTagsPage(QWidget* page)
{
    m_tags = Named(new QTreeWidget(page), "lstTags");
    m_tags->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* exportCsv = Named(new QAction(Text(d::kExportTagsCsv), m_tags), "actExportTagsCsv");
    auto* importCsv = Named(new QAction(Text(d::kImportTagsCsv), m_tags), "actImportTagsCsv");
    m_tags->addAction(exportCsv);
    m_tags->addAction(importCsv);
    connect(exportCsv, &QAction::triggered, this, &TMDIConfig::ExportTagsCsv);
    connect(importCsv, &QAction::triggered, this, &TMDIConfig::ImportTagsCsv);
    const TFlavourRules& rules = m_content->Rules();
    QStringList headers;
    for (const char* column : rules.Columns) headers << Text(column);
    // The hidden cells (KIND, and the Modbus TRAP), kept with each row under their key names.
    const int visible = static_cast<int>(headers.size());
    for (std::size_t key = rules.Columns.size() - 1; key < rules.RowKeys.size(); ++key)
        headers << Text(rules.RowKeys[key]);
    m_tags->setHeaderLabels(headers);
    for (int column = visible; column < headers.size(); ++column) m_tags->setColumnHidden(column, true);
    m_tags->setRootIsDecorated(false);
    m_tags->setUniformRowHeights(true);
    m_tags->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tags->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tags->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tags->setAllColumnsShowFocus(true);
    m_tags->header()->setStretchLastSection(false);
    m_tags->header()->setDefaultSectionSize(84);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_tags);
    connect(m_tags, &QTreeWidget::itemDoubleClicked, this, [this] { EditTag(); });
}

QSize TMDIConfig::OpeningSize()
{
    // The tag list's columns as wide as what they hold ("Modbus Serial" whole), then room for
    // the columns that say where a tag is and what it holds: up to "Max". The alarm, e-mail and
    // scaling columns follow by scrolling.
    QHeaderView* header = m_tags->header();
    const TextList& columns = m_content->Rules().Columns;
    const auto lastMain = std::find(columns.begin(), columns.end(), std::string_view("Max")) - columns.begin();
    FitTagColumns();
    int mainWidth = 0;
    for (int column = 0; column <= lastMain && column < static_cast<int>(columns.size()); ++column)
        mainWidth += header->sectionSize(column);
    const QStyle* s = style();
    const int margins = 2 * s->pixelMetric(QStyle::PM_LayoutLeftMargin) +    // window
                        2 * s->pixelMetric(QStyle::PM_LayoutLeftMargin) +    // page
                        2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth) +   // pages' frame
                        2 * m_tags->frameWidth() + s->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QSize(mainWidth + margins, 460).expandedTo(sizeHint());
}

void TMDIConfig::FitTagColumns()
{
    // Only wider: a column the user widened keeps its width.
    QHeaderView* header = m_tags->header();
    for (int column = 0; column < static_cast<int>(m_content->Rules().Columns.size()); ++column) {
        const int width = std::max(header->defaultSectionSize(), header->sectionSize(column));
        m_tags->resizeColumnToContents(column);
        header->resizeSection(column, std::max(width, header->sectionSize(column)));
    }
}

void TMDIConfig::ConnectControls()
{
    // Each control's changes, one after the other, are one step: typing a name or dragging a
    // slider is undone at once.
    int control = 0;
    auto record = [this](int id, const char* name, auto set) {
        if (!m_showing) Record(name, set, id);
    };
    auto list = [this, &control, record](QComboBox* box, void (TConfigContent::*setter)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, setter, record, id = control++](int index) {
            record(id, step::kSerialPort, [&] { ((*m_content).*setter)(index); });
        });
    };
    list(m_comType, &TConfigContent::SetComType);
    list(m_baudRate, &TConfigContent::SetBaudRate);
    list(m_parity, &TConfigContent::SetParity);
    if (m_format) list(m_format, &TConfigContent::SetFormat);
    if (m_dataBits) list(m_dataBits, &TConfigContent::SetDataBits);
    if (m_errorMethod) list(m_errorMethod, &TConfigContent::SetErrorMethod);
    auto slider = [this, &control, record](QSlider* s, void (TConfigContent::*setter)(int)) {
        connect(s, &QSlider::valueChanged, this, [this, setter, record, id = control++](int value) {
            record(id, step::kSerialPort, [&] { ((*m_content).*setter)(value); });
        });
    };
    slider(m_scanTime, &TConfigContent::SetScanTime);
    slider(m_messageTimeout, &TConfigContent::SetMessageTimeout);
    auto text = [this, &control, record](QLineEdit* field, const char* page,
                                         void (TConfigContent::*setter)(const std::string&)) {
        connect(field, &QLineEdit::textChanged, this, [this, setter, record, page, id = control++](const QString& value) {
            record(id, page, [&] { ((*m_content).*setter)(Std(value)); });
        });
    };
    if (m_packetTimeout) text(m_packetTimeout, step::kSerialPort, &TConfigContent::SetPacketTimeoutText);
    text(m_server, step::kEmail, &TConfigContent::SetServer);
    text(m_user, step::kEmail, &TConfigContent::SetUser);
    text(m_password, step::kEmail, &TConfigContent::SetPassword);
    text(m_confirmation, step::kEmail, &TConfigContent::SetConfirmation);
    text(m_timeout, step::kEmail, &TConfigContent::SetTimeoutText);
    text(m_retries, step::kEmail, &TConfigContent::SetRetriesText);
    text(m_retryInterval, step::kEmail, &TConfigContent::SetRetryIntervalText);
    text(m_sender, step::kEmail, &TConfigContent::SetSender);
    auto box = [this, &control, record](QCheckBox* check, void (TConfigContent::*setter)(bool)) {
        connect(check, &QCheckBox::toggled, this, [this, setter, record, id = control++](bool value) {
            record(id, step::kEmail, [&] { ((*m_content).*setter)(value); });
        });
    };
    box(m_emailEnable, &TConfigContent::SetEmailEnable);
    box(m_auth, &TConfigContent::SetAuth);

    connect(m_recipients, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing) m_content->SelectRecipient(row);
    });
    connect(m_tags, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_showing) return;
        const QList<QTreeWidgetItem*> selected = m_tags->selectedItems();
        m_content->SelectTag(selected.isEmpty() ? -1 : m_tags->indexOfTopLevelItem(selected.first()));
        NotifyStateChanged();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { NotifyStateChanged(); });
}

// --- Content to controls ----------------------------------------------------------------------

void TMDIConfig::ContentChanged(ContentChange change)
{
    switch (change) {
    case ContentChange::SerialPort: ShowSerialPort(); break;
    case ContentChange::EMail: ShowEmail(); break;
    case ContentChange::Recipients: ShowRecipients(); break;
    case ContentChange::Tags:
        if (!m_bulk) ShowTags();
        break;
    case ContentChange::SavedState: SetSaved(m_content->Saved()); return;
    }
    // A change no action recorded (every action records its own) still becomes a step, so
    // the unsaved marker always has a step to undo.
    if (!m_bulk) {
        static constexpr const char* kSteps[] = {step::kSerialPort, step::kEmail, step::kRecipients, step::kTags};
        m_history.Follow(Text(kSteps[static_cast<int>(change)]));
    }
}

void TMDIConfig::ShowSerialPort()
{
    const bool showing = m_showing;
    m_showing = true;
    const TSerialPortContent& s = m_content->SerialPort();
    m_comType->setCurrentIndex(s.ComType);
    m_baudRate->setCurrentIndex(s.BaudRate);
    m_parity->setCurrentIndex(s.Parity);
    if (m_format) m_format->setCurrentIndex(s.Format);
    if (m_dataBits) m_dataBits->setCurrentIndex(s.DataBits);
    if (m_errorMethod) m_errorMethod->setCurrentIndex(s.ErrorMethod);
    m_scanTime->setValue(s.ScanTime);
    m_scanTimeText->setText(Text(m_content->ScanTimeText()));
    m_messageTimeout->setValue(s.MessageTimeout);
    m_messageTimeoutText->setText(Text(m_content->MessageTimeoutText()));
    if (m_packetTimeout) SetText(m_packetTimeout, s.PacketTimeout);
    m_showing = showing;
}

void TMDIConfig::ShowEmail()
{
    const bool showing = m_showing;
    m_showing = true;
    const TEmailContent& e = m_content->Email();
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
    for (QWidget* field : m_relayFields) field->setEnabled(m_content->RelayFieldsEnabled());
    for (QWidget* field : m_authFields) field->setEnabled(m_content->AuthFieldsEnabled());
    m_showing = showing;
}

void TMDIConfig::ShowRecipients()
{
    const bool showing = m_showing;
    m_showing = true;
    m_recipients->clear();
    for (const std::string& address : m_content->Recipients()) m_recipients->addItem(Text(address));
    m_recipients->setCurrentRow(m_content->SelectedRecipient());
    m_showing = showing;
}

void TMDIConfig::ShowTags()
{
    const bool showing = m_showing;
    m_showing = true;
    m_tags->setUpdatesEnabled(false);
    m_tags->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_content->Rows().size()));
    for (const TTagRow& row : m_content->Rows()) {
        QStringList cells;
        cells.reserve(static_cast<qsizetype>(row.Cells.size() + 1));
        cells << Text(row.Caption);
        for (const std::string& cell : row.Cells) cells << Text(cell);
        items << new QTreeWidgetItem(cells);
    }
    m_tags->addTopLevelItems(items);
    FitTagColumns();
    m_tags->setUpdatesEnabled(true);
    ShowTagSelection();
    m_showing = showing;
    NotifyStateChanged();
}

void TMDIConfig::ShowTagSelection()
{
    const bool showing = m_showing;
    m_showing = true;
    const int selected = m_content->SelectedTag();
    if (QTreeWidgetItem* item = selected >= 0 ? m_tags->topLevelItem(selected) : nullptr) {
        m_tags->setCurrentItem(item);
    } else {
        m_tags->clearSelection();
    }
    m_showing = showing;
}

void TMDIConfig::ShowAll()
{
    ShowSerialPort();
    ShowEmail();
    ShowRecipients();
    ShowTags();
}

void TMDIConfig::ShowReadWarnings()
{
    for (const std::string& warning : m_content->ReadWarnings()) Prompts().Warning(Text(warning));
}

void TMDIConfig::AfterFile()
{
    SetFileName(Text(m_content->FileName()));
    SetHasFile(m_content->HasFile());
    // Unsaved here means the file does not hold what the document shows (a value read was
    // corrected, or the document is bound to a file not yet written): no step is that state.
    if (m_content->Saved()) SetSaved(true);
    else ForgetSavedState();
    SetCaption(Text(m_content->Caption()));
}

// --- Documents --------------------------------------------------------------------------------

void TMDIConfig::New(const QString& fileName)
{
    m_bulk = true;
    m_content->New(Std(fileName), Std(NewDocumentFolder()));
    m_bulk = false;
    ShowAll();
    AfterFile();
    m_history.Restart();
    m_pages->setCurrentIndex(0);
}

void TMDIConfig::Open(const QString& path)
{
    m_bulk = true;
    const bool opened = m_content->Open(Std(path));
    m_bulk = false;
    if (!opened) return;
    ShowAll();
    AfterFile();
    m_history.Restart();
    m_pages->setCurrentIndex(0);
    ShowReadWarnings();
}

bool TMDIConfig::FinishSave(const TSaveOutcome& outcome)
{
    if (outcome.Invalid) {
        Validate();
        return false;
    }
    if (!outcome.Error.empty()) {
        Prompts().Error(Text(outcome.Error));
        return false;
    }
    SetSaved(true);
    NotifyFileWritten();
    return true;
}

bool TMDIConfig::UpdateFile()
{
    if (!Validate()) return false;
    return FinishSave(m_content->UpdateFile());
}

bool TMDIConfig::SaveAs()
{
    const QString path = Prompts().SaveFileName(Text(d::kFileFilter), Text(d::kDefaultExtension), FileName());
    if (path.isEmpty()) return false;
    const TSaveOutcome outcome = m_content->SaveAs(Std(path));
    AfterFile();
    return FinishSave(outcome);
}

void TMDIConfig::ExportTagsCsv()
{
    const QString path = Prompts().SaveFileName(Text(d::kCsvFilter), Text(d::kCsvExtension), QString());
    if (path.isEmpty()) return;
    if (const IniSaveResult saved = SaveTagsCsv(*m_content, Std(path)); !saved)
        Prompts().Error(Text(saved.Error));
}

void TMDIConfig::ImportTagsCsv()
{
    const QString path = Prompts().OpenFileName(Text(d::kCsvFilter));
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts().Error(Text(FormatText(d::kCsvCannotRead, Std(path))));
        return;
    }
    const QByteArray csv = file.readAll();
    TagImportMode mode = TagImportMode::Replace;
    if (m_content->GetTagCount() > 0) {
        const PromptAnswer answer = Prompts().Ask(Text(d::kCsvReplaceOrAppend), PromptButtons::YesNoCancel);
        if (answer == PromptAnswer::Cancel) return;
        if (answer == PromptAnswer::No) mode = TagImportMode::Append;
    }
    std::vector<TCsvRefusal> refusals;
    Record(step::kImportTags, [&] {
        refusals = qvs::ImportTagsCsv(*m_content, std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())),
                                      mode);
    });
    if (refusals.empty()) return;
    std::string lines;
    for (const TCsvRefusal& refusal : refusals) lines += (lines.empty() ? "" : "\r\n") + RefusalLine(refusal);
    Prompts().Error(Text(FormatText(d::kCsvRefused, lines)));
}

bool TMDIConfig::Validate()
{
    const std::optional<TValidationFailure> failure = m_content->Validate();
    if (!failure) return true;
    Prompts().Error(Text(failure->Message));
    m_pages->setCurrentIndex(static_cast<int>(failure->Page));
    if (failure->Recipient >= 0) {
        m_content->SelectRecipient(failure->Recipient);
        m_recipients->setFocus();
    } else if (auto* field = findChild<QWidget*>(Text(failure->Field)); field && field->isEnabled()) {
        field->setFocus();
    }
    return false;
}

bool TMDIConfig::SetAllConfigOf(const TKavroConfig& config)
{
    m_bulk = true;
    const bool taken = qvs::SetAllConfigOf(*m_content, config);
    m_bulk = false;
    ShowTags();
    return taken;
}

bool TMDIConfig::SendToKavro(const TDeviceData& device)
{
    const TSendPreparation preparation = PrepareSend(*m_content, device.Version);
    if (preparation.Refused) {
        // The document's own checks show their page and field; a check only a send makes
        // (a sixth recipient) has its message and page.
        if (!Validate()) return true;
        Prompts().Error(Text(preparation.Refused->Message));
        m_pages->setCurrentIndex(static_cast<int>(preparation.Refused->Page));
        return true;
    }
    if (preparation.ConversionError) {
        Prompts().Error(Text(*preparation.ConversionError));
        return true;
    }
    if (!preparation.UnsupportedFeature.empty() && m_tools.UnsupportedFeature)
        m_tools.UnsupportedFeature(Text(preparation.UnsupportedFeature));
    if (Prompts().ShowWithDetail(PromptKind::Warning, Text(d::kSendQuestion), SendTargetDetail(device),
                                 PromptButtons::YesNo) != PromptAnswer::Yes)
        return true;
    if (m_tools.SendTransfer) m_tools.SendTransfer(device, *preparation.Config);
    return true;
}

bool TMDIConfig::GetFromKavro(const TDeviceData& device)
{
    // The transfer dialog runs first; only what it brought back is the step.
    const std::optional<TKavroConfig> received =
        m_tools.GetTransfer ? std::optional(m_tools.GetTransfer(device)) : std::nullopt;
    Record(step::kGetFromKavro, [&] {
        if (received) SetAllConfigOf(*received);
        m_content->SetSaved(false);
    });
    return true;
}

std::optional<TKavroConfig> TMDIConfig::CurrentRecord()
{
    try {
        return GetAllConfigOf(*m_content);
    } catch (const ConversionError& error) {
        Prompts().Error(Text(error.what()));
        return std::nullopt;
    }
}

bool TMDIConfig::TakeRecord(const TKavroConfig& record, const QString& fileName)
{
    if (FlavourOf(record) != m_content->Flavour()) return false;
    if (!fileName.isEmpty()) New(fileName);
    Record(step::kTakeRecord, [&] {
        SetAllConfigOf(record);
        m_content->SetSaved(false);
    });
    return true;
}

// --- Sliders and recipients -------------------------------------------------------------------

void TMDIConfig::AskInteger(QSlider* slider, const char* title)
{
    TfrmInputInteger& dialog = m_tools.InputInteger;
    dialog.Title = Text(title);
    dialog.MinValue = slider->minimum();
    dialog.MaxValue = slider->maximum();
    dialog.Value = slider->value();
    if (Prompts().RunDialog(dialog) == QDialog::Accepted) slider->setValue(dialog.Value);
}

void TMDIConfig::AddRecipient()
{
    if (!m_content->CanAddRecipient()) {
        Prompts().Information(Text(texts::kTooManyRecipients));
        return;
    }
    TfrmEmail& dialog = m_tools.Email;
    dialog.EditMode = false;
    if (Prompts().RunDialog(dialog) != QDialog::Accepted) return;
    std::optional<std::string> refused;
    Record(step::kAddRecipient, [&] { refused = m_content->AddRecipient(Std(dialog.EMailAddress)); });
    if (refused) Prompts().Information(Text(*refused));
}

void TMDIConfig::EditRecipient()
{
    const int selected = m_content->SelectedRecipient();
    if (selected < 0) return;
    TfrmEmail& dialog = m_tools.Email;
    dialog.EditMode = true;
    dialog.EMailAddress = Text(m_content->Recipients()[static_cast<std::size_t>(selected)]);
    if (Prompts().RunDialog(dialog) != QDialog::Accepted) return;
    Record(step::kEditRecipient, [&] { m_content->EditSelectedRecipient(Std(dialog.EMailAddress)); });
}

void TMDIConfig::DeleteRecipient()
{
    if (m_content->SelectedRecipient() < 0) return;
    if (Prompts().Ask(Text(m_content->DeleteRecipientQuestion()), PromptButtons::YesNo) == PromptAnswer::Yes)
        Record(step::kDeleteRecipient, [this] { m_content->DeleteSelectedRecipient(); });
}

// --- Tags -------------------------------------------------------------------------------------

bool TMDIConfig::ShowsTagPage() const { return m_pages->currentIndex() == kTagsPage; }

bool TMDIConfig::HasSelectedTag() const { return m_content->SelectedTag() >= 0; }

void TMDIConfig::AddTag()
{
    Record(step::kAddTag, [this] { RunTagEditorAt(-1); });
}

void TMDIConfig::EditTag()
{
    if (m_content->SelectedTag() >= 0) Record(step::kEditTag, [this] { RunTagEditorAt(m_content->SelectedTag()); });
}

void TMDIConfig::DuplicateTag()
{
    if (m_content->SelectedTag() < 0) return;
    m_duplicating = true;
    Record(step::kDuplicateTag, [this] { RunTagEditorAt(m_content->SelectedTag()); });
    m_duplicating = false;
}

void TMDIConfig::RemoveTag()
{
    const int selected = m_content->SelectedTag();
    if (selected < 0) return;
    const std::string& name = m_content->Rows()[static_cast<std::size_t>(selected)].Caption;
    if (Prompts().Ask(Text(FormatText(texts::kConfirmDeleteTag, name)), PromptButtons::YesNo) ==
        PromptAnswer::Yes)
        Record(step::kRemoveTag, [this] { m_content->DeleteSelectedTag(); });
}

}  // namespace qvs::app
