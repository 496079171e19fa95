// The widget helpers of src/app/common that the windows build their rows with.
#include "common/button_row.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qvs::app::testing {
namespace {

// The row as a text: a button's caption, a fixed gap's width, "~" for room that stretches.
QString Describe(QHBoxLayout& row)
{
    QStringList parts;
    for (int i = 0; i < row.count(); ++i) {
        QLayoutItem* item = row.itemAt(i);
        if (auto* button = qobject_cast<QPushButton*>(item->widget()))
            parts << button->text();
        else if (QSpacerItem* spacer = item->spacerItem())
            parts << (spacer->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag
                          ? QStringLiteral("~")
                          : QString::number(spacer->sizeHint().width()));
    }
    return parts.join(' ');
}

TEST(ButtonRowTest, GroupsInOrderAGapBetweenTwoAndTheRoomAfterTheLast)
{
    QWidget window;
    std::vector<QPushButton*> b;
    for (const char* caption : {"A", "B", "C", "D"})
        b.push_back(new QPushButton(caption, &window));
    // Each row is read as soon as it is built: a button goes to one layout at a time.
    const auto row = [](QHBoxLayout* built) { return Describe(*std::unique_ptr<QHBoxLayout>(built)).toStdString(); };
    EXPECT_EQ(row(widgets::ButtonRow({{b[0], b[1], b[2]}}, 12)), "A B C ~");
    EXPECT_EQ(row(widgets::ButtonRow({{b[0]}, {b[1], b[2]}, {b[3]}}, 16)), "A 16 B C 16 D ~");
    EXPECT_EQ(row(widgets::ButtonRow({{b[3], b[2]}, {b[1]}}, 12)), "D C 12 B ~");
}

}  // namespace
}  // namespace qvs::app::testing
