/*
 * Asks for a new value for the monitored tag. SetTag, called before each showing, chooses between
 * the ON/OFF buttons and the edit according to the kind, installs the key filter for that kind and
 * fills in the starting value. btnOkClick converts the input into m_value and accepts only on
 * success, so Value() after Accepted always holds a converted value.
 */
#include "monitor/write_value_dialog.h"

#include "common/key_filters.h"
#include "common/prompts.h"
#include "common/typing_limit.h"
#include "monitor_texts.h"
#include "qprot_errors.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qvs::app {
namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

constexpr int kTypedValueLength = 12;

}  // namespace

TfrmWriteValue::TfrmWriteValue(IPrompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName("TfrmWriteValue");
    setWindowTitle(Text(monitor_texts::kWriteValueTitle));
    setModal(true);

    m_grpTag = new QGroupBox;
    m_grpTag->setObjectName("grpTag");
    auto* groupLayout = new QVBoxLayout(m_grpTag);
    m_rdoOn = new QRadioButton(Text(monitor_texts::kOn));
    m_rdoOn->setObjectName("rdoOn");
    m_rdoOff = new QRadioButton(Text(monitor_texts::kOff));
    m_rdoOff->setObjectName("rdoOff");
    m_txtValue = new QLineEdit;
    m_txtValue->setObjectName("txtNewValue");
    // At most 12 characters can be typed into the value.
    LimitTyping(m_txtValue, kTypedValueLength);
    m_lblValue = new QLabel(Text(monitor_texts::kNewTagValue));
    m_lblValue->setObjectName("lblNewValue");
    m_lblValue->setBuddy(m_txtValue);
    groupLayout->addWidget(m_rdoOn);
    groupLayout->addWidget(m_rdoOff);
    groupLayout->addWidget(m_lblValue);
    groupLayout->addWidget(m_txtValue);

    m_btnOk = new QPushButton(Text(monitor_texts::kButtonOk));
    m_btnOk->setObjectName("btnOk");
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(Text(monitor_texts::kButtonCancel));
    m_btnCancel->setObjectName("btnCancel");
    // With OK the default and Cancel never auto-default, Enter in the edit presses OK.
    m_btnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grpTag);
    setMinimumWidth(260);
    layout->addLayout(buttons);

    // Integer tags take "-" and the digits; real tags also ",", "." and the user's separator.
    m_integerFilter = new TypedKeyFilter("-0123456789", this);
    m_realFilter = TypedKeyFilter::Number(this);
    // The integer filter applies until SetTag picks the one for the tag's kind.
    m_txtValue->installEventFilter(m_integerFilter);

    connect(m_btnOk, &QPushButton::clicked, this, &TfrmWriteValue::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmWriteValue::SetTag(const QString& name, monitor::TagKind kind, const monitor::TWriteValue& initial)
{
    m_kind = kind;
    m_value = initial;
    m_grpTag->setTitle(name);
    const bool digital = kind == monitor::TagKind::Digital;
    m_rdoOn->setVisible(digital);
    m_rdoOff->setVisible(digital);
    m_txtValue->setVisible(!digital);
    m_lblValue->setVisible(!digital);
    (initial.Boolean ? m_rdoOn : m_rdoOff)->setChecked(true);
    // Both filters are removed before one is installed, so exactly one is active whatever the
    // previous tag's kind was.
    m_txtValue->removeEventFilter(m_integerFilter);
    m_txtValue->removeEventFilter(m_realFilter);
    m_txtValue->installEventFilter(kind == monitor::TagKind::Real ? m_realFilter : m_integerFilter);
    // A digital tag leaves the edit empty; other kinds show the starting value formatted for that
    // kind.
    m_txtValue->setText(digital ? QString() : QString::fromStdString(monitor::ShownWriteValue(kind, initial)));
    if (!digital) {
        // The value is selected so that typing replaces it.
        m_txtValue->selectAll();
        m_txtValue->setFocus();
    }
}

void TfrmWriteValue::btnOkClick()
{
    try {
        if (m_kind == monitor::TagKind::Digital)
            m_value = monitor::TWriteValue{m_rdoOn->isChecked(), 0, 0};
        else
            m_value = monitor::ParseWriteValue(m_kind, m_txtValue->text().toStdString());
    } catch (const ConversionError& error) {
        // A failed conversion leaves m_value as it was and the dialog open for another try.
        m_prompts.Error(QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

}  // namespace qvs::app
