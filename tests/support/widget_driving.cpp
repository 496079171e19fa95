#include "widget_driving.h"

#include <QApplication>
#include <QTest>

namespace qvs::app::testing {

void Type(QWidget& parent, const char* field, const QString& text)
{
    auto* edit = Find<QLineEdit>(parent, field);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, text);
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
