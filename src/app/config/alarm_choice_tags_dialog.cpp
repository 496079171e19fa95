#include "config/alarm_choice_tags_dialog.h"

#include "common/label_greying.h"
#include "config/config_window_texts.h"
#include "config/edge_pictures.h"
#include "config/internal_tags_dialog.h"
#include "common/key_filters.h"
#include "common/prompts.h"
#include "tag_lists.h"
#include "common/widget_building.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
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

namespace {

QLabel* Label(QWidget* parent, const char* name, const char* text, QWidget* buddy)
{
    auto* label = Named(new QLabel(Text(text), parent), name);
    label->setBuddy(buddy);
    return label;
}

void SetEnabled(bool enabled, std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) widget->setEnabled(enabled);
}

QGroupBox* Page(QTabWidget* pages, const char* name, const char* caption, const char* groupTitle)
{
    auto* page = Named(new QWidget(pages), name);
    auto* group = new QGroupBox(Text(groupTitle), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    pages->addTab(page, Text(caption));
    return group;
}

}  // namespace

TAlarmChoiceTagsDialog::TAlarmChoiceTagsDialog(IPrompts& prompts, TfrmInternalTags& internalTags,
                                               const char* objectName, TextList sources, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_internalTags(internalTags), m_sources(sources)
{
    setObjectName(Text(objectName));
    GreyLabelsWithTheirFields(this);
}

void TAlarmChoiceTagsDialog::Build()
{
    setWindowTitle(Text(Caption()));
    m_pages = Named(new QTabWidget(this), "pgcTag");
    BuildConfigurationPage();
    BuildValuePage();
    BuildAlarmPage();
    BuildScalePage();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = Named(buttons->addButton(QDialogButtonBox::Ok), "btnOk");
    ok->setDefault(true);
    QPushButton* cancel = Named(buttons->addButton(QDialogButtonBox::Cancel), "btnCancel");
    connect(ok, &QPushButton::clicked, this, &TAlarmChoiceTagsDialog::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    ConnectControls();
    EditMode = false;
    Reset();
    ShowEditor();
    resize(430, 400);
}

QWidget* TAlarmChoiceTagsDialog::BuildConfigurationPage()
{
    QGroupBox* group = Page(m_pages, "tbsConfiguration", t::kPageConfiguration, t::kGroupConfiguration);
    m_source = List(group, "cboSource", m_sources);
    m_name = Field(group, "txtTagName", 15);
    m_internal = Named(new QPushButton(Text(t::kInternal), group), "btnInternal");
    m_internal->setFixedWidth(28);
    m_type = List(group, "cboType", lists::kType);
    m_typeLabel = Label(group, "lblType", t::kType, m_type);
    m_bitPosition = Field(group, "txtBitPosition", 2);
    TypedKeyFilter::Digits(this)->Attach(m_bitPosition);
    m_bitPositionLabel = Label(group, "lblBitPosition", BitPositionText(), m_bitPosition);

    auto* grid = new QGridLayout(group);
    grid->addWidget(Label(group, "lblSource", t::kSource, m_source), 0, 0);
    grid->addWidget(m_source, 0, 1, 1, 2);
    grid->addWidget(Label(group, "lblTagName", t::kTagName, m_name), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(m_internal, 1, 2);
    int row = BuildAddressPart(group, grid, 2);
    grid->addWidget(m_bitPositionLabel, row, 0);
    grid->addWidget(m_bitPosition, row++, 1);
    grid->setRowStretch(row, 1);
    return group;
}

QWidget* TAlarmChoiceTagsDialog::BuildValuePage()
{
    QGroupBox* group = Page(m_pages, "tbsValue", t::kPageValue, t::kGroupValue);
    m_readOnly = Named(new QCheckBox(Text(t::kReadOnly), group), "chkReadOnly");
    m_writeLimits = Named(new QCheckBox(Text(t::kWriteLimits), group), "chkWriteLimits");
    m_minWrite = Field(group, "txtMinWrite");
    m_maxWrite = Field(group, "txtMaxWrite");
    TypedKeyFilter* number = TypedKeyFilter::Number(this);
    number->Attach(m_minWrite);
    number->Attach(m_maxWrite);
    m_minWriteLabel = Label(group, "lblMinWrite", t::kMinWrite, m_minWrite);
    m_maxWriteLabel = Label(group, "lblMaxWrite", t::kMaxWrite, m_maxWrite);

    auto* grid = new QGridLayout(group);
    grid->addWidget(m_readOnly, 0, 0, 1, 2);
    grid->addWidget(m_writeLimits, 1, 0, 1, 2);
    grid->addWidget(m_minWriteLabel, 2, 0);
    grid->addWidget(m_minWrite, 2, 1);
    grid->addWidget(m_maxWriteLabel, 3, 0);
    grid->addWidget(m_maxWrite, 3, 1);
    grid->setRowStretch(4, 1);
    return group;
}

QWidget* TAlarmChoiceTagsDialog::BuildAlarmPage()
{
    QGroupBox* group = Page(m_pages, "tbsAlarm", t::kPageAlarm, t::kGroupAlarm);
    m_alarmEnable = Named(new QCheckBox(Text(t::kAlarmEnable), group), "chkAlarmEnable");
    m_alarmValue = Named(new QCheckBox(Text(ce::kAlarmValue), group), "chkAlarmValue");
    m_lowestAlarm = Field(group, "txtLowestAlarm");
    m_highestAlarm = Field(group, "txtHighestAlarm");
    TypedKeyFilter* number = TypedKeyFilter::Number(this);
    number->Attach(m_lowestAlarm);
    number->Attach(m_highestAlarm);
    m_lowestLabel = Label(group, "lblLowestAlarm", ce::kLowestValue, m_lowestAlarm);
    m_highestLabel = Label(group, "lblHighestAlarm", ce::kHighestValue, m_highestAlarm);
    m_alarmEdge = Named(new QCheckBox(Text(ce::kAlarmEdge), group), "chkAlarmEdge");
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
    return group;
}

QWidget* TAlarmChoiceTagsDialog::BuildScalePage()
{
    QGroupBox* group = Page(m_pages, "tbsScale", t::kPageScale, t::kGroupScale);
    m_scale = List(group, "cboScale", lists::kScale);
    m_factorA = Field(group, "txtFactorA");
    m_factorB = Field(group, "txtFactorB");
    TypedKeyFilter* number = TypedKeyFilter::Number(this);
    number->Attach(m_factorA);
    number->Attach(m_factorB);
    m_factorALabel = Label(group, "lblFactorA", t::kFactorA, m_factorA);
    m_factorBLabel = Label(group, "lblFactorB", t::kFactorB, m_factorB);

    auto* grid = new QGridLayout(group);
    grid->addWidget(Label(group, "lblScale", t::kScale, m_scale), 0, 0);
    grid->addWidget(m_scale, 0, 1);
    grid->addWidget(m_factorALabel, 1, 0);
    grid->addWidget(m_factorA, 1, 1);
    grid->addWidget(m_factorBLabel, 2, 0);
    grid->addWidget(m_factorB, 2, 1);
    grid->setRowStretch(3, 1);
    return group;
}

void TAlarmChoiceTagsDialog::ConnectText(QLineEdit* field, std::string* member)
{
    connect(field, &QLineEdit::textChanged, this, [this, member](const QString& value) {
        if (!m_showing) *member = Std(value);
    });
}

void TAlarmChoiceTagsDialog::ConnectControls()
{
    auto list = [this](QComboBox* box, int TAlarmChoiceFields::*member, std::optional<AlarmChoiceControl> rule) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, member, rule](int index) {
            if (m_showing) return;
            Fields().*member = index;
            if (rule) Change(*rule);
        });
    };
    list(m_source, &TAlarmChoiceFields::Source, AlarmChoiceControl::Source);
    list(m_type, &TAlarmChoiceFields::Type, AlarmChoiceControl::Type);
    list(m_scale, &TAlarmChoiceFields::Scale, AlarmChoiceControl::Scale);

    auto box = [this](QAbstractButton* button, bool TAlarmChoiceFields::*member,
                      std::optional<AlarmChoiceControl> rule) {
        connect(button, &QAbstractButton::toggled, this, [this, member, rule](bool checked) {
            if (m_showing) return;
            Fields().*member = checked;
            if (rule) Change(*rule);
        });
    };
    box(m_readOnly, &TAlarmChoiceFields::ReadOnly, AlarmChoiceControl::ReadOnly);
    box(m_writeLimits, &TAlarmChoiceFields::WriteLimits, AlarmChoiceControl::WriteLimits);
    box(m_alarmEnable, &TAlarmChoiceFields::AlarmEnable, AlarmChoiceControl::AlarmEnable);
    box(m_alarmValue, &TAlarmChoiceFields::AlarmValue, AlarmChoiceControl::AlarmValue);
    box(m_alarmEdge, &TAlarmChoiceFields::AlarmEdge, AlarmChoiceControl::AlarmEdge);
    box(m_positive, &TAlarmChoiceFields::PositiveEdge, std::nullopt);
    box(m_sendEmail, &TAlarmChoiceFields::SendEmail, std::nullopt);

    auto text = [this](QLineEdit* field, std::string TAlarmChoiceFields::*member) {
        connect(field, &QLineEdit::textChanged, this, [this, member](const QString& value) {
            if (!m_showing) Fields().*member = Std(value);
        });
    };
    text(m_bitPosition, &TAlarmChoiceFields::BitPosition);
    text(m_minWrite, &TAlarmChoiceFields::MinWrite);
    text(m_maxWrite, &TAlarmChoiceFields::MaxWrite);
    text(m_lowestAlarm, &TAlarmChoiceFields::LowestAlarm);
    text(m_highestAlarm, &TAlarmChoiceFields::HighestAlarm);
    text(m_factorA, &TAlarmChoiceFields::FactorA);
    text(m_factorB, &TAlarmChoiceFields::FactorB);
    // Tag names are upper case, however they are typed.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& value) {
        const QString upper = value.toUpper();
        if (upper != value) {
            const int cursor = m_name->cursorPosition();
            m_name->setText(upper);
            m_name->setCursorPosition(cursor);
            return;
        }
        if (!m_showing) Fields().Name = Std(value);
    });
    connect(m_internal, &QPushButton::clicked, this, &TAlarmChoiceTagsDialog::InternalClicked);
}

void TAlarmChoiceTagsDialog::ShowEditor()
{
    m_showing = true;
    const TAlarmChoiceFields& f = Fields();
    const TAlarmChoiceEnables& en = Enables();

    m_source->setCurrentIndex(f.Source);
    SetText(m_name, f.Name);
    m_type->setCurrentIndex(f.Type);
    SetText(m_bitPosition, f.BitPosition);
    m_readOnly->setChecked(f.ReadOnly);
    m_writeLimits->setChecked(f.WriteLimits);
    SetText(m_minWrite, f.MinWrite);
    SetText(m_maxWrite, f.MaxWrite);
    m_alarmEnable->setChecked(f.AlarmEnable);
    m_alarmValue->setChecked(f.AlarmValue);
    m_alarmEdge->setChecked(f.AlarmEdge);
    (f.PositiveEdge ? m_positive : m_negative)->setChecked(true);
    SetText(m_lowestAlarm, f.LowestAlarm);
    SetText(m_highestAlarm, f.HighestAlarm);
    m_sendEmail->setChecked(f.SendEmail);
    m_scale->setCurrentIndex(f.Scale);
    SetText(m_factorA, f.FactorA);
    SetText(m_factorB, f.FactorB);
    ShowAddressPart();

    m_internal->setEnabled(en.Internal);
    SetEnabled(en.Type, {m_type, m_typeLabel});
    SetEnabled(en.BitPosition, {m_bitPosition, m_bitPositionLabel});
    m_writeLimits->setEnabled(en.WriteLimits);
    SetEnabled(en.WriteLimitFields, {m_minWrite, m_maxWrite, m_minWriteLabel, m_maxWriteLabel});
    SetEnabled(en.AlarmKinds, {m_alarmValue, m_alarmEdge});
    SetEnabled(en.AlarmLimits, {m_lowestAlarm, m_highestAlarm, m_lowestLabel, m_highestLabel});
    SetEnabled(en.AlarmEdges, {m_positive, m_negative, m_positivePicture, m_negativePicture});
    m_sendEmail->setEnabled(en.SendEmail);
    SetEnabled(en.Factors, {m_factorA, m_factorB, m_factorALabel, m_factorBLabel});
    m_showing = false;
}

void TAlarmChoiceTagsDialog::Change(AlarmChoiceControl control)
{
    Apply(control);
    ShowEditor();
}

void TAlarmChoiceTagsDialog::showEvent(QShowEvent* event)
{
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
    if (m_prompts.RunDialog(m_internalTags) != QDialog::Accepted) return;
    Fields().Name = Std(m_internalTags.SelectedTag());
    ShowEditor();
}

void TAlarmChoiceTagsDialog::OkClicked()
{
    const std::optional<TTagEditorFailure> failure = Accept();
    if (!failure) {
        accept();
        return;
    }
    m_prompts.Error(Text(failure->Message));
    m_pages->setCurrentIndex(failure->Page);
    if (auto* field = findChild<QWidget*>(Text(failure->Field)); field && field->isEnabled()) field->setFocus();
}

}  // namespace qvs::app
