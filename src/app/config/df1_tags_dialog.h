#pragma once

#include "config/alarm_choice_tags_dialog.h"
#include "df1_tag_editor_rules.h"

namespace qvs::app {

// The DF1 tag editor: file type, file number and word number on the first page.
class TfrmDF1Tags : public TAlarmChoiceTagsDialog {
    Q_OBJECT
public:
    TfrmDF1Tags(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent = nullptr);

    TDF1TagConfig TagConfig;

private:
    int BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row) override;
    const char* BitPositionText() const override;
    TAlarmChoiceFields& Fields() override { return m_editor.Fields; }
    const TAlarmChoiceEnables& Enables() const override { return m_editor.Enabled; }
    void Reset() override;
    const char* Caption() const override;
    void Apply(AlarmChoiceControl control) override { ApplyDF1TagChange(m_editor, control); }
    std::optional<TTagEditorFailure> Accept() override;
    void ShowAddressPart() override;

    TDF1TagEditor m_editor;
    QComboBox* m_fileType = nullptr;
    QLabel* m_fileTypeLabel = nullptr;
    QLineEdit* m_fileNumber = nullptr;
    QLabel* m_fileNumberLabel = nullptr;
    QLineEdit* m_wordNumber = nullptr;
    QLabel* m_wordNumberLabel = nullptr;
};

}  // namespace qvs::app
