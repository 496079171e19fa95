#pragma once

#include "choice_tag_editor_rules.h"
#include "common/key_filters.h"
#include "common/widget_building.h"
#include "config/alarm_choice_tags_dialog.h"
#include "config/tag_editor_pages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <span>
#include <string>
#include <vector>

namespace qvs::app {

// One row of a flavour's address part on the first page: a text field that takes digits or a
// list, its label, and the entry field and enable it shows. A row without a field is where the
// type list goes.
template <class Fields, class Enables>
struct TAddressRow {
    const char* Field = nullptr;  // objectName
    const char* Label = nullptr;  // the label's objectName
    const char* Caption = nullptr;
    int Width = 0;                         // a text field's typing limit
    std::string Fields::*Text = nullptr;   // a text field's entry
    TextList Items = {};                   // a list's items
    int Fields::*Position = nullptr;       // a list's entry (no rule of its own)
    bool Enables::*Enabled = nullptr;
};

// The tag editor of a flavour with a choice of alarm kind, built from the flavour's description:
//
//   struct Look {
//       using Rules;                        // the rules' traits (choice_tag_editor_rules.h)
//       using Row = TAddressRow<Rules::Fields, Rules::Enables>;
//       static constexpr const char* ObjectName, *AddCaption, *EditCaption, *BitPosition;
//       static constexpr TextList Sources;
//       static constexpr Row Rows[];        // the address part, in order
//   };
template <class Look>
class TChoiceTagsDialog : public TAlarmChoiceTagsDialog {
    using Rules = typename Look::Rules;

public:
    using Description = Look;

    TChoiceTagsDialog(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent = nullptr)
        : TAlarmChoiceTagsDialog(prompts, internalTags, Look::ObjectName, Look::Sources, parent)
    {
        Build();
    }

    typename Rules::Tag TagConfig;

private:
    struct TShownRow {
        const typename Look::Row* Row;
        QLineEdit* Text;
        QComboBox* List;
    };

    int BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row) override
    {
        TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
        for (const typename Look::Row& r : Look::Rows) {
            if (!r.Field) {
                grid->addWidget(m_typeLabel, row, 0);
                grid->addWidget(m_type, row++, 1, 1, 2);
                continue;
            }
            TShownRow shown{&r, nullptr, nullptr};
            QWidget* field = nullptr;
            if (r.Text) {
                field = shown.Text = widgets::Field(group, r.Field, r.Width);
                digits->Attach(shown.Text);
                ConnectText(shown.Text, &(m_editor.Fields.*r.Text));
            } else {
                field = shown.List = widgets::List(group, r.Field, r.Items);
                connect(shown.List, &QComboBox::currentIndexChanged, this, [this, member = r.Position](int index) {
                    if (!m_showing) m_editor.Fields.*member = index;
                });
            }
            grid->addWidget(tag_pages::BuddyLabel(group, r.Label, r.Caption, field), row, 0);
            if (shown.List)
                grid->addWidget(field, row++, 1, 1, 2);
            else
                grid->addWidget(field, row++, 1);
            m_rows.push_back(shown);
        }
        return row;
    }

    const char* BitPositionText() const override { return Look::BitPosition; }
    TAlarmChoiceFields& Fields() override { return m_editor.Fields; }
    const TAlarmChoiceEnables& Enables() const override { return m_editor.Enabled; }
    void Reset() override
    {
        m_editor = EditMode || AddFromTagConfig
                       ? alarm_choice::EditorForEdit<Rules>(TagConfig, SystemDecimalSeparator())
                       : alarm_choice::EditorForAdd<Rules>();
    }
    const char* Caption() const override { return EditMode ? Look::EditCaption : Look::AddCaption; }
    void Apply(AlarmChoiceControl control) override { alarm_choice::ApplyChange(m_editor, control); }

    std::optional<TTagEditorFailure> Accept() override
    {
        const char separator = SystemDecimalSeparator();
        if (auto failure = alarm_choice::Validate<Rules>(m_editor.Fields, separator)) return failure;
        auto build = alarm_choice::BuildRecord<Rules>(m_editor.Fields, separator);
        if (build.Failure) return build.Failure;
        TagConfig = *build.Tag;
        return std::nullopt;
    }

    // The labels follow their fields (the base greys them with their buddies).
    void ShowAddressPart() override
    {
        for (const TShownRow& shown : m_rows) {
            if (shown.Text) widgets::SetText(shown.Text, m_editor.Fields.*(shown.Row->Text));
            if (shown.List) shown.List->setCurrentIndex(m_editor.Fields.*(shown.Row->Position));
            (shown.Text ? static_cast<QWidget*>(shown.Text) : shown.List)
                ->setEnabled(m_editor.Enabled.*(shown.Row->Enabled));
        }
    }

    TChoiceTagEditor<Rules> m_editor;
    std::vector<TShownRow> m_rows;
};

}  // namespace qvs::app
