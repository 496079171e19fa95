/*
 * Asks for one integer within inclusive bounds. On each show from code, showEvent copies the
 * caller's Title and Value into the widgets. OK parses the text and checks the bounds: a valid
 * value is stored in Value and the dialog accepts, while anything else shows an error and keeps
 * the dialog open.
 */
#include "config/input_integer_dialog.h"

#include "common/button_row.h"
#include "common/key_filters.h"
#include "number_text.h"
#include "common/prompts.h"
#include "qprot_errors.h"
#include "tag_editor_texts.h"
#include "text_format.h"
#include "common/typing_limit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qvs::app {

TfrmInputInteger::TfrmInputInteger(IPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmInputInteger"));
    m_group = new QGroupBox(QString::fromUtf8(config_texts::kEnterValue), this);
    m_value = new QLineEdit(m_group);
    m_value->setObjectName(QStringLiteral("txtValue"));
    LimitTyping(m_value, 8);
    TypedKeyFilter::Digits(this)->Attach(m_value);
    m_label = new QLabel(m_group);
    m_label->setObjectName(QStringLiteral("lblValue"));
    m_label->setBuddy(m_value);
    auto* form = new QFormLayout(m_group);
    form->addRow(m_label, m_value);

    const widgets::OkCancelButtons buttons = widgets::OkCancel(this);
    connect(buttons.Ok, &QPushButton::clicked, this, &TfrmInputInteger::OkClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
    layout->addWidget(buttons.Box);
    resize(260, 120);
}

void TfrmInputInteger::showEvent(QShowEvent* event)
{
    // Only shows made from code refresh the widgets, so a window-system re-show keeps what the
    // user typed.
    if (!event->spontaneous()) {
        setWindowTitle(Title);
        m_label->setText(Title);
        m_value->setText(QString::number(Value));
        m_value->setFocus();
    }
    QDialog::showEvent(event);
}

void TfrmInputInteger::OkClicked()
{
    try {
        const int32_t value = ParseInteger(m_value->text().toStdString());
        // Both bounds are inclusive: with MinValue 100 and MaxValue 5000, "50" is rejected and
        // "5000" is accepted.
        if (value >= MinValue && value <= MaxValue) {
            Value = value;
            accept();
            return;
        }
    } catch (const ConversionError&) {
    }
    // The message names both bounds, and the dialog stays open for another try.
    m_prompts.Error(QString::fromStdString(FormatText(
        config_texts::kNotAValidValue, {std::to_string(MinValue), std::to_string(MaxValue)})));
}

}  // namespace qvs::app
