/*
 * Implements the DF1 tag editor on top of TAlarmChoiceTagsDialog. BuildAddressPart creates the
 * type, file type, file number and word number rows and copies their edits into m_editor.Fields,
 * and ShowAddressPart writes the fields and enables back into the widgets. Reset loads the editor
 * state from TagConfig when editing or adding from a tag, and otherwise starts a fresh add state.
 * Accept validates the fields, builds the record and stores it in TagConfig only when both steps
 * succeed. The m_showing flag stops widget updates made while showing from writing back into the
 * fields.
 */
#include "config/df1_tags_dialog.h"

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

namespace ce = texts::choice_editor;

using namespace widgets;

TfrmDF1Tags::TfrmDF1Tags(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent)
    : TAlarmChoiceTagsDialog(prompts, internalTags, "frmDF1Tags", lists::kDF1Source, parent)
{
    // Build runs from this constructor, where the object already counts as a TfrmDF1Tags, so
    // virtual calls made during it reach this class's overrides.
    Build();
}

int TfrmDF1Tags::BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row)
{
    m_fileType = List(group, "cboFileType", lists::kDF1FileType);
    m_fileNumber = Field(group, "txtFileNumber", 5);
    m_wordNumber = Field(group, "txtWordNumber", 5);
    // One digits-only filter, owned by the dialog, serves both number fields.
    TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
    digits->Attach(m_fileNumber);
    digits->Attach(m_wordNumber);
    m_fileTypeLabel = Named(new QLabel(Text(ce::kFileType), group), "lblFileType");
    m_fileNumberLabel = Named(new QLabel(Text(ce::kFileNumber), group), "lblFileNumber");
    m_wordNumberLabel = Named(new QLabel(Text(ce::kWordNumber), group), "lblWordNumber");
    m_fileTypeLabel->setBuddy(m_fileType);
    m_fileNumberLabel->setBuddy(m_fileNumber);
    m_wordNumberLabel->setBuddy(m_wordNumber);

    // The type row, whose widgets the base owns, goes first. Four rows are used, so a call that
    // starts at row 2 returns 6.
    grid->addWidget(m_typeLabel, row, 0);
    grid->addWidget(m_type, row++, 1, 1, 2);
    grid->addWidget(m_fileTypeLabel, row, 0);
    grid->addWidget(m_fileType, row++, 1, 1, 2);
    grid->addWidget(m_fileNumberLabel, row, 0);
    grid->addWidget(m_fileNumber, row++, 1);
    grid->addWidget(m_wordNumberLabel, row, 0);
    grid->addWidget(m_wordNumber, row++, 1);

    // Each edit of the two number fields is copied as text into its entry field.
    ConnectText(m_fileNumber, &m_editor.Fields.FileNumber);
    ConnectText(m_wordNumber, &m_editor.Fields.WordNumber);
    // The file type has no rule of its own: its file numbers are checked at OK.
    connect(m_fileType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 0 and up is stored as typed, and -1 when the list is emptied. Changes made while
        // showing are skipped.
        if (!m_showing) m_editor.Fields.FileType = index;
    });
    return row;
}

const char* TfrmDF1Tags::BitPositionText() const { return ce::kDF1BitPosition; }

void TfrmDF1Tags::Reset()
{
    // || binds tighter than ?:, so the edit state is built when either flag is set. It parses
    // TagConfig with the system decimal separator.
    m_editor = EditMode || AddFromTagConfig ? DF1TagEditorForEdit(TagConfig, SystemDecimalSeparator()) : DF1TagEditorForAdd();
}

const char* TfrmDF1Tags::Caption() const { return EditMode ? texts::kEditDF1Tag : texts::kAddDF1Tag; }

std::optional<TTagEditorFailure> TfrmDF1Tags::Accept()
{
    // Validation and the build use the same decimal separator, so number text is read the way it
    // was typed.
    if (auto failure = ValidateDF1Tag(m_editor.Fields, SystemDecimalSeparator())) return failure;
    TDF1TagBuild build = BuildDF1TagRecord(m_editor.Fields, SystemDecimalSeparator());
    if (build.Failure) return build.Failure;
    // Reached only after both steps succeed; on any failure TagConfig keeps its previous value.
    TagConfig = *build.Tag;
    return std::nullopt;
}

void TfrmDF1Tags::ShowAddressPart()
{
    const TDF1TagFields& f = m_editor.Fields;
    const TDF1TagEnables& en = m_editor.Enabled;
    // These setters fire the change signals. The handlers in BuildAddressPart ignore them while
    // m_showing is set.
    m_fileType->setCurrentIndex(f.FileType);
    SetText(m_fileNumber, f.FileNumber);
    SetText(m_wordNumber, f.WordNumber);
    // Each field is enabled or disabled together with its label, from the same flag.
    for (QWidget* w : {static_cast<QWidget*>(m_fileType), static_cast<QWidget*>(m_fileTypeLabel)})
        w->setEnabled(en.FileType);
    for (QWidget* w : {static_cast<QWidget*>(m_fileNumber), static_cast<QWidget*>(m_fileNumberLabel)})
        w->setEnabled(en.FileNumber);
    for (QWidget* w : {static_cast<QWidget*>(m_wordNumber), static_cast<QWidget*>(m_wordNumberLabel)})
        w->setEnabled(en.WordNumber);
}

}  // namespace qvs::app
