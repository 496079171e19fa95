#pragma once

#include "common/typing_limit.h"
#include "latin1_text.h"
#include "tag_lists.h"
#include "text_format.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSizePolicy>
#include <QString>
#include <QTextDocument>

#include <optional>
#include <string>
#include <string_view>

// Small helpers the document windows and tag editors build their controls with.
namespace qvs::app::widgets {

// The texts of the tables and the messages built from them. A document's fields are 8-bit text
// and cross through Latin1Text and Latin1Bytes instead.
inline QString Text(const char* text) { return QString::fromUtf8(text); }
inline QString Text(const std::string& text) { return QString::fromStdString(text); }
// A table's message quoting a document's 8-bit text: the quote is turned into the message's
// UTF-8 first, so a name holding "É" reads as typed.
inline QString TextQuoting(const char* pattern, std::string_view latin1)
{
    return Text(FormatText(pattern, Latin1Text(latin1).toStdString()));
}

template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A drop-down list with its items, in order.
inline QComboBox* List(QWidget* parent, const char* name, TextList items)
{
    auto* list = Named(new QComboBox(parent), name);
    for (const char* item : items) list->addItem(Text(item));
    return list;
}

// A button that Enter in the window does not press unless it is the default one.
inline QPushButton* Button(const char* caption, const char* name)
{
    auto* button = Named(new QPushButton(Text(caption)), name);
    button->setAutoDefault(false);
    return button;
}

// A line edit; with a typing limit when `maxLength` is given (see LimitTyping).
inline QLineEdit* Field(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* field = Named(new QLineEdit(parent), name);
    if (maxLength > 0) LimitTyping(field, maxLength);
    return field;
}

// A password field: what is typed shows as "*", whatever the platform's own mask character.
inline void MaskWithStars(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

// A field that only shows a value: read-only, drawn on the window's own background so it does not
// look like a place to type.
inline void ShowOnly(QLineEdit* field)
{
    field->setReadOnly(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}

// A label for text from outside (a gateway's reply or fields, a tag or file name): shown as it
// is, never read as markup, so a tag named "<b>X" reads "<b>X".
inline QLabel* OutsideTextLabel(const char* name, QWidget* parent = nullptr)
{
    auto* label = Named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A tool tip that shows its text as it is. Qt reads a tool tip that looks like markup as markup
// and has no plain mode for it, so such a text goes out escaped inside markup of its own.
inline QString PlainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>") : text;
}

// A widget that blinks by hiding: it keeps its space while hidden, so nothing around it moves.
inline void KeepSpaceWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// What a document takes from a field: its 8-bit text, or nothing while the field holds a
// character outside Latin-1 (the field's guard then puts back what it held and says why).
inline std::optional<std::string> FieldBytes(const QString& text)
{
    if (FirstOutsideLatin1(text)) return std::nullopt;
    return Latin1Bytes(text);
}

// Shows a document's field (8-bit text) in a line edit, only when it differs, so the cursor and
// the edit signals stay put.
inline void SetText(QLineEdit* field, const std::string& text)
{
    const QString value = Latin1Text(text);
    if (field->text() != value) field->setText(value);
}

}  // namespace qvs::app::widgets
