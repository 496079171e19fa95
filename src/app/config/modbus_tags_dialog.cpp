/*
 * Builds the four-page Modbus tag dialog (configuration, value, alarm, scale) and keeps its
 * widgets in step with an editor state, m_editor. Each widget change writes one field of
 * m_editor.Fields. Controls that have a rule then run ApplyModbusTagChange and ShowEditor, which
 * redraws every value, enable flag and visibility from that state. m_showing is set while code
 * writes to the widgets, so the change handlers ignore those echoes. Each show from code reloads
 * the state from TagConfig or a fresh add state; OK then either stores the built record in
 * TagConfig or shows the failure on its page and field.
 */
#include "config/modbus_tags_dialog.h"

#include "common/label_greying.h"
#include "config/config_window_texts.h"
#include "config/edge_pictures.h"
#include "config/internal_tags_dialog.h"
#include "config/tag_editor_pages.h"
#include "common/key_filters.h"
#include "common/prompts.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"
#include "common/widget_building.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qvs::app {

namespace t = texts::modbus_editor;

using namespace widgets;
using namespace tag_pages;

namespace {

// The address masks by register table: the table digit, fixed, then five optional positions
// that take a digit or a sign; empty positions show as blanks.
QString AddressMask(int table)
{
    // If ModbusTagTable gives '3', the mask is "3#####; ", a literal 3, five positions that take a
    // digit or sign, and blanks shown as spaces. '0' is escaped because a bare 0 in an input mask
    // means a required digit.
    const char digit = ModbusTableDigit(table);
    return (digit == '0' ? QStringLiteral("\\0") : QString(QChar(digit))) + QStringLiteral("#####; ");
}

void SetVisible(bool visible, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) widget->setVisible(visible);
}

}  // namespace

TfrmModbusTags::TfrmModbusTags(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_internalTags(internalTags)
{
    setObjectName(QStringLiteral("frmModbusTags"));
    setWindowTitle(Text(texts::kAddModbusTag));

    // PageOpened and ShowFailure treat tab indexes as ModbusTagPage values, so the pages must be
    // built in that enum's order.
    const TEditorFrame frame = BuildEditorFrame(this);
    m_pages = frame.Pages;
    connect(frame.Ok, &QPushButton::clicked, this, &TfrmModbusTags::OkClicked);
    BuildConfigurationPage();
    BuildValuePage();
    BuildAlarmPage();
    BuildScalePage();

    // The connections exist before the first ShowEditor, whose writes they ignore because
    // m_showing is set.
    ConnectControls();
    // Showing an add state here gives every widget valid content, including the address mask,
    // before the first show.
    m_editor = ModbusTagEditorForAdd();
    ShowEditor();
    resize(430, 380);
    GreyLabelsWithTheirFields(this);
}

void TfrmModbusTags::BuildConfigurationPage()
{
    QGroupBox* group = AddPage(m_pages, "tbsConfiguration", t::kPageConfiguration, t::kGroupConfiguration);

    m_source = List(group, "cboSource", lists::kModbusSource);
    m_name = Field(group, "txtTagName", 15);
    m_internal = Named(new QPushButton(Text(t::kInternal), group), "btnInternal");
    m_internal->setFixedWidth(28);
    m_unitId = Field(group, "txtUnitID", 3);
    m_type = List(group, "cboType", lists::kModbusType);
    m_table = List(group, "cboModbusFunction", lists::kModbusRegisterTable);
    // The address has no key filter; the input mask set in ShowEditor limits what can be typed.
    m_address = Field(group, "txtAddress");
    m_bitPosition = Field(group, "txtBitPosition", 2);
    m_enron = Named(new QCheckBox(Text(t::kEnron), group), "chk32Bit");
    TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
    digits->Attach(m_unitId);
    digits->Attach(m_bitPosition);

    m_unitIdLabel = BuddyLabel(group, "lblUnitID", t::kUnitId, m_unitId);
    m_typeLabel = BuddyLabel(group, "lblType", t::kType, m_type);
    m_tableLabel = BuddyLabel(group, "lblModbusFunction", t::kRegisterTable, m_table);
    m_addressLabel = BuddyLabel(group, "lblAddress", t::kAddress, m_address);
    m_bitPositionLabel = BuddyLabel(group, "lblBitPosition", t::kBitPosition, m_bitPosition);

    auto* grid = new QGridLayout(group);
    grid->addWidget(BuddyLabel(group, "lblSource", t::kSource, m_source), 0, 0);
    grid->addWidget(m_source, 0, 1, 1, 2);
    grid->addWidget(BuddyLabel(group, "lblTagName", t::kTagName, m_name), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_internal, 1, 2);
    grid->addWidget(m_unitIdLabel, 2, 0);
    grid->addWidget(m_unitId, 2, 1);
    grid->addWidget(m_typeLabel, 3, 0);
    grid->addWidget(m_type, 3, 1, 1, 2);
    grid->addWidget(m_tableLabel, 4, 0);
    grid->addWidget(m_table, 4, 1, 1, 2);
    grid->addWidget(m_addressLabel, 5, 0);
    grid->addWidget(m_address, 5, 1);
    grid->addWidget(m_bitPositionLabel, 6, 0);
    grid->addWidget(m_bitPosition, 6, 1);
    grid->addWidget(m_enron, 7, 0, 1, 3);
    // The stretch on the empty row 8 keeps rows 0 to 7 packed at the top.
    grid->setRowStretch(8, 1);
}

void TfrmModbusTags::BuildValuePage()
{
    m_value = tag_pages::AddValuePage(m_pages, this);
}

void TfrmModbusTags::BuildAlarmPage()
{
    QGroupBox* group = AddPage(m_pages, "tbsAlarm", t::kPageAlarm, t::kGroupAlarm);
    m_alarmEnable = Named(new QCheckBox(Text(t::kAlarmEnable), group), "chkAlarmEnable");
    m_positive = Named(new QRadioButton(Text(t::kPositiveEdge), group), "rdoPositive");
    m_negative = Named(new QRadioButton(Text(t::kNegativeEdge), group), "rdoNegative");
    m_positivePicture = Named(new QLabel(group), "imgPositive");
    m_positivePicture->setPixmap(EdgePicture(true));
    m_negativePicture = Named(new QLabel(group), "imgNegative");
    m_negativePicture->setPixmap(EdgePicture(false));
    m_lowestAlarm = Field(group, "txtLowestAlarm");
    m_highestAlarm = Field(group, "txtHighestAlarm");
    // The alarm limits take number keys, whereas the unit ID and bit position take digits only.
    TypedKeyFilter* number = TypedKeyFilter::Number(this);
    number->Attach(m_lowestAlarm);
    number->Attach(m_highestAlarm);
    m_lowestLabel = BuddyLabel(group, "lblLowestAlarm", t::kLowerLimit, m_lowestAlarm);
    m_highestLabel = BuddyLabel(group, "lblHighestAlarm", t::kUpperLimit, m_highestAlarm);
    auto* action = Named(new QGroupBox(Text(t::kAction), group), "grpAction");
    m_sendEmail = Named(new QCheckBox(Text(t::kSendEmail), action), "chkSendEMail");
    auto* actionLayout = new QVBoxLayout(action);
    actionLayout->addWidget(m_sendEmail);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_alarmEnable, 0, 0, 1, 3);
    grid->addWidget(m_positive, 1, 0, 1, 2);
    grid->addWidget(m_positivePicture, 1, 2);
    grid->addWidget(m_negative, 2, 0, 1, 2);
    grid->addWidget(m_negativePicture, 2, 2);
    grid->addWidget(m_lowestLabel, 3, 0);
    grid->addWidget(m_lowestAlarm, 3, 1, 1, 2);
    grid->addWidget(m_highestLabel, 4, 0);
    grid->addWidget(m_highestAlarm, 4, 1, 1, 2);
    grid->addWidget(action, 5, 0, 1, 3);
    grid->setRowStretch(6, 1);
}

void TfrmModbusTags::BuildScalePage()
{
    m_scalePage = tag_pages::AddScalePage(m_pages, this);
}

void TfrmModbusTags::ConnectControls()
{
    // Connects a combo box to one int field through a pointer to member. After storing the index,
    // it runs the given rule, which lets ShowEditor redraw whatever that rule changed.
    auto list = [this](QComboBox* box, int TModbusTagFields::*member, std::optional<ModbusTagControl> rule) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, member, rule](int index) {
            if (m_showing) return;
            m_editor.Fields.*member = index;
            if (rule) Change(*rule);
        });
    };
    list(m_source, &TModbusTagFields::Source, ModbusTagControl::Source);
    list(m_type, &TModbusTagFields::Type, ModbusTagControl::Type);
    list(m_table, &TModbusTagFields::RegisterTable, ModbusTagControl::RegisterTable);
    list(m_scalePage.Scale, &TModbusTagFields::Scale, ModbusTagControl::Scale);

    auto box = [this](QAbstractButton* button, bool TModbusTagFields::*member,
                   std::optional<ModbusTagControl> rule) {
        // m_positive and m_negative share a parent, so they are auto-exclusive. Checking Negative
        // unchecks Positive, and that stores PositiveEdge = false through this one connection.
        connect(button, &QAbstractButton::toggled, this, [this, member, rule](bool checked) {
            if (m_showing) return;
            m_editor.Fields.*member = checked;
            if (rule) Change(*rule);
        });
    };
    // Enron, the edge choice and e-mail only store their value; no rule depends on them.
    box(m_enron, &TModbusTagFields::Enron, std::nullopt);
    box(m_value.ReadOnly, &TModbusTagFields::ReadOnly, ModbusTagControl::ReadOnly);
    box(m_value.WriteLimits, &TModbusTagFields::WriteLimits, ModbusTagControl::WriteLimits);
    box(m_alarmEnable, &TModbusTagFields::AlarmEnable, ModbusTagControl::AlarmEnable);
    box(m_positive, &TModbusTagFields::PositiveEdge, std::nullopt);
    box(m_sendEmail, &TModbusTagFields::SendEmail, std::nullopt);

    // Text fields only store what was typed; no rule runs on each keystroke.
    auto text = [this](QLineEdit* field, std::string TModbusTagFields::*member) {
        connect(field, &QLineEdit::textChanged, this, [this, member](const QString& value) {
            if (!m_showing) m_editor.Fields.*member = Std(value);
        });
    };
    text(m_unitId, &TModbusTagFields::UnitId);
    text(m_bitPosition, &TModbusTagFields::BitPosition);
    text(m_value.MinWrite, &TModbusTagFields::MinWrite);
    text(m_value.MaxWrite, &TModbusTagFields::MaxWrite);
    text(m_lowestAlarm, &TModbusTagFields::LowestAlarm);
    text(m_highestAlarm, &TModbusTagFields::HighestAlarm);
    text(m_scalePage.FactorA, &TModbusTagFields::FactorA);
    text(m_scalePage.FactorB, &TModbusTagFields::FactorB);
    connect(m_address, &QLineEdit::textChanged, this, [this] {
        // Stores the address without its leading table digit or trailing blanks, not the raw
        // masked text.
        if (!m_showing) m_editor.Fields.Address = Std(AddressValue());
    });
    // Tag names are upper case, however they are typed or stored: a name shown from a record
    // (edit mode) is kept as shown, so that OK stores and checks what the user sees.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& value) {
        const QString upper = value.toUpper();
        if (upper != value) {
            const int cursor = m_name->cursorPosition();
            // setText re-enters this handler with the upper-case text, which is then stored; the
            // cursor is put back because setText moves it to the end.
            m_name->setText(upper);
            m_name->setCursorPosition(cursor);
            return;
        }
        m_editor.Fields.Name = Std(value);
    });

    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmModbusTags::PageOpened);
    connect(m_internal, &QPushButton::clicked, this, &TfrmModbusTags::InternalClicked);
}

// With display text "4 2 3 ", mid(1) gives " 2 3 " and the loop below leaves " 2 3".
QString TfrmModbusTags::AddressValue() const
{
    // What was typed after the table digit; trailing empty positions dropped, inner ones kept.
    QString value = m_address->displayText().mid(1);
    while (value.endsWith(QLatin1Char(' '))) value.chop(1);
    return value;
}

void TfrmModbusTags::ShowEditor()
{
    // Every widget write below fires a change signal, and the handlers skip those while this flag
    // is set.
    m_showing = true;
    const TModbusTagFields& f = m_editor.Fields;
    const TModbusTagEnables& en = m_editor.Enabled;

    m_source->setCurrentIndex(f.Source);
    SetText(m_name, f.Name);
    SetText(m_unitId, f.UnitId);
    m_type->setCurrentIndex(f.Type);
    m_table->setCurrentIndex(f.RegisterTable);
    const QString mask = AddressMask(f.RegisterTable);
    // If both the mask and the value already match, the field is left untouched, so a redraw
    // caused by another control does not rewrite it.
    if (m_address->inputMask() != mask || AddressValue() != Text(f.Address)) {
        m_address->setInputMask(mask);
        // The digit leads, so that a value starting with the same digit is not taken for it.
        m_address->setText(QChar(ModbusTableDigit(f.RegisterTable)) + Text(f.Address));
    }
    SetText(m_bitPosition, f.BitPosition);
    m_enron->setChecked(f.Enron);
    m_value.ReadOnly->setChecked(f.ReadOnly);
    m_value.WriteLimits->setChecked(f.WriteLimits);
    SetText(m_value.MinWrite, f.MinWrite);
    SetText(m_value.MaxWrite, f.MaxWrite);
    m_alarmEnable->setChecked(f.AlarmEnable);
    (f.PositiveEdge ? m_positive : m_negative)->setChecked(true);
    SetText(m_lowestAlarm, f.LowestAlarm);
    SetText(m_highestAlarm, f.HighestAlarm);
    m_sendEmail->setChecked(f.SendEmail);
    m_scalePage.Scale->setCurrentIndex(f.Scale);
    SetText(m_scalePage.FactorA, f.FactorA);
    SetText(m_scalePage.FactorB, f.FactorB);

    m_internal->setEnabled(en.Internal);
    // Each field is enabled or greyed together with its label.
    SetEnabled(en.UnitId, {m_unitId, m_unitIdLabel});
    SetEnabled(en.Type, {m_type, m_typeLabel});
    SetEnabled(en.RegisterTable, {m_table, m_tableLabel});
    SetEnabled(en.Address, {m_address, m_addressLabel});
    SetEnabled(en.BitPosition, {m_bitPosition, m_bitPositionLabel});
    m_enron->setEnabled(en.Enron);
    m_value.ReadOnly->setEnabled(en.ReadOnly);
    m_value.WriteLimits->setEnabled(en.WriteLimits);
    SetEnabled(en.WriteLimitFields, {m_value.MinWrite, m_value.MaxWrite, m_value.MinWriteLabel, m_value.MaxWriteLabel});
    SetEnabled(en.AlarmEdges, {m_positive, m_negative, m_positivePicture, m_negativePicture});
    SetEnabled(en.AlarmLimits, {m_lowestAlarm, m_highestAlarm, m_lowestLabel, m_highestLabel});
    m_sendEmail->setEnabled(en.SendEmail);
    SetEnabled(en.Scale, {m_scalePage.Scale, m_scalePage.ScaleLabel});
    SetEnabled(en.Factors, {m_scalePage.FactorA, m_scalePage.FactorB, m_scalePage.FactorALabel, m_scalePage.FactorBLabel});

    // Edges and limits can be hidden outright, apart from being disabled.
    SetVisible(m_editor.EdgesVisible(), {m_positive, m_negative, m_positivePicture, m_negativePicture});
    SetVisible(m_editor.LimitsVisible(), {m_lowestAlarm, m_highestAlarm, m_lowestLabel, m_highestLabel});
    m_showing = false;
}

void TfrmModbusTags::Change(ModbusTagControl control)
{
    // A rule can change other fields and enable flags, so the whole dialog is redrawn after it.
    ApplyModbusTagChange(m_editor, control);
    ShowEditor();
}

void TfrmModbusTags::PageOpened(int index)
{
    // Ignores the page switch that showEvent makes while refreshing.
    if (m_showing) return;
    // Opening the alarm or scale page applies that page's rule; other pages apply none.
    if (index == static_cast<int>(ModbusTagPage::Alarm)) Change(ModbusTagControl::AlarmPage);
    if (index == static_cast<int>(ModbusTagPage::Scale)) Change(ModbusTagControl::ScalePage);
}

void TfrmModbusTags::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        setWindowTitle(Text(EditMode ? texts::kEditModbusTag : texts::kAddModbusTag));
        // Edit mode and adding from an existing tag both start from TagConfig; a plain add starts
        // blank.
        m_editor = EditMode || AddFromTagConfig ? ModbusTagEditorForEdit(TagConfig) : ModbusTagEditorForAdd();
        m_showing = true;
        // Guarded so this return to the first page does not reach PageOpened as a user page
        // switch.
        m_pages->setCurrentIndex(static_cast<int>(ModbusTagPage::Configuration));
        m_showing = false;
        ShowEditor();
        m_source->setFocus();
    }
    QDialog::showEvent(event);
}

void TfrmModbusTags::InternalClicked()
{
    // A cancelled picker leaves the name as it was.
    if (m_prompts.RunDialog(m_internalTags) != QDialog::Accepted) return;
    m_editor.Fields.Name = Std(m_internalTags.SelectedTag());
    // Writing the name into m_name passes it through the upper-case handler.
    ShowEditor();
}

void TfrmModbusTags::ShowFailure(const TTagEditorFailure& failure)
{
    m_prompts.Error(Text(failure.Message));
    // Switching pages here goes through PageOpened, so opening the alarm or scale page applies its
    // rule just as a user switch would.
    m_pages->setCurrentIndex(failure.Page);
    // The failure names its field by object name; focus moves only if such a child exists and is
    // enabled.
    if (auto* field = findChild<QWidget*>(Text(failure.Field)); field && field->isEnabled())
        field->setFocus();
}

void TfrmModbusTags::OkClicked()
{
    const TModbusTagCheck check = ValidateModbusTag(m_editor.Fields);
    // The warning is shown before any failure message and does not stop OK by itself.
    if (check.AddressWarning) m_prompts.Warning(Text(texts::kAddressConverted));
    if (check.Failure) {
        ShowFailure(*check.Failure);
        return;
    }
    // Building can fail even after validation passes, and either failure keeps the dialog open.
    const TModbusTagBuild build = BuildModbusTagRecord(m_editor.Fields);
    if (build.Failure) {
        ShowFailure(*build.Failure);
        return;
    }
    // TagConfig is replaced only when the build succeeds.
    TagConfig = *build.Tag;
    accept();
}

}  // namespace qvs::app
