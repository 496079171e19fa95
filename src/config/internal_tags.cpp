/*
 * Keeps a fixed table of three internal digital tags with their description texts, hands it out as
 * a read-only span, and tells by exact, case-sensitive comparison whether a name is one of them.
 */
#include "internal_tags.h"

#include "tag_editor_texts.h"

namespace qvs {

namespace {

constexpr TInternalTag kInternalTags[] = {
    {"_COMMERROR", config_texts::kInternalDigital, config_texts::kCommErrorDescription},
    {"_ALARM", config_texts::kInternalDigital, config_texts::kAlarmDescription},
    {"_ALARMNAK", config_texts::kInternalDigital, config_texts::kAlarmNakDescription},
};

}  // namespace

std::span<const TInternalTag> InternalTags() { return kInternalTags; }

bool IsInternalTagName(std::string_view name)
{
    for (const TInternalTag& tag : kInternalTags)
        if (name == tag.Name) return true;
    return false;
}

}  // namespace qvs
