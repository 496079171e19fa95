/*
 * Maps a gateway's TYPE and SCALE codes to the monitor's three value kinds, converts kinds to and
 * from their "Type" column labels, and resolves a command-line tag reference against a downloaded
 * tag list.
 */
#include "tag_list.h"

#include "monitor_texts.h"

#include <charconv>

namespace qvs::monitor {

TagKind KindOfTag(ConfigFlavour flavour, int type, int scale)
{
    // Plain numeric types follow SCALE: with Modbus, TYPE 2 and SCALE 1 give Integer, while SCALE
    // 10 gives Real; TYPE 7 is Digital whatever the scale.
    const TagKind numeric = scale == 1 ? TagKind::Integer : TagKind::Real;
    if (flavour == ConfigFlavour::Modbus) {
        switch (type) {
        case 0: case 1: case 2: case 3: case 6: return numeric;
        case 4: case 5: return TagKind::Real;
        case 7: case 8: return TagKind::Digital;
        default: return TagKind::Integer;
        }
    }
    switch (type) {
    case 0: case 1: case 2: case 4: return numeric;
    case 3: return TagKind::Real;
    case 5: case 6: return TagKind::Digital;
    default: return TagKind::Integer;
    }
}

const char* KindLabel(TagKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < 3 ? monitor_texts::kKindLabels[index] : monitor_texts::kKindLabels[0];
}

TagKind KindOfLabel(std::string_view label)
{
    if (label == monitor_texts::kKindLabels[1])
        return TagKind::Integer;
    if (label == monitor_texts::kKindLabels[2])
        return TagKind::Real;
    return TagKind::Digital;
}

std::optional<int> FindTag(const std::vector<TTagConfigInfo>& tags, std::string_view nameOrIndex)
{
    // A name match wins over an index, so a tag named "3" is found by name even when index 3
    // exists; "03" reads as index 3, while "-1", "+1" or " 1" find nothing.
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i].Name == nameOrIndex)
            return static_cast<int>(i);
    int index = -1;
    const char* end = nameOrIndex.data() + nameOrIndex.size();
    const auto parsed = std::from_chars(nameOrIndex.data(), end, index);
    if (nameOrIndex.empty() || parsed.ec != std::errc() || parsed.ptr != end || index < 0 ||
        index >= static_cast<int>(tags.size()))
        return std::nullopt;
    return index;
}

}  // namespace qvs::monitor
