/*
 * Turns a text's first character outside Latin-1 into the formatted refusal message, or gives
 * nothing.
 */
#include "gateway_text.h"

#include "protocol_texts.h"
#include "text_format.h"

namespace qvs {

std::optional<std::string> RefuseOutsideLatin1(const QString& text)
{
    const auto outside = FirstOutsideLatin1(text);
    if (!outside) return std::nullopt;
    return FormatText(protocol_texts::kNotLatin1, outside->toStdString());
}

}  // namespace qvs
