#pragma once

#include "tag_editor_rules.h"
#include "tag_lists.h"

#include "config/tag_editor_pages.h"

#include <QDialog>

#include <optional>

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

// The alarm page of a flavour's editor: where its controls stand and what they say.
struct TAlarmPageLook {
    // The user chooses the alarm kind (chkAlarmValue above the limits, chkAlarmEdge above the
    // edges: Hostlink, DF1). Without the choice the type decides the kind, and the page shows
    // the edges above the limits, only those of the kind (Modbus).
    bool KindChoice = false;
    const char* Lowest = nullptr;
    const char* Highest = nullptr;
    const char* Positive = nullptr;
    const char* Negative = nullptr;
    const char* SendEmail = nullptr;
};

// What the editor shows of its flavour besides the address part of the first page.
struct TTagEditorLook {
    const char* ObjectName = nullptr;
    const char* AddCaption = nullptr;
    const char* EditCaption = nullptr;
    TextList Sources = {};
    TAlarmPageLook Alarm = {};
    int Height = 0;  // at the width every editor has
};

// The tag editor of every flavour: four pages, the first one's address part built from the
// flavour's rows (TFlavourTagsDialog). A view of the flavour's editor rules (tag_editor_rules.h):
// every change of a control goes to the rules and the controls show the result.
//
// Calling protocol (in the flavour's class): set EditMode and, in edit mode, TagConfig; show the
// dialog modally; after Accepted TagConfig holds the tag entered, after Rejected it is unchanged.
class TTagEditorDialog : public QDialog {
    Q_OBJECT
public:
    bool EditMode = false;
    // In add mode: start from TagConfig (a copy of another tag) instead of empty fields.
    bool AddFromTagConfig = false;

protected:
    TTagEditorDialog(IPrompts& prompts, TfrmInternalTags& internalTags, const TTagEditorLook& look,
                     QWidget* parent);
    // Builds the pages (called once the flavour's class exists).
    void Build();
    // The flavour's controls of the first page go into `grid` from `row` on; returns the next row.
    virtual int BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row) = 0;
    // The bit position field every flavour has, at `row` of the first page.
    void AddBitPosition(QGroupBox* group, QGridLayout* grid, int row, const char* caption);

    // The flavour's editor state and rules.
    virtual TTagEntryFields& Fields() = 0;
    virtual const TTagEntryEnables& Enables() const = 0;
    virtual bool EdgesVisible() const = 0;
    virtual bool LimitsVisible() const = 0;
    // Add mode or edit mode from TagConfig.
    virtual void Reset() = 0;
    virtual void Apply(TagControl control) = 0;
    virtual TTagEditorCheck Check() const = 0;
    // Builds the record into TagConfig; the failure of a text that does not convert otherwise.
    virtual std::optional<TTagEditorFailure> BuildRecord() = 0;
    // The address controls from the state.
    virtual void ShowAddressPart() = 0;

    void Change(TagControl control);

    bool m_showing = false;  // controls are being set from the state

private:
    void showEvent(QShowEvent* event) override;
    void BuildConfigurationPage();
    void BuildAlarmPage();
    void ConnectControls();
    void ShowEditor();
    void PageOpened(int index);
    void InternalClicked();
    void OkClicked();
    void ShowFailure(const TTagEditorFailure& failure);

    IPrompts& m_prompts;
    TfrmInternalTags& m_internalTags;
    const TTagEditorLook& m_look;

    QTabWidget* m_pages = nullptr;
    tag_pages::TValuePage m_value;
    tag_pages::TScalePage m_scalePage;
    QComboBox* m_source = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_internal = nullptr;
    QLineEdit* m_bitPosition = nullptr;
    QLabel* m_bitPositionLabel = nullptr;
    QCheckBox* m_alarmEnable = nullptr;
    QCheckBox* m_alarmValue = nullptr;  // with the kind choice only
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
