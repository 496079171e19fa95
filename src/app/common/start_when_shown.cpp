/*
 * A zero-delay timer whose context is the widget carries the start past the show, so the dialog is
 * drawn first; m_pending stops a second show from queuing another run.
 */
#include "start_when_shown.h"

#include <QShowEvent>
#include <QTimer>
#include <QWidget>

namespace qvs::app::widgets {

StartWhenShown::StartWhenShown(QWidget* widget, std::function<void()> start)
    : m_widget(widget), m_start(std::move(start))
{
}

void StartWhenShown::Shown(const QShowEvent* event)
{
    if (event->spontaneous() || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, m_widget, [this] {
        m_pending = false;
        // A dialog hidden before the timer fired skips the start, and its next show queues it
        // again.
        if (m_widget->isVisible())
            m_start();
    });
}

}  // namespace qvs::app::widgets
