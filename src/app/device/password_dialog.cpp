/*
 * Builds the modal prompt for the gateway's administrator password: a masked field limited to 20
 * by LimitTyping, and a remember box that stays hidden until OfferRemember shows it. Each showing
 * empties the field and unticks the box, so an entry made for one request is never carried into
 * the next.
 */
#include "device/password_dialog.h"

#include "common/typing_limit.h"
#include "common/widget_building.h"

#include "common/app_texts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvs::app {

TfrmPassword::TfrmPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPassword");
    setWindowTitle(texts::kPasswordCaption);
    auto* group = new QGroupBox(texts::kPasswordGroup, this);
    auto* text = new QLabel(texts::kPasswordText, group);
    text->setObjectName("lblText");
    text->setWordWrap(true);
    auto* label = new QLabel(texts::kPasswordLabel, group);
    m_password = new QLineEdit(group);
    m_password->setObjectName("txtPassword");
    widgets::MaskWithStars(m_password);
    LimitTyping(m_password, 20);
    // The buddy lets the label's mnemonic move the focus into the password field.
    label->setBuddy(m_password);
    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_password, 1);
    m_remember = new QCheckBox(texts::kRememberPassword, group);
    m_remember->setObjectName("chkRemember");
    // Hidden from the start. Remember() counts a hidden box as unticked, so a caller that never
    // offers it always gets false.
    m_remember->hide();
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(text);
    inner->addLayout(field);
    inner->addWidget(m_remember);

    auto* ok = new QPushButton(texts::kOk, this);
    ok->setObjectName("btnOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts::kCancel, this);
    cancel->setObjectName("btnCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedWidth(380);
}

QString TfrmPassword::Password() const
{
    return m_password->text();
}

void TfrmPassword::OfferRemember(bool offered)
{
    m_remember->setVisible(offered);
    // Resizes the dialog to fit, so it grows or shrinks by the box's height when the box is shown
    // or hidden.
    adjustSize();
}

bool TfrmPassword::Remember() const
{
    // Uses isHidden rather than isVisible. After the dialog has closed, its children no longer
    // count as visible, but an offered and ticked box must still read as true.
    return !m_remember->isHidden() && m_remember->isChecked();
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    // These resets run on every showing, before the base handler, so the dialog never appears with
    // the last password or tick still in it.
    m_password->clear();
    m_remember->setChecked(false);
    m_password->setFocus();
    QDialog::showEvent(event);
}

}  // namespace qvs::app
