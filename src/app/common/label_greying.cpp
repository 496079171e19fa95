#include "common/label_greying.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace qvs::app {
namespace {

// Watches one field and passes its enabled state on to its label.
class LabelFollower : public QObject {
public:
    LabelFollower(QLabel* label, QWidget* field) : QObject(field), m_label(label) { Follow(field); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            Follow(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void Follow(const QWidget* field)
    {
        if (m_label)
            m_label->setEnabled(field->isEnabled());
    }

    QPointer<QLabel> m_label;
};

}  // namespace

void GreyLabelsWithTheirFields(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        if (!field)
            continue;
        field->installEventFilter(new LabelFollower(label, field));
    }
}

}  // namespace qvs::app
