/*
 * Builds and drives a tag editor with configuration, value, alarm and scale pages. Its controls
 * mirror an editor state that a subclass owns and exposes through the pure virtuals Fields,
 * Enables, Reset, Apply and Accept. Control signals write into Fields unless m_showing is set;
 * controls tied to a rule then call Change, which lets the subclass apply the rule and redraws
 * every control and enable state through ShowEditor. Build must run once from the subclass's
 * constructor, since it calls those virtuals. Each show by the program resets the state, and OK
 * reports the first failure by page and field.
 */
#include "config/alarm_choice_tags_dialog.h"

#include "common/label_greying.h"
#include "config/config_window_texts.h"
#include "config/edge_pictures.h"
#include "config/internal_tags_dialog.h"
#include "config/tag_editor_pages.h"
#include "common/key_filters.h"
#include "common/prompts.h"
#include "tag_lists.h"
#include "common/widget_building.h"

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

// Only stores the collaborators and the object name; the pages are built later by Build, because
// building needs the subclass's overrides.
TAlarmChoiceTagsDialog::TAlarmChoiceTagsDialog(IPrompts& prompts, TfrmInternalTags& internalTags,
                                               const char* objectName, TextList sources, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_internalTags(internalTags), m_sources(sources)
{
    setObjectName(Text(objectName));
}

void TAlarmChoiceTagsDialog::Build()
{
    setWindowTitle(Text(Caption()));
    const TEditorFrame frame = BuildEditorFrame(this);
    m_pages = frame.Pages;
    connect(frame.Ok, &QPushButton::clicked, this, &TAlarmChoiceTagsDialog::OkClicked);
    BuildConfigurationPage();
    BuildValuePage();
    BuildAlarmPage();
    BuildScalePage();

    // Connected only after every page exists, since the lambdas capture control pointers that the
    // Build...Page calls fill in.
    ConnectControls();
    // Cleared so that Reset builds an add-mode state for the first ShowEditor.
    EditMode = false;
    Reset();
    ShowEditor();
    resize(430, 400);
    GreyLabelsWithTheirFields(this);
}

void TAlarmChoiceTagsDialog::BuildConfigurationPage()
{
    QGroupBox* group = AddPage(m_pages, "tbsConfiguration", t::kPageConfiguration, t::kGroupConfiguration);
    m_source = List(group, "cboSource", m_sources);
    m_name = Field(group, "txtTagName", 15);
    m_internal = Named(new QPushButton(Text(t::kInternal), group), "btnInternal");
    m_internal->setFixedWidth(28);
    // The type list and its label are created here but placed by the subclass's BuildAddressPart,
    // at the row its description leaves without a field, so they must exist before the address
    // part is built.
    m_type = List(group, "cboType", lists::kType);
    m_typeLabel = BuddyLabel(group, "lblType", t::kType, m_type);
    m_bitPosition = Field(group, "txtBitPosition", 2);
    TypedKeyFilter::Digits(this)->Attach(m_bitPosition);
    m_bitPositionLabel = BuddyLabel(group, "lblBitPosition", BitPositionText(), m_bitPosition);

    auto* grid = new QGridLayout(group);
    grid->addWidget(BuddyLabel(group, "lblSource", t::kSource, m_source), 0, 0);
    grid->addWidget(m_source, 0, 1, 1, 2);
    grid->addWidget(BuddyLabel(group, "lblTagName", t::kTagName, m_name), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_internal, 1, 2);
    // Rows 0 and 1 hold the source and the name; the subclass fills rows from 2 on and returns the
    // first free row, which takes the bit position. The row after it gets stretch 1, so the rows
    // stay at the top. Example: three address rows use rows 2 to 4, the bit position lands on row
    // 5, and row 6 stretches.
    int row = BuildAddressPart(group, grid, 2);
    grid->addWidget(m_bitPositionLabel, row, 0);
    grid->addWidget(m_bitPosition, row++, 1);
    grid->setRowStretch(row, 1);
}

void TAlarmChoiceTagsDialog::BuildValuePage()
{
    m_value = tag_pages::AddValuePage(m_pages, this);
}

void TAlarmChoiceTagsDialog::BuildAlarmPage()
{
    QGroupBox* group = AddPage(m_pages, "tbsAlarm", t::kPageAlarm, t::kGroupAlarm);
    m_alarmEnable = Named(new QCheckBox(Text(t::kAlarmEnable), group), "chkAlarmEnable");
    m_alarmValue = Named(new QCheckBox(Text(ce::kAlarmValue), group), "chkAlarmValue");
    m_lowestAlarm = Field(group, "txtLowestAlarm");
    m_highestAlarm = Field(group, "txtHighestAlarm");
    TypedKeyFilter* number = TypedKeyFilter::Number(this);
    number->Attach(m_lowestAlarm);
    number->Attach(m_highestAlarm);
    m_lowestLabel = BuddyLabel(group, "lblLowestAlarm", ce::kLowestValue, m_lowestAlarm);
    m_highestLabel = BuddyLabel(group, "lblHighestAlarm", ce::kHighestValue, m_highestAlarm);
    m_alarmEdge = Named(new QCheckBox(Text(ce::kAlarmEdge), group), "chkAlarmEdge");
    // Both radio buttons have the same parent, so Qt keeps them mutually exclusive; that is why
    // only m_positive is wired to PositiveEdge and ShowEditor checks just one of them.
    m_positive = Named(new QRadioButton(Text(ce::kPositiveEdge), group), "rdoPositive");
    m_negative = Named(new QRadioButton(Text(ce::kNegativeEdge), group), "rdoNegative");
    m_positivePicture = Named(new QLabel(group), "imgPositive");
    m_positivePicture->setPixmap(EdgePicture(true));
    m_negativePicture = Named(new QLabel(group), "imgNegative");
    m_negativePicture->setPixmap(EdgePicture(false));
    auto* action = Named(new QGroupBox(Text(t::kAction), group), "grpAction");
    m_sendEmail = Named(new QCheckBox(Text(ce::kSendEmail), action), "chkSendEMail");
    auto* actionLayout = new QVBoxLayout(action);
    actionLayout->addWidget(m_sendEmail);

    auto* grid = new QGridLayout(group);
    int row = 0;
    grid->addWidget(m_alarmEnable, row++, 0, 1, 3);
    grid->addWidget(m_alarmValue, row++, 0, 1, 3);
    grid->addWidget(m_lowestLabel, row, 0);
    grid->addWidget(m_lowestAlarm, row++, 1, 1, 2);
    grid->addWidget(m_highestLabel, row, 0);
    grid->addWidget(m_highestAlarm, row++, 1, 1, 2);
    grid->addWidget(m_alarmEdge, row++, 0, 1, 3);
    grid->addWidget(m_positive, row, 0, 1, 2);
    grid->addWidget(m_positivePicture, row++, 2);
    grid->addWidget(m_negative, row, 0, 1, 2);
    grid->addWidget(m_negativePicture, row++, 2);
    grid->addWidget(action, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
}

void TAlarmChoiceTagsDialog::BuildScalePage()
{
    m_scalePage = tag_pages::AddScalePage(m_pages, this);
}

void TAlarmChoiceTagsDialog::ConnectText(QLineEdit* field, std::string* member)
{
    // The guard keeps ShowEditor's own SetText calls from writing back. The pointer targets a
    // field inside the subclass's state object, so that object must outlive these connections.
    connect(field, &QLineEdit::textChanged, this, [this, member](const QString& value) {
        if (!m_showing) *member = Std(value);
    });
}

void TAlarmChoiceTagsDialog::ConnectControls()
{
    auto list = [this](QComboBox* box, int TAlarmChoiceFields::*member, std::optional<AlarmChoiceControl> rule) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, member, rule](int index) {
            // Without this guard, the setCurrentIndex calls inside ShowEditor would write back and
            // call Change again, re-entering ShowEditor.
            if (m_showing) return;
            Fields().*member = index;
            if (rule) Change(*rule);
        });
    };
    list(m_source, &TAlarmChoiceFields::Source, AlarmChoiceControl::Source);
    list(m_type, &TAlarmChoiceFields::Type, AlarmChoiceControl::Type);
    list(m_scalePage.Scale, &TAlarmChoiceFields::Scale, AlarmChoiceControl::Scale);

    auto box = [this](QAbstractButton* button, bool TAlarmChoiceFields::*member,
                      std::optional<AlarmChoiceControl> rule) {
        connect(button, &QAbstractButton::toggled, this, [this, member, rule](bool checked) {
            if (m_showing) return;
            Fields().*member = checked;
            if (rule) Change(*rule);
        });
    };
    box(m_value.ReadOnly, &TAlarmChoiceFields::ReadOnly, AlarmChoiceControl::ReadOnly);
    box(m_value.WriteLimits, &TAlarmChoiceFields::WriteLimits, AlarmChoiceControl::WriteLimits);
    box(m_alarmEnable, &TAlarmChoiceFields::AlarmEnable, AlarmChoiceControl::AlarmEnable);
    box(m_alarmValue, &TAlarmChoiceFields::AlarmValue, AlarmChoiceControl::AlarmValue);
    box(m_alarmEdge, &TAlarmChoiceFields::AlarmEdge, AlarmChoiceControl::AlarmEdge);
    // These two carry no rule, so they are stored without a redraw; unchecking m_positive when
    // m_negative is chosen still fires toggled, so one connection covers both edges.
    box(m_positive, &TAlarmChoiceFields::PositiveEdge, std::nullopt);
    box(m_sendEmail, &TAlarmChoiceFields::SendEmail, std::nullopt);

    // Plain entries are stored as typed, with no rule and no redraw.
    auto text = [this](QLineEdit* field, std::string TAlarmChoiceFields::*member) {
        connect(field, &QLineEdit::textChanged, this, [this, member](const QString& value) {
            if (!m_showing) Fields().*member = Std(value);
        });
    };
    text(m_bitPosition, &TAlarmChoiceFields::BitPosition);
    text(m_value.MinWrite, &TAlarmChoiceFields::MinWrite);
    text(m_value.MaxWrite, &TAlarmChoiceFields::MaxWrite);
    text(m_lowestAlarm, &TAlarmChoiceFields::LowestAlarm);
    text(m_highestAlarm, &TAlarmChoiceFields::HighestAlarm);
    text(m_scalePage.FactorA, &TAlarmChoiceFields::FactorA);
    text(m_scalePage.FactorB, &TAlarmChoiceFields::FactorB);
    // Tag names are upper case, however they are typed or stored: a name shown from a record
    // (edit mode) is kept as shown, so that OK stores and checks what the user sees.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& value) {
        // Example: typing "ab" arrives here as "ab"; setText("AB") emits textChanged again, the
        // second pass sees no change and stores "AB", so Name never holds lower case. The cursor
        // is restored because setText moves it to the end.
        const QString upper = value.toUpper();
        if (upper != value) {
            const int cursor = m_name->cursorPosition();
            m_name->setText(upper);
            m_name->setCursorPosition(cursor);
            return;
        }
        Fields().Name = Std(value);
    });
    connect(m_internal, &QPushButton::clicked, this, &TAlarmChoiceTagsDialog::InternalClicked);
}

void TAlarmChoiceTagsDialog::ShowEditor()
{
    // The flag stays set through the whole method, so the handlers that check it ignore every
    // signal the setters emit. The name handler does not check it.
    m_showing = true;
    const TAlarmChoiceFields& f = Fields();
    const TAlarmChoiceEnables& en = Enables();

    m_source->setCurrentIndex(f.Source);
    SetText(m_name, f.Name);
    m_type->setCurrentIndex(f.Type);
    SetText(m_bitPosition, f.BitPosition);
    m_value.ReadOnly->setChecked(f.ReadOnly);
    m_value.WriteLimits->setChecked(f.WriteLimits);
    SetText(m_value.MinWrite, f.MinWrite);
    SetText(m_value.MaxWrite, f.MaxWrite);
    m_alarmEnable->setChecked(f.AlarmEnable);
    m_alarmValue->setChecked(f.AlarmValue);
    m_alarmEdge->setChecked(f.AlarmEdge);
    (f.PositiveEdge ? m_positive : m_negative)->setChecked(true);
    SetText(m_lowestAlarm, f.LowestAlarm);
    SetText(m_highestAlarm, f.HighestAlarm);
    m_sendEmail->setChecked(f.SendEmail);
    m_scalePage.Scale->setCurrentIndex(f.Scale);
    SetText(m_scalePage.FactorA, f.FactorA);
    SetText(m_scalePage.FactorB, f.FactorB);
    ShowAddressPart();

    m_internal->setEnabled(en.Internal);
    SetEnabled(en.Type, {m_type, m_typeLabel});
    SetEnabled(en.BitPosition, {m_bitPosition, m_bitPositionLabel});
    m_value.WriteLimits->setEnabled(en.WriteLimits);
    SetEnabled(en.WriteLimitFields, {m_value.MinWrite, m_value.MaxWrite, m_value.MinWriteLabel, m_value.MaxWriteLabel});
    SetEnabled(en.AlarmKinds, {m_alarmValue, m_alarmEdge});
    SetEnabled(en.AlarmLimits, {m_lowestAlarm, m_highestAlarm, m_lowestLabel, m_highestLabel});
    SetEnabled(en.AlarmEdges, {m_positive, m_negative, m_positivePicture, m_negativePicture});
    m_sendEmail->setEnabled(en.SendEmail);
    SetEnabled(en.Factors, {m_scalePage.FactorA, m_scalePage.FactorB, m_scalePage.FactorALabel, m_scalePage.FactorBLabel});
    m_showing = false;
}

void TAlarmChoiceTagsDialog::Change(AlarmChoiceControl control)
{
    // Apply runs first so the rules update Fields and Enables; ShowEditor then shows every derived
    // change, not only the control that moved.
    Apply(control);
    ShowEditor();
}

void TAlarmChoiceTagsDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and leave the entries alone. Only a show by the program resets the state from
    // EditMode, AddFromTagConfig and TagConfig, which the caller sets beforehand, and sets the
    // caption again for the current mode.
    if (!event->spontaneous()) {
        Reset();
        setWindowTitle(Text(Caption()));
        m_showing = true;
        m_pages->setCurrentIndex(static_cast<int>(TagEditorPage::Configuration));
        m_showing = false;
        ShowEditor();
        m_source->setFocus();
    }
    QDialog::showEvent(event);
}

void TAlarmChoiceTagsDialog::InternalClicked()
{
    // A cancelled choice leaves the name as it was.
    if (m_prompts.RunDialog(m_internalTags) != QDialog::Accepted) return;
    Fields().Name = Std(m_internalTags.SelectedTag());
    ShowEditor();
}

void TAlarmChoiceTagsDialog::OkClicked()
{
    // Accept validates and, on success, writes TagConfig; accept() then closes with Accepted, so
    // TagConfig changes only on that path.
    const std::optional<TTagEditorFailure> failure = Accept();
    if (!failure) {
        accept();
        return;
    }
    m_prompts.Error(Text(failure->Message));
    m_pages->setCurrentIndex(failure->Page);
    // The failure names its field by objectName, such as "txtTagName". Focus moves there only when
    // such a child exists and is enabled; otherwise only the page is switched.
    if (auto* field = findChild<QWidget*>(Text(failure->Field)); field && field->isEnabled()) field->setFocus();
}

}  // namespace qvs::app
