/*
 * Asks for a remote gateway's host name or address and passes the text to the search given with
 * SetSearch. While the search runs, the field and both buttons are disabled. The search's callback
 * then closes the dialog: with OK and a stored result when a gateway was found, otherwise with
 * Cancel.
 */
#include "device/search_remote_dialog.h"

#include "common/app_texts.h"
#include "common/prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvs::app {

TfrmSearchRemote::TfrmSearchRemote(IPrompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName("frmSearchRemote");
    setWindowTitle(texts::kRemoteCaption);
    auto* group = new QGroupBox(texts::kRemoteGroup, this);
    auto* text = new QLabel(texts::kRemoteText, group);
    text->setObjectName("lblText");
    text->setWordWrap(true);
    auto* label = new QLabel(texts::kRemoteLabel, group);
    m_remote = new QLineEdit(group);
    m_remote->setObjectName("txtRemoteIP");
    label->setBuddy(m_remote);
    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_remote, 1);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(text);
    inner->addLayout(field);
    m_ok = new QPushButton(texts::kOk, this);
    m_ok->setObjectName("btnOk");
    m_ok->setDefault(true);
    m_cancel = new QPushButton(texts::kCancel, this);
    m_cancel->setObjectName("btnCancel");
    connect(m_ok, &QPushButton::clicked, this, &TfrmSearchRemote::btnOkClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedWidth(400);
}

void TfrmSearchRemote::showEvent(QShowEvent* event)
{
    // Every showing starts with an empty field and everything enabled, whatever state the last
    // search left behind.
    m_remote->clear();
    m_remote->setFocus();
    SetControlsEnabled(true);
    QDialog::showEvent(event);
}

void TfrmSearchRemote::SetControlsEnabled(bool enabled)
{
    m_remote->setEnabled(enabled);
    m_ok->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
}

void TfrmSearchRemote::btnOkClick()
{
    const QString typed = m_remote->text();
    // Empty text is refused with an error, and the search is never called for it.
    if (typed.isEmpty()) {
        m_prompts.Error(texts::kRemoteEmpty);
        return;
    }
    // If no search has been set, OK does nothing.
    if (!m_search)
        return;
    SetControlsEnabled(false);
    // The callback may run after the dialog has been destroyed. The QPointer is null by then, and
    // the callback returns without touching anything.
    QPointer<TfrmSearchRemote> self(this);
    m_search(typed, [self](std::optional<TDeviceData> found) {
        if (!self)
            return;
        self->SetControlsEnabled(true);
        if (found) {
            // The result is stored before accept, so Result() holds it as soon as the dialog
            // reports OK.
            self->m_result = *found;
            self->accept();
        } else {
            self->reject();
        }
    });
}

}  // namespace qvs::app
