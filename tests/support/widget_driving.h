#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

// Rectangles in test failures as x,y widthxheight.
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace qvs::app::testing {

// A child widget by its objectName; fails the test when there is none.
template <typename W = QWidget>
W* Find(QWidget& parent, const char* name)
{
    W* widget = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Clears a line edit and types the text into it, key by key, so its filters see every key.
// Types `text` into the widget key by key, also characters beyond ASCII.
void TypeKeys(QWidget* widget, const QString& text);
void Type(QWidget& parent, const char* field, const QString& text);
// Picks the item with this text in a combo box.
void Choose(QWidget& parent, const char* list, const char* item);
// Clicks a check box or radio button on its indicator until it has the wanted state (a box's
// label may not fill its whole width).
void Tick(QWidget& parent, const char* box, bool checked = true);
// Where every widget inside `root` but `except` is, after the layouts settle: two calls compare
// equal when showing or hiding `except` moved nothing else.
QList<QRect> PlacesExcept(QWidget& root, const QWidget* except);

}  // namespace qvs::app::testing
