#pragma once

#include "latin1_text.h"

#include <QString>

#include <optional>
#include <string>

namespace qvs {

// The message refusing a typed text bound for a gateway (a password, a user or host name) that
// holds a character outside Latin-1; nothing when every character fits.
std::optional<std::string> RefuseOutsideLatin1(const QString& text);

}  // namespace qvs
