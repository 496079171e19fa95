#pragma once

#include "config/alarm_choice_tags_dialog.h"
#include "hostlink_tag_editor_rules.h"

namespace qvs::app {

// The Hostlink tag editor: unit, memory area and word address on the first page.
class TfrmHostlinkTags : public TAlarmChoiceTagsDialog {
    Q_OBJECT
public:
    TfrmHostlinkTags(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent = nullptr);

    THostlinkTagConfig TagConfig;

private:
    int BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row) override;
    const char* BitPositionText() const override;
    TAlarmChoiceFields& Fields() override { return m_editor.Fields; }
    const TAlarmChoiceEnables& Enables() const override { return m_editor.Enabled; }
    void Reset() override;
    const char* Caption() const override;
    void Apply(AlarmChoiceControl control) override { ApplyHostlinkTagChange(m_editor, control); }
    std::optional<TTagEditorFailure> Accept() override;
    void ShowAddressPart() override;

    THostlinkTagEditor m_editor;
    QLineEdit* m_unitId = nullptr;
    QLabel* m_unitIdLabel = nullptr;
    QComboBox* m_area = nullptr;
    QLabel* m_areaLabel = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_addressLabel = nullptr;
};

}  // namespace qvs::app
