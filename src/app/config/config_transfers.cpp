/*
 * Runs the configuration transfer dialogs for the windows. Get and Send both go through Run, which
 * points the flavour's dialog at a device and a direction, runs it through the prompts, and
 * returns whether it completed along with the configuration the dialog holds. Each completed
 * transfer is passed to the keeper through Keep. With keep-before-send on, Send first runs a read
 * and stops if that read does not complete.
 */
#include "config/config_transfers.h"

#include "common/prompts.h"
#include "config/transfer_dialog.h"

namespace qvs::app {

TConfigTransfers::TConfigTransfers(IPrompts& prompts, GatewayRunner& runner, QWidget* frame)
    : QObject(frame), m_prompts(prompts), m_runner(runner), m_frame(frame)
{
}

TfrmTransferConfig& TConfigTransfers::Dialog(ConfigFlavour flavour)
{
    // A reference into the map, so a newly made dialog is stored under its flavour and each
    // flavour's dialog is made only once.
    TfrmTransferConfig*& dialog = m_dialogs[flavour];
    if (!dialog) {
        // A child of the frame, which closes its dialogs before the runner they wait for.
        dialog = new TfrmTransferConfig(
            flavour, m_runner, [this](const QString& text) { m_prompts.Error(text); }, m_frame);
        dialog->setWindowModality(Qt::ApplicationModal);
    }
    return *dialog;
}

TransferOutcome TConfigTransfers::Run(const TDeviceData& device, ConfigFlavour flavour, bool send)
{
    TfrmTransferConfig& dialog = Dialog(flavour);
    dialog.SetDirection(send);
    dialog.SetDevice(device);
    m_prompts.RunDialog(dialog);
    return {dialog.Completed(), dialog.Configuration()};
}

TransferOutcome TConfigTransfers::Get(const TDeviceData& device, ConfigFlavour flavour)
{
    TransferOutcome outcome = Run(device, flavour, false);
    if (outcome.Completed)
        Keep(device, outcome.Config, KeptAction::Get);
    return outcome;
}

bool TConfigTransfers::Send(const TDeviceData& device, const TKavroConfig& config)
{
    const ConfigFlavour flavour = FlavourOf(config);
    if (m_keepBeforeSend) {
        const TransferOutcome before = Run(device, flavour, false);
        if (!before.Completed)
            return false;
        Keep(device, before.Config, KeptAction::BeforeSend);
    }
    // The record goes into the dialog only after the safety-net read, which runs this same dialog;
    // a record the dialog refuses sends nothing.
    if (!Dialog(flavour).SetConfiguration(config))
        return false;
    const bool completed = Run(device, flavour, true).Completed;
    if (completed)
        Keep(device, config, KeptAction::Send);
    return completed;
}

void TConfigTransfers::Keep(const TDeviceData& device, const TKavroConfig& config, KeptAction action)
{
    // Without a keeper the transfer still completes; nothing is kept.
    if (m_keeper)
        m_keeper(device, config, action);
}

}  // namespace qvs::app
