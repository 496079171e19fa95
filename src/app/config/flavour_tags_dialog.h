#pragma once

#include "common/key_filters.h"
#include "common/widget_building.h"
#include "config/config_window_texts.h"
#include "config/tag_editor_dialog.h"
#include "config/tag_editor_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

namespace qvs::app {

// One row of a flavour's address part on the first page: a text field, a list or a check box
// across the row, with its label, the entry field it fills and the enable it shows. A row
// without a field is where the bit position field every flavour has goes, with its caption;
// every flavour's rows hold one.
template <class Fields, class Enables>
struct TAddressRow {
    const char* Field = nullptr;  // objectName
    const char* Label = nullptr;  // the label's objectName
    const char* Caption = nullptr;
    int Width = 0;                        // a text field's typing limit
    std::string Fields::*Text = nullptr;  // a text field's entry: digits only, unless it has a lead
    // A text field that starts with a fixed digit, which the fields decide (the Modbus register
    // table's digit before the address): the entry is what follows it, trailing blanks dropped.
    char (*Lead)(const Fields&) = nullptr;
    TextList Items = {};                  // a list's items
    int Fields::*Position = nullptr;      // a list's entry
    bool Fields::*Check = nullptr;        // a check box's entry; its caption is its text
    std::optional<TagControl> Rule = {};  // what a change of a list or box runs
    bool Enables::*Enabled = nullptr;
};

// The alarm page of the flavours where the user chooses the alarm kind (Hostlink, DF1).
inline constexpr TAlarmPageLook kAlarmKindChoice{
    .KindChoice = true, .Lowest = texts::choice_editor::kLowestValue, .Highest = texts::choice_editor::kHighestValue,
    .Positive = texts::choice_editor::kPositiveEdge, .Negative = texts::choice_editor::kNegativeEdge,
    .SendEmail = texts::choice_editor::kSendEmail};

// The tag editor of one flavour, built from the flavour's description:
//
//   struct Look {
//       using Rules;                  // the editor rules (tag_editor_rules.h)
//       using Row = TAddressRow<Rules::Editor's Fields, Enables>;
//       static constexpr TTagEditorLook Editor;
//       static constexpr Row Rows[];  // the address part, in order
//   };
template <class Look>
class TFlavourTagsDialog : public TTagEditorDialog {
    using Rules = typename Look::Rules;
    using Row = typename Look::Row;

public:
    using Description = Look;

    TFlavourTagsDialog(IPrompts& prompts, TfrmInternalTags& internalTags, QWidget* parent = nullptr)
        : TTagEditorDialog(prompts, internalTags, Look::Editor, parent)
    {
        Build();
    }

    typename Rules::Tag TagConfig;

protected:
    const typename Rules::Editor& State() const { return m_editor; }

private:
    struct TShownRow {
        const Row* Def = nullptr;
        QLineEdit* Text = nullptr;
        QComboBox* List = nullptr;
        QCheckBox* Box = nullptr;
    };

    int BuildAddressPart(QGroupBox* group, QGridLayout* grid, int row) override
    {
        TypedKeyFilter* digits = TypedKeyFilter::Digits(this);
        for (const Row& r : Look::Rows) {
            if (!r.Field) {
                AddBitPosition(group, grid, row++, r.Caption);
                continue;
            }
            TShownRow shown{&r};
            QWidget* field = nullptr;
            if (r.Check) {
                field = shown.Box = widgets::Named(new QCheckBox(widgets::Text(r.Caption), group), r.Field);
                connect(shown.Box, &QCheckBox::toggled, this, [this, def = &r](bool checked) {
                    if (m_showing) return;
                    m_editor.Fields.*def->Check = checked;
                    if (def->Rule) Change(*def->Rule);
                });
                grid->addWidget(field, row++, 0, 1, 3);
                m_rows.push_back(shown);
                continue;
            }
            if (r.Text) {
                QLineEdit* text = shown.Text = widgets::Field(group, r.Field, r.Width);
                field = text;
                if (!r.Lead) digits->Attach(text);
                connect(text, &QLineEdit::textChanged, this, [this, def = &r, text](const QString& value) {
                    if (!m_showing) m_editor.Fields.*def->Text = Latin1Bytes(def->Lead ? Entry(text) : value);
                });
            } else {
                field = shown.List = widgets::List(group, r.Field, r.Items);
                connect(shown.List, &QComboBox::currentIndexChanged, this, [this, def = &r](int index) {
                    if (m_showing) return;
                    m_editor.Fields.*def->Position = index;
                    if (def->Rule) Change(*def->Rule);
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

    // What was typed after a field's lead; trailing empty positions dropped, inner ones kept.
    static QString Entry(const QLineEdit* field)
    {
        QString value = field->displayText().mid(1);
        while (value.endsWith(QLatin1Char(' '))) value.chop(1);
        return value;
    }

    // A field with a lead takes a digit or a sign in each of five optional positions after it;
    // empty positions show as blanks. The lead is set again with the entry, so that an entry
    // starting with the same digit is not taken for it.
    void ShowLed(QLineEdit* field, char lead, const std::string& entry)
    {
        const QString mask = (lead == '0' ? QStringLiteral("\\0") : QString(QChar(lead))) + QStringLiteral("#####; ");
        if (field->inputMask() == mask && Entry(field) == Latin1Text(entry)) return;
        field->setInputMask(mask);
        field->setText(QChar(lead) + Latin1Text(entry));
    }

    TTagEntryFields& Fields() override { return m_editor.Fields; }
    const TTagEntryEnables& Enables() const override { return m_editor.Enabled; }
    bool EdgesVisible() const override { return m_editor.EdgesVisible(); }
    bool LimitsVisible() const override { return m_editor.LimitsVisible(); }
    void Reset() override
    {
        m_editor = EditMode || AddFromTagConfig ? Rules::ForEdit(TagConfig, SystemDecimalSeparator()) : Rules::ForAdd();
    }
    void Apply(TagControl control) override { Rules::Apply(m_editor, control); }
    TTagEditorCheck Check() const override { return Rules::Check(m_editor, SystemDecimalSeparator()); }
    std::optional<TTagEditorFailure> BuildRecord() override
    {
        auto build = Rules::Build(m_editor, SystemDecimalSeparator());
        if (build.Failure) return build.Failure;
        TagConfig = *build.Tag;
        return std::nullopt;
    }

    void ShowAddressPart() override
    {
        const auto& f = m_editor.Fields;
        for (const TShownRow& shown : m_rows) {
            const Row& r = *shown.Def;
            QWidget* field = shown.Box;
            if (shown.Box) {
                shown.Box->setChecked(f.*r.Check);
            } else if (shown.List) {
                shown.List->setCurrentIndex(f.*r.Position);
                field = shown.List;
            } else {
                if (r.Lead)
                    ShowLed(shown.Text, r.Lead(f), f.*r.Text);
                else
                    widgets::SetText(shown.Text, f.*r.Text);
                field = shown.Text;
            }
            field->setEnabled(m_editor.Enabled.*r.Enabled);  // its label follows it
        }
    }

    typename Rules::Editor m_editor;
    std::vector<TShownRow> m_rows;
};

}  // namespace qvs::app
