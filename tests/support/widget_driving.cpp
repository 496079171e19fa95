#include "widget_driving.h"

#include <QApplication>
#include <QTest>

namespace qvs::app::testing {

void TypeKeys(QWidget* widget, const QString& text)
{
    // QTest::keyClicks knows the keys of ASCII only; other characters come as a key of no name
    // that carries its text, as from a keyboard of another layout.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Type(QWidget& parent, const char* field, const QString& text)
{
    auto* edit = Find<QLineEdit>(parent, field);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    TypeKeys(edit, text);
}

void Choose(QWidget& parent, const char* list, const char* item)
{
    auto* box = Find<QComboBox>(parent, list);
    ASSERT_NE(box, nullptr);
    const int index = box->findText(QString::fromUtf8(item));
    ASSERT_GE(index, 0) << item;
    box->setCurrentIndex(index);
}

void Tick(QWidget& parent, const char* box, bool checked)
{
    auto* button = Find<QAbstractButton>(parent, box);
    ASSERT_NE(button, nullptr);
    QApplication::processEvents();  // lay out a page just brought forward
    if (button->isChecked() != checked)
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

QList<QRect> PlacesExcept(QWidget& root, const QWidget* except)
{
    QApplication::processEvents();
    QList<QRect> places;
    for (const QWidget* widget : root.findChildren<QWidget*>())
        if (widget != except)
            places << QRect(widget->mapTo(&root, QPoint(0, 0)), widget->size());
    return places;
}

}  // namespace qvs::app::testing
