/*
 * Implements the e-mail address dialog: one line edit limited to 50 characters and Latin-1 typing,
 * with OK and Cancel buttons. Each show triggered by the application refills the field from
 * EMailAddress in edit mode, or clears it otherwise. OK stores the text and accepts only when
 * IsValidEmail passes; otherwise it shows an error and keeps the dialog open.
 */
#include "config/email_dialog.h"

#include "config_texts.h"
#include "config/config_window_texts.h"
#include "common/button_row.h"
#include "common/key_filters.h"
#include "common/prompts.h"
#include "text_checks.h"
#include "common/typing_limit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qvs::app {

TfrmEmail::TfrmEmail(IPrompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QString::fromUtf8(texts::email_dialog::kCaption));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("txtEMail"));
    LimitTyping(m_address, 50);
    RefuseOutsideLatin1WhereTyped(prompts, m_address);
    auto* label = new QLabel(QString::fromUtf8(texts::email_dialog::kLabel), this);
    label->setBuddy(m_address);
    auto* form = new QFormLayout;
    form->addRow(label, m_address);

    const widgets::OkCancelButtons buttons = widgets::OkCancel(this);
    connect(buttons.Ok, &QPushButton::clicked, this, &TfrmEmail::OkClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.Box);
    resize(340, 100);
}

void TfrmEmail::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, for example on restore, and must not wipe
    // what was typed.
    if (!event->spontaneous()) {
        m_address->setText(EditMode ? EMailAddress : QString());
        m_address->setFocus();
    }
    QDialog::showEvent(event);
}

void TfrmEmail::OkClicked()
{
    // The same text is checked and then stored. toStdString gives UTF-8, though typing is held to
    // Latin-1.
    if (IsValidEmail(m_address->text().toStdString())) {
        EMailAddress = m_address->text();
        accept();
        return;
    }
    m_prompts.Error(QString::fromUtf8(config_texts::kEmailDialogInvalid));
    // Focus goes back to the field so the address can be corrected at once.
    m_address->setFocus();
}

}  // namespace qvs::app
