#include "widget_pictures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QScreen>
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

}  // namespace qvs::app
