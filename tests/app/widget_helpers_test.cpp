// The widget helpers of src/app/common that the windows build their rows with, and the start of a
// dialog's work once it is shown.
#include "common/button_row.h"
#include "common/start_when_shown.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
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

// A widget that counts the starts of its work.
class StartCounting : public QWidget {
public:
    int Starts = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        m_start.Shown(event);
    }

private:
    widgets::StartWhenShown m_start{this, [this] { ++Starts; }};
};

TEST(StartWhenShownTest, OnceFromTheEventLoopAndNotWhenHiddenMeanwhile)
{
    StartCounting twice;
    twice.show();
    twice.hide();
    twice.show();
    EXPECT_EQ(twice.Starts, 0) << "not inside show(), before the window is drawn";
    QCoreApplication::processEvents();
    EXPECT_EQ(twice.Starts, 1) << "two shows before the event loop ran start the work once";
    twice.hide();
    twice.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(twice.Starts, 2) << "a later show starts it again";

    StartCounting closed;
    closed.show();
    closed.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.Starts, 0) << "hidden before the event loop ran";
}

}  // namespace
}  // namespace qvs::app::testing
