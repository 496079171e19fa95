#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace qvs {

// Gateway fields, passwords and the texts of kvr and kwp files are 8-bit text: one Latin-1 byte
// per character. Every such text crosses between QString and std::string through this pair, so
// the password that connects is the one the properties compare, and every window shows a
// gateway's field alike.
QString Latin1Text(std::string_view bytes);
// A character outside Latin-1 becomes '?': refuse it where it is typed (FirstOutsideLatin1).
std::string Latin1Bytes(const QString& text);

// The first character of `text` that has no Latin-1 byte, as text; nothing when all have one.
std::optional<QString> FirstOutsideLatin1(const QString& text);

}  // namespace qvs
