#include "common/key_filters.h"

#include "common/prompts.h"
#include "gateway_text.h"
#include "number_text.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

namespace qvs::app {

TypedKeyFilter::TypedKeyFilter(QString allowed, QObject* parent)
    : QObject(parent), m_allowed(std::move(allowed))
{
}

TypedKeyFilter* TypedKeyFilter::Digits(QObject* parent)
{
    return new TypedKeyFilter(QStringLiteral("0123456789"), parent);
}

TypedKeyFilter* TypedKeyFilter::Number(QObject* parent)
{
    return new TypedKeyFilter(QStringLiteral("0123456789,-.") + QChar(SystemDecimalSeparator()), parent);
}

void TypedKeyFilter::Attach(QWidget* field) { field->installEventFilter(this); }

bool TypedKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool types = !text.isEmpty() && text.at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (types && key->key() != Qt::Key_Backspace) {
            for (QChar c : text)
                if (!m_allowed.contains(c)) return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Stops the key, paste, drop or composed text before it reaches the field, so nothing of it lands.
// An edit that comes by no event seen here (the context menu's Paste) is taken out once it has
// landed.
class Latin1Filter : public QObject {
public:
    Latin1Filter(IPrompts& prompts, QLineEdit* field) : QObject(field), m_prompts(prompts), m_kept(field->text())
    {
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!FirstOutsideLatin1(text)) m_kept = text;
        });
        // Undone later: the field is still sending the edit's signals.
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (!FirstOutsideLatin1(text)) return;
            QTimer::singleShot(0, this, [this, field] {
                const QString landed = field->text();
                if (!FirstOutsideLatin1(landed)) return;
                field->setText(m_kept);
                Refuse(landed);
            });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QString arriving;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            arriving = key->matches(QKeySequence::Paste) ? QGuiApplication::clipboard()->text() : key->text();
        } else if (event->type() == QEvent::InputMethod) {
            arriving = static_cast<QInputMethodEvent*>(event)->commitString();
        } else if (event->type() == QEvent::Drop) {
            arriving = static_cast<QDropEvent*>(event)->mimeData()->text();
        }
        if (Refuse(arriving)) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool Refuse(const QString& text)
    {
        const auto refused = RefuseOutsideLatin1(text);
        if (refused) m_prompts.Error(QString::fromStdString(*refused));
        return refused.has_value();
    }

    IPrompts& m_prompts;
    QString m_kept;  // the field's text as it last held Latin-1 only
};

}  // namespace

void RefuseOutsideLatin1WhereTyped(IPrompts& prompts, QLineEdit* field)
{
    field->installEventFilter(new Latin1Filter(prompts, field));
}

}  // namespace qvs::app
