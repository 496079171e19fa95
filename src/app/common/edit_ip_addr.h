#pragma once

#include "ip_address_rules.h"

#include <QFrame>
#include <QString>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;

namespace qvs::app {

// The four-box address entry control: a thin view of TEditIPAddrRules. Every key, focus and
// click goes to the rules; the boxes then show the rules' boxes and caret.
class TEditIPAddr : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text)
public:
    explicit TEditIPAddr(QWidget* parent = nullptr);

    // The address as the rules read it (the boxes then show what was read).
    QString Text();
    // Empty text empties the boxes; otherwise the format error of a malformed text (the control
    // keeps its value), or nothing.
    std::optional<QString> SetText(const QString& text);
    IPAddressCheck IsValid();
    void SetAcceptOctal(bool accept) { m_rules.AcceptOctal = accept; }
    QLineEdit* Box(int index) const { return m_boxes.at(static_cast<size_t>(index)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int BoxIndex(QObject* object) const;
    bool HasFocusInside() const;
    // rules ← the boxes as the user left them (text, cursor, selection in `box`)
    void Pull(int box);
    // the boxes ← rules; the caret's box gets the focus when the control has it or `focus`.
    void Push(bool focus);
    // True when the key was the control's (handled or swallowed).
    bool Key(int box, QKeyEvent* event);

    TEditIPAddrRules m_rules;
    std::array<QLineEdit*, TEditIPAddrRules::kBoxes> m_boxes{};
    std::array<QLabel*, TEditIPAddrRules::kBoxes - 1> m_dots{};
    bool m_pushing = false;
};

}  // namespace qvs::app
