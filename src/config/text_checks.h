#pragma once

#include <string>
#include <string_view>

namespace qvs {

// Trimmed, not empty, and only letters A-Z a-z, digits, "-", "." and "_".
bool IsValidHostName(std::string_view text);
// Trimmed, not empty, only the host-name characters and "@", and holding an "@".
bool IsValidEmail(std::string_view text);

// Tag names are compared as the tag editor shows them, in upper case: "abc" and "ABC" name one
// tag. The key of a name (Latin-1 bytes) for such comparisons: its letters upper-cased, those
// without a Latin-1 capital (\xDF, \xFF) as they are.
std::string TagNameKey(std::string_view name);

}  // namespace qvs
