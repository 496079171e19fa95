#pragma once

#include "tag_editor_rules.h"
#include "tag_lists.h"

#include "config/tag_editor_pages.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qvs::app {

class IPrompts;
class TfrmInternalTags;

// The tag editor of the flavours in which the user chooses the alarm kind (Hostlink, DF1): the
// four pages, with the address part of the first page built from the flavour's rows
// (TChoiceTagsDialog).
// A view of the editor rules (tag_editor_rules.h and the flavour's module): every change of a
// control goes to the rules and the controls show the result.
//
// Calling protocol (in the subclasses): set EditMode and, in edit mode, TagConfig; show the
// dialog modally; after Accepted TagConfig holds the tag entered, after Rejected it is unchanged.
class TAlarmChoiceTagsDialog : public QDialog {
    Q_OBJECT
public:
    bool EditMode = false;
    // In add mode: start from TagConfig (a copy of another tag) instead of empty fields.
    bool AddFromTagConfig = false;

protected:
    TAlarmChoiceTagsDialog(IPrompts& prompts, TfrmInternalTags& internalTags, const char* objectName,
                           TextList sources, QWidget* parent);
    // Builds the pages; the subclass's address controls go into `grid` from `row` on (called
    // from Build, once the subclass exists).
    void Build();
    // The type list (m_type with m_typeLabel) is placed there too; returns the next row.
    virtual int BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row) = 0;
    virtual const char* BitPositionText() const = 0;

    // The subclass's editor state.
    virtual TAlarmChoiceFields& Fields() = 0;
    virtual const TAlarmChoiceEnables& Enables() const = 0;
    // Add mode or edit mode from TagConfig; the caption of the mode.
    virtual void Reset() = 0;
    virtual const char* Caption() const = 0;
    virtual void Apply(AlarmChoiceControl control) = 0;
    // Validates and builds the record into TagConfig; the first failure otherwise.
    virtual std::optional<TTagEditorFailure> Accept() = 0;
    // The address controls from the state.
    virtual void ShowAddressPart() = 0;

    void ShowEditor();
    void Change(AlarmChoiceControl control);
    // The text fields of the address part hand what is typed to `member`.
    void ConnectText(QLineEdit* field, std::string* member);

    IPrompts& m_prompts;
    bool m_showing = false;  // controls are being set from the state
    QComboBox* m_type = nullptr;
    QLabel* m_typeLabel = nullptr;

private:
    void showEvent(QShowEvent* event) override;
    void BuildConfigurationPage();
    void BuildValuePage();
    void BuildAlarmPage();
    void BuildScalePage();
    void ConnectControls();
    void InternalClicked();
    void OkClicked();

    TfrmInternalTags& m_internalTags;
    TextList m_sources;

    QTabWidget* m_pages = nullptr;
    tag_pages::TValuePage m_value;
    tag_pages::TScalePage m_scalePage;
    QComboBox* m_source = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_internal = nullptr;
    QLineEdit* m_bitPosition = nullptr;
    QLabel* m_bitPositionLabel = nullptr;
    QCheckBox* m_alarmEnable = nullptr;
    QCheckBox* m_alarmValue = nullptr;
    QCheckBox* m_alarmEdge = nullptr;
    QLineEdit* m_lowestAlarm = nullptr;
    QLineEdit* m_highestAlarm = nullptr;
    QLabel* m_lowestLabel = nullptr;
    QLabel* m_highestLabel = nullptr;
    QRadioButton* m_positive = nullptr;
    QRadioButton* m_negative = nullptr;
    QLabel* m_positivePicture = nullptr;
    QLabel* m_negativePicture = nullptr;
    QCheckBox* m_sendEmail = nullptr;
};

}  // namespace qvs::app
