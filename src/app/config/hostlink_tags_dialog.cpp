/*
 * Fills in the Hostlink parts of a tag dialog whose shared pages come from TAlarmChoiceTagsDialog.
 * These parts are the address rows (unit ID, type, memory area, address), the caption and bit
 * position texts, resetting the editor state, and accepting it. Widget edits flow into
 * m_editor.Fields, and ShowAddressPart copies fields and enable flags back into the widgets.
 * Accept validates the fields, builds a tag record and stores it in TagConfig, or else returns the
 * first failure.
 */
#include "config/hostlink_tags_dialog.h"

#include "config/config_window_texts.h"
#include "common/key_filters.h"
#include "tag_editor_texts.h"
#include "tag_lists.h"
#include "common/widget_building.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace qvs::app {

namespace t = texts::modbus_editor;
namespace ce = texts::choice_editor;

using namespace widgets;

TfrmHostlinkTags::TfrmHostlinkTags(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent)
    : TAlarmChoiceTagsDialog(prompts, internalTags, "frmHostlinkTags", lists::kHostlinkSource, parent)
{
    Build();
}

int TfrmHostlinkTags::BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row)
{
    m_unitId = Field(group, "txtUnitID", 2);
    m_area = List(group, "cboHostlinkFunction", lists::kHostlinkArea);
    m_address = Field(group, "txtAddress", 4);
    // The digits filter guards only the two text fields; the area is chosen from a list.
    TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
    digits->Attach(m_unitId);
    digits->Attach(m_address);
    m_unitIdLabel = Named(new QLabel(Text(ce::kHostlinkUnitId), group), "lblUnitID");
    m_areaLabel = Named(new QLabel(Text(t::kRegisterTable), group), "lblHostlinkFunction");
    m_addressLabel = Named(new QLabel(Text(t::kAddress), group), "lblAddress");
    m_unitIdLabel->setBuddy(m_unitId);
    m_areaLabel->setBuddy(m_area);
    m_addressLabel->setBuddy(m_address);

    // Each row++ moves down one grid row, so starting at row 2 fills rows 2 to 5 and returns 6,
    // the next free row for the caller.
    grid->addWidget(m_unitIdLabel, row, 0);
    grid->addWidget(m_unitId, row++, 1);
    // The type label and list are not created here; they are only placed between the unit ID and
    // area rows.
    grid->addWidget(m_typeLabel, row, 0);
    grid->addWidget(m_type, row++, 1, 1, 2);
    grid->addWidget(m_areaLabel, row, 0);
    grid->addWidget(m_area, row++, 1, 1, 2);
    grid->addWidget(m_addressLabel, row, 0);
    grid->addWidget(m_address, row++, 1);

    ConnectText(m_unitId, &m_editor.Fields.UnitId);
    ConnectText(m_address, &m_editor.Fields.Address);
    // The area has no rule of its own.
    connect(m_area, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The m_showing guard stops ShowAddressPart's own setCurrentIndex from writing back into
        // the fields.
        if (!m_showing) m_editor.Fields.Area = index;
    });
    return row;
}

const char* TfrmHostlinkTags::BitPositionText() const { return t::kBitPosition; }

void TfrmHostlinkTags::Reset()
{
    // Both edit mode and adding from an existing tag start from TagConfig, with numbers read using
    // the system decimal separator; otherwise the editor starts blank.
    m_editor = EditMode || AddFromTagConfig ? HostlinkTagEditorForEdit(TagConfig, SystemDecimalSeparator()) : HostlinkTagEditorForAdd();
}

const char* TfrmHostlinkTags::Caption() const { return EditMode ? texts::kEditHostlinkTag : texts::kAddHostlinkTag; }

std::optional<TTagEditorFailure> TfrmHostlinkTags::Accept()
{
    // Validation runs first, and building the record can still fail after validation passes.
    if (auto failure = ValidateHostlinkTag(m_editor.Fields, SystemDecimalSeparator())) return failure;
    THostlinkTagBuild build = BuildHostlinkTagRecord(m_editor.Fields, SystemDecimalSeparator());
    if (build.Failure) return build.Failure;
    // TagConfig is replaced only when both steps succeed.
    TagConfig = *build.Tag;
    return std::nullopt;
}

void TfrmHostlinkTags::ShowAddressPart()
{
    const THostlinkTagFields& f = m_editor.Fields;
    const THostlinkTagEnables& en = m_editor.Enabled;
    SetText(m_unitId, f.UnitId);
    m_area->setCurrentIndex(f.Area);
    SetText(m_address, f.Address);
    // Each label is enabled or greyed together with its field.
    for (QWidget* w : {static_cast<QWidget*>(m_unitId), static_cast<QWidget*>(m_unitIdLabel)}) w->setEnabled(en.UnitId);
    for (QWidget* w : {static_cast<QWidget*>(m_area), static_cast<QWidget*>(m_areaLabel)}) w->setEnabled(en.Area);
    for (QWidget* w : {static_cast<QWidget*>(m_address), static_cast<QWidget*>(m_addressLabel)})
        w->setEnabled(en.Address);
}

}  // namespace qvs::app
