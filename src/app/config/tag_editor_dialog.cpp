/*
 * Builds and drives the tag editor dialog that every flavour shares. Build lays out the four tab
 * pages, connects each control's change signal to the flavour's field state, and shows that state
 * once. A user change writes into Fields() and, for a control with a rule, runs Apply and then
 * ShowEditor, which resets all controls, enablements and visibility from the state. While
 * ShowEditor sets the controls, m_showing is raised so that the signals it causes are dropped
 * instead of feeding back into the state. OK runs the flavour's Check and then BuildRecord, and
 * accepts only when neither reports a failure; otherwise it shows the failure's page and field.
 */
#include "config/tag_editor_dialog.h"

#include "common/key_filters.h"
#include "common/label_greying.h"
#include "common/prompts.h"
#include "common/widget_building.h"
#include "config/config_window_texts.h"
#include "config/edge_pictures.h"
#include "config/internal_tags_dialog.h"
#include "tag_editor_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qvs::app {

namespace t = texts::modbus_editor;
namespace ce = texts::choice_editor;

using namespace widgets;
using namespace tag_pages;

namespace {

// Hides or shows all listed widgets together, like SetEnabled does for enablement.
void SetVisible(bool visible, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) widget->setVisible(visible);
}

}  // namespace

// Only names the dialog. The controls come from Build, which must wait until the flavour's class
// can answer the pure virtual calls that Build makes.
TTagEditorDialog::TTagEditorDialog(IPrompts& prompts, TfrmInternalTags& internalTags, const TTagEditorLook& look,
                                   QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_internalTags(internalTags), m_look(look)
{
    setObjectName(Text(look.ObjectName));
}

void TTagEditorDialog::Build()
{
    // Only a first caption: showEvent sets the add or edit caption on each show.
    setWindowTitle(Text(m_look.AddCaption));
    const TEditorFrame frame = BuildEditorFrame(this);
    m_pages = frame.Pages;
    connect(frame.Ok, &QPushButton::clicked, this, &TTagEditorDialog::OkClicked);
    // The tabs get indices 0 to 3 in this order: configuration, value, alarm, scale. PageOpened
    // and showEvent compare these indices with TagEditorPage values.
    BuildConfigurationPage();
    m_value = AddValuePage(m_pages, this);
    BuildAlarmPage();
    m_scalePage = AddScalePage(m_pages, this);

    // Connecting needs every page to exist. Reset and ShowEditor then fill the controls with
    // m_showing raised, so the filling does not write back into the state.
    ConnectControls();
    EditMode = false;
    Reset();
    ShowEditor();
    // 430 is the width every editor shares; the height comes from the flavour's look, for example
    // 380 for Modbus.
    resize(430, m_look.Height);
    GreyLabelsWithTheirFields(this);
}

void TTagEditorDialog::BuildConfigurationPage()
{
    QGroupBox* group = AddPage(m_pages, "tbsConfiguration", t::kPageConfiguration, t::kGroupConfiguration);
    m_source = List(group, "cboSource", m_look.Sources);
    m_name = Field(group, "txtTagName", 15);
    m_internal = Named(new QPushButton(Text(t::kInternal), group), "btnInternal");
    m_internal->setFixedWidth(28);

    auto* grid = new QGridLayout(group);
    grid->addWidget(BuddyLabel(group, "lblSource", t::kSource, m_source), 0, 0);
    grid->addWidget(m_source, 0, 1, 1, 2);
    grid->addWidget(BuddyLabel(group, "lblTagName", t::kTagName, m_name), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_internal, 1, 2);
    // Row 0 holds the source across two columns, and row 1 the name with the narrow internal-tag
    // button. The flavour's address rows start at row 2, and the row it returns gets the stretch
    // so that the controls stay at the top.
    grid->setRowStretch(BuildAddressPart(group, grid, 2), 1);
}

void TTagEditorDialog::AddBitPosition(QGroupBox* group, QGridLayout* grid, int row, const char* caption)
{
    // The label is kept in m_bitPositionLabel so that ShowEditor can enable or disable it together
    // with the field; the Digits filter allows only digits to be typed.
    m_bitPosition = Field(group, "txtBitPosition", 2);
    TypedKeyFilter::Digits(this)->Attach(m_bitPosition);
    m_bitPositionLabel = BuddyLabel(group, "lblBitPosition", caption, m_bitPosition);
    grid->addWidget(m_bitPositionLabel, row, 0);
    grid->addWidget(m_bitPosition, row, 1);
}

void TTagEditorDialog::BuildAlarmPage()
{
    const TAlarmPageLook& look = m_look.Alarm;
    QGroupBox* group = AddPage(m_pages, "tbsAlarm", t::kPageAlarm, t::kGroupAlarm);
    auto* grid = new QGridLayout(group);
    int row = 0;
    m_alarmEnable = Named(new QCheckBox(Text(t::kAlarmEnable), group), "chkAlarmEnable");
    grid->addWidget(m_alarmEnable, row++, 0, 1, 3);

    auto addLimits = [&] {
        if (look.KindChoice) {
            // m_alarmValue and m_alarmEdge exist only with the kind choice; otherwise they stay
            // null, which ConnectControls and ShowEditor test before using them.
            m_alarmValue = Named(new QCheckBox(Text(ce::kAlarmValue), group), "chkAlarmValue");
            grid->addWidget(m_alarmValue, row++, 0, 1, 3);
        }
        m_lowestAlarm = Field(group, "txtLowestAlarm");
        m_highestAlarm = Field(group, "txtHighestAlarm");
        // One Number filter is attached to both limit fields.
        TypedKeyFilter* number = TypedKeyFilter::Number(this);
        number->Attach(m_lowestAlarm);
        number->Attach(m_highestAlarm);
        m_lowestLabel = BuddyLabel(group, "lblLowestAlarm", look.Lowest, m_lowestAlarm);
        m_highestLabel = BuddyLabel(group, "lblHighestAlarm", look.Highest, m_highestAlarm);
        grid->addWidget(m_lowestLabel, row, 0);
        grid->addWidget(m_lowestAlarm, row++, 1, 1, 2);
        grid->addWidget(m_highestLabel, row, 0);
        grid->addWidget(m_highestAlarm, row++, 1, 1, 2);
    };
    auto addEdges = [&] {
        if (look.KindChoice) {
            m_alarmEdge = Named(new QCheckBox(Text(ce::kAlarmEdge), group), "chkAlarmEdge");
            grid->addWidget(m_alarmEdge, row++, 0, 1, 3);
        }
        // Both radio buttons have the group box as parent, so Qt's auto-exclusion makes them a
        // single choice.
        m_positive = Named(new QRadioButton(Text(look.Positive), group), "rdoPositive");
        m_negative = Named(new QRadioButton(Text(look.Negative), group), "rdoNegative");
        m_positivePicture = Named(new QLabel(group), "imgPositive");
        m_positivePicture->setPixmap(EdgePicture(true));
        m_negativePicture = Named(new QLabel(group), "imgNegative");
        m_negativePicture->setPixmap(EdgePicture(false));
        grid->addWidget(m_positive, row, 0, 1, 2);
        grid->addWidget(m_positivePicture, row++, 2);
        grid->addWidget(m_negative, row, 0, 1, 2);
        grid->addWidget(m_negativePicture, row++, 2);
    };
    // Both lambdas capture row by reference, so whichever runs second appends below the first.
    // With the kind choice the limits come first, each group under its own check box; without it
    // the edges come first.
    if (look.KindChoice) {
        addLimits();
        addEdges();
    } else {
        addEdges();
        addLimits();
    }

    auto* action = Named(new QGroupBox(Text(t::kAction), group), "grpAction");
    m_sendEmail = Named(new QCheckBox(Text(look.SendEmail), action), "chkSendEMail");
    auto* actionLayout = new QVBoxLayout(action);
    actionLayout->addWidget(m_sendEmail);
    grid->addWidget(action, row++, 0, 1, 3);
    // The stretch on the row below the action group keeps the page's controls packed at the top.
    grid->setRowStretch(row, 1);
}

void TTagEditorDialog::ConnectControls()
{
    // The list, box and text helpers each bind a control's signal to a pointer-to-member of the
    // state, so one lambda serves every control of that kind. A signal raised while m_showing is
    // set is ignored, because it comes from ShowEditor setting the control from that same state.
    auto list = [this](QComboBox* box, int TTagEntryFields::*member, TagControl rule) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, member, rule](int index) {
            if (m_showing) return;
            Fields().*member = index;
            // Change runs this control's rule and then redraws everything, so a choice such as the
            // source can enable or disable other controls at once.
            Change(rule);
        });
    };
    list(m_source, &TTagEntryFields::Source, TagControl::Source);
    list(m_scalePage.Scale, &TTagEntryFields::Scale, TagControl::Scale);

    // A null rule only stores the value: the edge direction and the e-mail action change no other
    // control.
    auto box = [this](QAbstractButton* button, bool TTagEntryFields::*member, std::optional<TagControl> rule) {
        connect(button, &QAbstractButton::toggled, this, [this, member, rule](bool checked) {
            if (m_showing) return;
            Fields().*member = checked;
            if (rule) Change(*rule);
        });
    };
    box(m_value.ReadOnly, &TTagEntryFields::ReadOnly, TagControl::ReadOnly);
    box(m_value.WriteLimits, &TTagEntryFields::WriteLimits, TagControl::WriteLimits);
    box(m_alarmEnable, &TTagEntryFields::AlarmEnable, TagControl::AlarmEnable);
    if (m_alarmValue) box(m_alarmValue, &TTagEntryFields::AlarmValue, TagControl::AlarmValue);
    if (m_alarmEdge) box(m_alarmEdge, &TTagEntryFields::AlarmEdge, TagControl::AlarmEdge);
    box(m_positive, &TTagEntryFields::PositiveEdge, std::nullopt);
    box(m_sendEmail, &TTagEntryFields::SendEmail, std::nullopt);

    // Text fields store Latin-1 bytes without running a rule; their contents are judged only by
    // Check when OK is clicked.
    auto text = [this](QLineEdit* field, std::string TTagEntryFields::*member) {
        connect(field, &QLineEdit::textChanged, this, [this, member](const QString& value) {
            if (!m_showing) Fields().*member = Latin1Bytes(value);
        });
    };
    text(m_bitPosition, &TTagEntryFields::BitPosition);
    text(m_value.MinWrite, &TTagEntryFields::MinWrite);
    text(m_value.MaxWrite, &TTagEntryFields::MaxWrite);
    text(m_lowestAlarm, &TTagEntryFields::LowestAlarm);
    text(m_highestAlarm, &TTagEntryFields::HighestAlarm);
    text(m_scalePage.FactorA, &TTagEntryFields::FactorA);
    text(m_scalePage.FactorB, &TTagEntryFields::FactorB);
    // Tag names are upper case, however they are typed or stored: a name shown from a record
    // (edit mode) is kept as shown, so that OK stores and checks what the user sees. A name goes
    // into kvr files and to gateways, which take Latin-1 characters only.
    RefuseOutsideLatin1WhereTyped(m_prompts, m_name);
    // When "ab" is typed, the handler sets "AB" and keeps the cursor at 2. That setText fires the
    // handler again with "AB", which now equals its upper case and is stored. This handler does
    // not test m_showing, so a name that ShowEditor sets is stored as well. When FieldBytes yields
    // no value, Name keeps its previous value.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& value) {
        const QString upper = value.toUpper();
        if (upper != value) {
            const int cursor = m_name->cursorPosition();
            m_name->setText(upper);
            m_name->setCursorPosition(cursor);
            return;
        }
        if (const auto name = FieldBytes(value)) Fields().Name = *name;
    });

    connect(m_pages, &QTabWidget::currentChanged, this, &TTagEditorDialog::PageOpened);
    connect(m_internal, &QPushButton::clicked, this, &TTagEditorDialog::InternalClicked);
}

void TTagEditorDialog::ShowEditor()
{
    // Sets every control from Fields(), then enablement from Enables(), then the visibility of
    // alarm edges and limits. m_showing stays raised throughout, so the handlers from
    // ConnectControls drop the signals these setters fire.
    m_showing = true;
    const TTagEntryFields& f = Fields();
    const TTagEntryEnables& en = Enables();

    m_source->setCurrentIndex(f.Source);
    SetText(m_name, f.Name);
    SetText(m_bitPosition, f.BitPosition);
    m_value.ReadOnly->setChecked(f.ReadOnly);
    m_value.WriteLimits->setChecked(f.WriteLimits);
    SetText(m_value.MinWrite, f.MinWrite);
    SetText(m_value.MaxWrite, f.MaxWrite);
    m_alarmEnable->setChecked(f.AlarmEnable);
    if (m_alarmValue) m_alarmValue->setChecked(f.AlarmValue);
    if (m_alarmEdge) m_alarmEdge->setChecked(f.AlarmEdge);
    (f.PositiveEdge ? m_positive : m_negative)->setChecked(true);
    SetText(m_lowestAlarm, f.LowestAlarm);
    SetText(m_highestAlarm, f.HighestAlarm);
    m_sendEmail->setChecked(f.SendEmail);
    m_scalePage.Scale->setCurrentIndex(f.Scale);
    SetText(m_scalePage.FactorA, f.FactorA);
    SetText(m_scalePage.FactorB, f.FactorB);
    // The flavour's address controls are set here, still under m_showing.
    ShowAddressPart();

    m_internal->setEnabled(en.Internal);
    SetEnabled(en.BitPosition, {m_bitPosition, m_bitPositionLabel});
    m_value.ReadOnly->setEnabled(en.ReadOnly);
    m_value.WriteLimits->setEnabled(en.WriteLimits);
    SetEnabled(en.WriteLimitFields, {m_value.MinWrite, m_value.MaxWrite, m_value.MinWriteLabel, m_value.MaxWriteLabel});
    // Both kind boxes are created together, so testing m_alarmValue also guards m_alarmEdge.
    if (m_alarmValue) SetEnabled(en.AlarmKinds, {m_alarmValue, m_alarmEdge});
    SetEnabled(en.AlarmEdges, {m_positive, m_negative, m_positivePicture, m_negativePicture});
    SetEnabled(en.AlarmLimits, {m_lowestAlarm, m_highestAlarm, m_lowestLabel, m_highestLabel});
    m_sendEmail->setEnabled(en.SendEmail);
    SetEnabled(en.Scale, {m_scalePage.Scale, m_scalePage.ScaleLabel});
    SetEnabled(en.Factors, {m_scalePage.FactorA, m_scalePage.FactorB, m_scalePage.FactorALabel, m_scalePage.FactorBLabel});

    SetVisible(EdgesVisible(), {m_positive, m_negative, m_positivePicture, m_negativePicture});
    SetVisible(LimitsVisible(), {m_lowestAlarm, m_highestAlarm, m_lowestLabel, m_highestLabel});
    m_showing = false;
}

// The rule updates the state first, and only then are the controls redrawn from it.
void TTagEditorDialog::Change(TagControl control)
{
    Apply(control);
    ShowEditor();
}

// Opening the alarm or scale tab is itself a rule event, so the flavour can update that page's
// state when it appears. Tab switches made with m_showing raised are skipped.
void TTagEditorDialog::PageOpened(int index)
{
    if (m_showing) return;
    if (index == static_cast<int>(TagEditorPage::Alarm)) Change(TagControl::AlarmPage);
    if (index == static_cast<int>(TagEditorPage::Scale)) Change(TagControl::ScalePage);
}

void TTagEditorDialog::showEvent(QShowEvent* event)
{
    // Only non-spontaneous show events, from the program's show or exec, reset the editor.
    // Window-system events such as restoring a minimised window leave the user's input alone.
    if (!event->spontaneous()) {
        // Reset reads EditMode and TagConfig, which the caller sets before showing, so each show
        // starts from a fresh state.
        Reset();
        setWindowTitle(Text(EditMode ? m_look.EditCaption : m_look.AddCaption));
        // Raised around the tab switch so that PageOpened ignores this programmatic change.
        m_showing = true;
        m_pages->setCurrentIndex(static_cast<int>(TagEditorPage::Configuration));
        m_showing = false;
        ShowEditor();
        m_source->setFocus();
    }
    QDialog::showEvent(event);
}

void TTagEditorDialog::InternalClicked()
{
    // Cancelling the internal tag list leaves the name unchanged. On acceptance the chosen tag
    // replaces the name and the controls are redrawn without running a rule.
    if (m_prompts.RunDialog(m_internalTags) != QDialog::Accepted) return;
    Fields().Name = Latin1Bytes(m_internalTags.SelectedTag());
    ShowEditor();
}

void TTagEditorDialog::ShowFailure(const TTagEditorFailure& failure)
{
    m_prompts.Error(Text(failure.Message));
    m_pages->setCurrentIndex(failure.Page);
    // The failure gives a page index and a child's object name; focus moves only to a field that
    // is found and enabled.
    if (auto* field = findChild<QWidget*>(Text(failure.Field)); field && field->isEnabled()) field->setFocus();
}

void TTagEditorDialog::OkClicked()
{
    const TTagEditorCheck check = Check();
    // The address warning comes even when the check also fails, and before the failure message.
    if (check.AddressWarning) m_prompts.Warning(Text(config_texts::kAddressConverted));
    if (check.Failure) {
        ShowFailure(*check.Failure);
        return;
    }
    // BuildRecord runs only after Check passes, and can still fail on a text that does not
    // convert; accept() is reached only when both succeed.
    if (const std::optional<TTagEditorFailure> failure = BuildRecord()) {
        ShowFailure(*failure);
        return;
    }
    accept();
}

}  // namespace qvs::app
