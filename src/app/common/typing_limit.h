#pragma once

#include <QValidator>

#include <optional>

class QLineEdit;

namespace qvs::app {

// The most characters a user may type into a line edit. Unlike QLineEdit's maxLength, which cuts
// whatever setText is given, text the program puts in is held whole: a longer value read from a
// file or a gateway is shown as it is stored, and not written back cut. Typing, pasting or
// dropping may not make the text longer than the limit, nor a longer text longer than it is.
class TypingLimit final : public QValidator {
public:
    TypingLimit(QLineEdit* field, int limit);

    State validate(QString& input, int& position) const override;
    int Limit() const { return m_limit; }

private:
    QLineEdit* m_field;
    int m_limit;
    qsizetype m_shownLength;  // the text's length after the last accepted change
};

// Limits typing into `field` to `limit` characters.
void LimitTyping(QLineEdit* field, int limit);
// The limit LimitTyping set, or nothing when the field has none.
std::optional<int> TypingLimitOf(const QLineEdit& field);

}  // namespace qvs::app
