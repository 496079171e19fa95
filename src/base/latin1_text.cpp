#include "latin1_text.h"

namespace qvs {

QString Latin1Text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Latin1Bytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

std::optional<QString> FirstOutsideLatin1(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0xff) continue;
        // A character beyond the basic plane is a surrogate pair: show it whole.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        return text.mid(i, length);
    }
    return std::nullopt;
}

}  // namespace qvs
