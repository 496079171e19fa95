#pragma once

#include "tag_editor_rules.h"
#include "tag_editor_texts.h"

#include <optional>

// The tag editor of the flavours in which the user chooses the alarm kind (Hostlink, DF1), without
// its window: one implementation of filling, rules, checks and record over the flavour's traits,
// which describe only its address part:
//
//   struct Traits {
//       using Fields;   // a TAlarmChoiceFields with the address fields as typed
//       using Enables;  // a TAlarmChoiceEnables with the address fields' enables
//       using Tag;      // the flavour's record
//       // The address fields take input (a serial source) or not.
//       static void EnableAddress(Enables& en, bool serial);
//       // The address fields of edit mode, from the record.
//       static void ShowAddress(const Tag& tag, Fields& f);
//       // The checks of a serial tag's address part, in their order, after the name.
//       static std::optional<TTagEditorFailure> AddressChecks(const Fields& f);
//       // The address part of the record: of a serial tag (throws ConversionError through the
//       // reader), and of the other sources.
//       static void ReadAddress(const Fields& f, TEntryReader& reader, Tag& tag);
//       static void NonSerialAddress(const Fields& f, Tag& tag);
//   };
namespace qvs {

template <class Traits>
struct TChoiceTagEditor {
    typename Traits::Fields Fields;
    typename Traits::Enables Enabled;

    // The alarm page shows every control; the kind boxes decide which count.
    bool EdgesVisible() const { return true; }
    bool LimitsVisible() const { return true; }

    bool operator==(const TChoiceTagEditor&) const = default;
};

template <class Record>
using TChoiceTagBuild = TTagEditorBuild<Record>;

namespace alarm_choice {

template <class Traits>
void SourceRule(TChoiceTagEditor<Traits>& e)
{
    Traits::EnableAddress(e.Enabled, SourceRule(e.Fields, e.Enabled));
}

// The cleared entry of add mode, with its rules applied.
template <class Traits>
TChoiceTagEditor<Traits> EditorForAdd()
{
    TChoiceTagEditor<Traits> e;  // cleared, serial source, "Unsigned int", first area, positive edge
    SourceRule(e);
    AddModeRules(e.Fields, e.Enabled);
    return e;
}

// The entry of edit mode, filled from the record.
template <class Traits>
TChoiceTagEditor<Traits> EditorForEdit(const typename Traits::Tag& tag, char separator)
{
    TChoiceTagEditor<Traits> e;
    auto& f = e.Fields;
    f.Name = tag.Name;
    f.Source = tag.Source;
    f.Type = tag.TagType;
    f.BitPosition = std::to_string(tag.BitPosition);
    Traits::ShowAddress(tag, f);
    TypeRule(f, e.Enabled);
    SourceRule(e);
    FillValuePagesForEdit(tag, separator, f, e.Enabled);
    return e;
}

// Runs the rule of the control the user changed; the fields already hold the new value.
template <class Traits>
void ApplyChange(TChoiceTagEditor<Traits>& e, TagControl control)
{
    if (control == TagControl::Source)
        SourceRule(e);
    else
        Apply(e.Fields, e.Enabled, control);
}

// The checks of OK, in their order: the first failure.
template <class Traits>
std::optional<TTagEditorFailure> Validate(const typename Traits::Fields& f, char separator)
{
    if (f.Name.empty()) return tag_checks::Fail(config_texts::kTagMustHaveName, TagEditorPage::Configuration, "txtTagName");
    if (f.Source != kSourceSerial) return NonSerialChecks(f);
    if (auto failure = Traits::AddressChecks(f)) return failure;
    if (f.Type == kTypeWordBit)
        if (auto failure = tag_checks::WordBitPosition(f)) return failure;
    return SerialValueChecks(f, separator);
}

// The record of a validated entry.
template <class Traits>
TChoiceTagBuild<typename Traits::Tag> BuildRecord(const typename Traits::Fields& f, char separator)
{
    using Tag = typename Traits::Tag;
    auto address = [&f](TEntryReader& reader, Tag& tag) {
        constexpr TagEditorPage kConfiguration = TagEditorPage::Configuration;
        switch (f.Source) {
        case kSourceSerial:
            tag.TagType = static_cast<uint8_t>(f.Type);
            Traits::ReadAddress(f, reader, tag);
            tag.BitPosition =
                f.Type == kTypeWordBit ? reader.Integer(f.BitPosition, kConfiguration, "txtBitPosition") : 0;
            break;
        case kSourceKavroInput:
        case kSourceKavroOutput:
        case kSourceAnalogInput:
            tag.TagType = f.Source == kSourceAnalogInput ? kTypeSignedInt : kTypeSingleBit;
            tag.BitPosition = reader.Integer(f.BitPosition, kConfiguration, "txtBitPosition");
            Traits::NonSerialAddress(f, tag);
            break;
        default:
            tag.TagType = kTypeSingleBit;
            break;
        }
    };
    return BuildTagRecord<Tag>(f, Classify(f), separator, address);
}

// What the editor would refuse if the record were opened in it and OK pressed unchanged.
template <class Traits>
std::optional<TTagEditorFailure> Refusal(const typename Traits::Tag& tag, char separator)
{
    const TChoiceTagEditor<Traits> editor = EditorForEdit<Traits>(tag, separator);
    if (auto failure = Validate<Traits>(editor.Fields, separator)) return failure;
    return BuildRecord<Traits>(editor.Fields, separator).Failure;
}

}  // namespace alarm_choice

// The editor of a flavour with these traits in the shape of every flavour's (tag_editor_rules.h).
template <class Traits>
struct TChoiceTagRules {
    using Editor = TChoiceTagEditor<Traits>;
    using Tag = typename Traits::Tag;
    static Editor ForAdd() { return alarm_choice::EditorForAdd<Traits>(); }
    static Editor ForEdit(const Tag& tag, char separator) { return alarm_choice::EditorForEdit<Traits>(tag, separator); }
    static void Apply(Editor& e, TagControl control) { alarm_choice::ApplyChange(e, control); }
    static TTagEditorCheck Check(const Editor& e, char separator)
    {
        return {false, alarm_choice::Validate<Traits>(e.Fields, separator)};
    }
    static TChoiceTagBuild<Tag> Build(const Editor& e, char separator)
    {
        return alarm_choice::BuildRecord<Traits>(e.Fields, separator);
    }
};

}  // namespace qvs
