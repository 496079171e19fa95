#include "widget_pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qvs::app {

namespace {

// On a real display a window is taken from the screen with the frame and title its window
// manager gave it, which the widget's own rendering leaves out.
QPixmap FramedWindow(QWidget& widget)
{
    if (!QTest::qWaitForWindowExposed(&widget, 2000))
        return widget.grab();
    // The window manager frames a window a moment after mapping it.
    const QDeadlineTimer deadline(2000);
    while (widget.frameGeometry() == widget.geometry() && !deadline.hasExpired())
        QTest::qWait(20);
    QTest::qWait(100);  // and draws the frame
    const QRect frame = widget.frameGeometry();
    return widget.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

}  // namespace

QString SavePicture(QWidget& widget, const QString& name)
{
    const QString base = qEnvironmentVariableIsSet("QVS_BINARY_DIR") ? qEnvironmentVariable("QVS_BINARY_DIR")
                                                                     : QDir::currentPath();
    QDir folder(base);
    folder.mkpath(QStringLiteral("pictures"));
    const QString path = folder.filePath(QStringLiteral("pictures/") + name + QStringLiteral(".png"));
    QApplication::processEvents();  // lay out what was just shown
    const bool framed = widget.isWindow() && QGuiApplication::platformName() != QStringLiteral("offscreen");
    const QPixmap picture = framed ? FramedWindow(widget) : widget.grab();
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    return path;
}

std::string CutCaptions(QWidget& window)
{
    QApplication::processEvents();
    QStringList cut;
    const auto name = [](const QWidget* widget, const QString& text) {
        return widget->objectName().isEmpty() ? text : widget->objectName();
    };
    // What a caption takes: its text, without the mnemonic marks ("&&" is one "&").
    const auto advance = [](const QWidget* widget, QString text) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace(QChar(1), '&');
        return widget->fontMetrics().horizontalAdvance(text);
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A picture or a wrapping text is never cut by its width.
            if (!label->text().isEmpty() && !label->wordWrap() && label->width() < label->minimumSizeHint().width())
                cut << name(label, label->text());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (!button->text().isEmpty() && button->contentsRect().width() < advance(button, button->text()))
                cut << name(button, button->text());
        } else if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
            // Check boxes and radio buttons: the mark and the whole text.
            if (!box->text().isEmpty() && box->width() < box->sizeHint().width())
                cut << name(box, box->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (!group->title().isEmpty() && group->width() < advance(group, group->title()))
                cut << name(group, group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && tabs->tabRect(i).width() < advance(tabs, tabs->tabText(i)))
                    cut << tabs->tabText(i);
            }
        }
    }
    return cut.join(QStringLiteral("; ")).toStdString();
}

}  // namespace qvs::app
