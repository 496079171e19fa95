#pragma once

#include "gateway_models.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tags of a gateway as the monitor offers them: name and kind of value.
namespace qvs::monitor {

enum class TagKind : uint8_t { Digital = 0, Integer = 1, Real = 2 };

struct TTagConfigInfo {
    std::string Name;
    TagKind Kind = TagKind::Integer;

    bool operator==(const TTagConfigInfo&) const = default;
};

// The kind of a gateway's tag from its TYPE and SCALE (SCALE 1: no scaling). The rule looks at
// nothing else. A TYPE the flavour does not know is taken as an integer, as a tag whose
// configuration could not be read.
TagKind KindOfTag(ConfigFlavour flavour, int type, int scale);

// "Digital", "Integer", "Float".
const char* KindLabel(TagKind kind);
// The kind of a "Type" column text: "Integer" 1, "Float" 2, anything else digital.
TagKind KindOfLabel(std::string_view label);

// The tag a user names on the command line: by its exact name first, then by its 0-based index.
std::optional<int> FindTag(const std::vector<TTagConfigInfo>& tags, std::string_view nameOrIndex);

}  // namespace qvs::monitor
