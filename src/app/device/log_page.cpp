/*
 * The log settings page. A checkbox enables the interval and count fields. ShowLog fills them from
 * a device log. ConfigureLog parses and range-checks the text, then hands the write to the host's
 * RunWrite.
 */
#include "device/log_page.h"

#include "common/app_texts.h"
#include "common/prompts.h"
#include "device/properties_host.h"
#include "device/properties_widgets.h"
#include "latin1_text.h"

#include <QCheckBox>
#include <QGridLayout>

namespace qvs::app {

using namespace properties;

TLogPage::TLogPage(IPropertiesHost& host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName("tsLog");
    m_chkEnableLog = new QCheckBox(texts::kLogEnabled, this);
    m_chkEnableLog->setObjectName("chkEnableLog");
    m_txtLogInterval = Field(this, "txtLogInterval");
    m_txtLogCount = Field(this, "txtLogCount");
    auto* btnSetLog = Button(this, "btnSetLog", texts::kSetLogData);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_chkEnableLog, 0, 0, 1, 2);
    grid->addWidget(Label(this, texts::kLabelLogInterval, m_txtLogInterval), 1, 0);
    grid->addWidget(m_txtLogInterval, 1, 1);
    grid->addWidget(Label(this, texts::kLabelLogCount, m_txtLogCount), 2, 0);
    grid->addWidget(m_txtLogCount, 2, 1);
    grid->addWidget(btnSetLog, 3, 1, Qt::AlignRight);
    grid->setRowStretch(4, 1);

    // Keeps the two fields enabled only while logging is checked.
    connect(m_chkEnableLog, &QCheckBox::toggled, this, &TLogPage::UpdateEnables);
    connect(btnSetLog, &QPushButton::clicked, this, &TLogPage::ConfigureLog);
}

void TLogPage::ShowLog(const TKavroLog& log)
{
    m_chkEnableLog->setChecked(log.Enable);
    m_txtLogInterval->setText(QString::number(log.Interval));
    m_txtLogCount->setText(QString::number(log.Count));
    // Called explicitly because setChecked emits toggled only when the state changes. Without it,
    // fields left over from an earlier state could stay wrongly enabled.
    UpdateEnables();
}

void TLogPage::UpdateEnables()
{
    const bool enabled = m_chkEnableLog->isChecked();
    m_txtLogInterval->setEnabled(enabled);
    m_txtLogCount->setEnabled(enabled);
}

void TLogPage::ConfigureLog()
{
    IPrompts& prompts = m_host.Prompts();
    // The fields are read as Latin-1 bytes. Parsing happens in ReadLogInput, which gives either a
    // log or an error text.
    const LogInput input = ReadLogInput(m_chkEnableLog->isChecked(), Latin1Bytes(m_txtLogInterval->text()),
                                        Latin1Bytes(m_txtLogCount->text()));
    if (!input.Log) {
        prompts.Error(QString::fromStdString(input.Error));
        return;
    }
    // Values that parsed may still be out of range. That message is shown and no write is sent.
    if (const auto error = CheckLogValues(*input.Log)) {
        prompts.Error(QString::fromStdString(*error));
        return;
    }
    // The checked log is captured by value, so edits made after the click do not change what is
    // written.
    m_host.RunWrite([target = m_host.Target(), log = *input.Log](IPacketExchange& exchange,
                                                                 IProgressObserver& progress, const StopToken& stop) {
        return SetKavroLog(exchange, target, log, &progress, stop);
    });
}

}  // namespace qvs::app
