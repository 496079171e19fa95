#include "common/edit_ip_addr.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace qvs::app {

namespace {

using Rules = TEditIPAddrRules;

// Keys that belong to the dialog around the control: moving the focus, default and cancel buttons.
bool IsDialogKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
           || key == Qt::Key_Escape;
}

}  // namespace

TEditIPAddr::TEditIPAddr(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setCursor(Qt::IBeamCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(0);
    const int boxWidth = fontMetrics().horizontalAdvance("0000") + 4;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString("Box%1").arg(i + 1));
        box->setFrame(false);
        box->setMaxLength(Rules::kBoxLength);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(boxWidth);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
        // Tab enters the control at its first box and leaves it from any box.
        box->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        box->installEventFilter(this);
        m_boxes[i] = box;
        layout->addWidget(box);
        if (i + 1 < m_boxes.size()) {
            auto* dot = new QLabel(".", this);
            dot->setObjectName(QString("Dot%1").arg(i + 1));
            dot->setAlignment(Qt::AlignCenter);
            m_dots[i] = dot;
            layout->addWidget(dot);
        }
    }
    layout->addStretch();
    setFocusProxy(m_boxes[0]);
    setFocusPolicy(m_boxes[0]->focusPolicy());
}

QString TEditIPAddr::Text()
{
    Pull(m_rules.CurrentCaret().Box);
    const QString text = QString::fromStdString(m_rules.Text());
    Push(false);
    return text;
}

std::optional<QString> TEditIPAddr::SetText(const QString& text)
{
    if (auto error = m_rules.SetText(text.toStdString()))
        return QString::fromStdString(*error);
    Push(false);
    return std::nullopt;
}

IPAddressCheck TEditIPAddr::IsValid()
{
    Pull(m_rules.CurrentCaret().Box);
    const IPAddressCheck check = m_rules.IsValid();
    Push(false);
    return check;
}

int TEditIPAddr::BoxIndex(QObject* object) const
{
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i] == object)
            return static_cast<int>(i);
    return -1;
}

bool TEditIPAddr::HasFocusInside() const
{
    // The window's focus widget, so that an inactive window keeps its place too.
    const QWidget* focused = window()->focusWidget();
    return std::find(m_boxes.begin(), m_boxes.end(), focused) != m_boxes.end();
}

void TEditIPAddr::Pull(int box)
{
    std::array<std::string, Rules::kBoxes> texts;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        texts[i] = m_boxes[i]->text().toStdString();
    m_rules.SetBoxes(texts);
    QLineEdit* edit = m_boxes[static_cast<size_t>(box)];
    Rules::Caret caret{box, edit->cursorPosition(), edit->cursorPosition(), 0};
    if (edit->hasSelectedText()) {
        caret.SelectionStart = edit->selectionStart();
        caret.SelectionLength = static_cast<int>(edit->selectedText().size());
    }
    m_rules.SetCaret(caret);
}

void TEditIPAddr::Push(bool focus)
{
    m_pushing = true;
    const bool hadFocus = HasFocusInside();
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        const QString text = QString::fromStdString(m_rules.Boxes()[i]);
        if (m_boxes[i]->text() != text)
            m_boxes[i]->setText(text);
    }
    const Rules::Caret& caret = m_rules.CurrentCaret();
    QLineEdit* edit = m_boxes[static_cast<size_t>(caret.Box)];
    if ((focus || hadFocus) && window()->focusWidget() != edit)
        edit->setFocus(Qt::OtherFocusReason);
    if (caret.SelectionLength > 0)
        edit->setSelection(caret.SelectionStart, caret.SelectionLength);
    else
        edit->setCursorPosition(caret.Position);
    m_pushing = false;
}

bool TEditIPAddr::Key(int box, QKeyEvent* event)
{
    const int key = event->key();
    if (IsDialogKey(key))
        return false;
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const bool modifier = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    Rules::Key rulesKey = Rules::Key::Other;
    char digit = 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        rulesKey = Rules::Key::Digit;
        digit = static_cast<char>('0' + (key - Qt::Key_0));
    } else if (key == Qt::Key_Period || (keypad && key == Qt::Key_Comma)) {
        rulesKey = Rules::Key::Dot;  // the keypad's decimal point reads as a comma on some layouts
    } else if (key == Qt::Key_Space) {
        rulesKey = Rules::Key::Space;
    } else if (key == Qt::Key_Left) {
        rulesKey = Rules::Key::Left;
    } else if (key == Qt::Key_Right) {
        rulesKey = Rules::Key::Right;
    } else if (key == Qt::Key_Backspace) {
        rulesKey = Rules::Key::Backspace;
    } else if (key == Qt::Key_Delete) {
        rulesKey = Rules::Key::Delete;
    }
    Pull(box);
    m_rules.KeyPress(rulesKey, digit, modifier);
    Push(true);
    return true;
}

bool TEditIPAddr::eventFilter(QObject* watched, QEvent* event)
{
    const int box = BoxIndex(watched);
    if (box < 0)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (Key(box, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Entering the control from the keyboard or the program selects the first box; a click
        // in a box puts the cursor where it was clicked.
        if (!m_pushing && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                           || reason == Qt::OtherFocusReason || reason == Qt::ShortcutFocusReason)) {
            Pull(box);
            m_rules.Focus();
            Push(true);
        }
        break;
    }
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void TEditIPAddr::keyPressEvent(QKeyEvent* event)
{
    // Keys sent to the control itself act on the box with the caret.
    if (!Key(m_rules.CurrentCaret().Box, event))
        QFrame::keyPressEvent(event);
}

void TEditIPAddr::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    Pull(m_rules.CurrentCaret().Box);
    int dot = -1;
    for (size_t i = 0; i < m_dots.size(); ++i)
        if (m_dots[i]->geometry().contains(event->position().toPoint()))
            dot = static_cast<int>(i);
    if (dot >= 0)
        m_rules.ClickDot(dot);
    else
        m_rules.ClickBackground();
    Push(true);
    event->accept();
}

}  // namespace qvs::app
