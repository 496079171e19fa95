/*
 * Checks each edit of a line edit against the limit, using the length of the last accepted text,
 * which textChanged keeps current, so a text longer than the limit may shrink but never grow.
 */
#include "common/typing_limit.h"

#include <QLineEdit>

namespace qvs::app {

TypingLimit::TypingLimit(QLineEdit* field, int limit)
    : QValidator(field), m_field(field), m_limit(limit), m_shownLength(field->text().size())
{
    connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_shownLength = text.size(); });
}

QValidator::State TypingLimit::validate(QString& input, int&) const
{
    // setText starts a new undo history, so an unmodified field holds the program's text.
    if (input.size() <= m_limit || !m_field->isModified() || input.size() <= m_shownLength)
        return Acceptable;
    // With a limit of 8 and a 12-character program text, deleting down to 11 is accepted and
    // typing a 13th character is refused.
    return Invalid;
}

void LimitTyping(QLineEdit* field, int limit)
{
    field->setValidator(new TypingLimit(field, limit));
}

std::optional<int> TypingLimitOf(const QLineEdit& field)
{
    // Only a validator installed by LimitTyping matches; any other validator gives nothing.
    if (const auto* limit = dynamic_cast<const TypingLimit*>(field.validator()))
        return limit->Limit();
    return std::nullopt;
}

}  // namespace qvs::app
