#pragma once

#include <functional>

class QShowEvent;
class QWidget;

namespace qvs::app::widgets {

// A dialog's work that starts once the dialog is up and drawn: from the event loop after the
// first show that the program made (not one the window system sends), once however many shows
// come before it runs, and not at all when the dialog was hidden meanwhile.
class StartWhenShown {
public:
    StartWhenShown(QWidget* widget, std::function<void()> start);
    // From the widget's showEvent, after the base class's.
    void Shown(const QShowEvent* event);

private:
    QWidget* m_widget;
    std::function<void()> m_start;
    bool m_pending = false;
};

}  // namespace qvs::app::widgets
