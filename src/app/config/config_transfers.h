#pragma once

#include "device_data.h"
#include "gateway_models.h"
#include "kavro_config.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace qvs::app {

class TfrmTransferConfig;

class GatewayRunner;
class IPrompts;

// What a configuration transfer of the windows ends with.
struct TransferOutcome {
    bool Completed = false;
    // For a get: what the run read, with cleared values for what it did not reach.
    TKavroConfig Config;
};

// Why a configuration is kept: the action that sent it or read it.
enum class KeptAction { Send, Get, BeforeSend };

// The one place the windows run the configuration transfer dialog (one per flavour, owned by the
// frame): the documents' Send and Get, the comparison's read, the safety net's read before a send.
// Every transfer that completes is handed to the keeper, which keeps it in the history.
class TConfigTransfers : public QObject {
    Q_OBJECT
public:
    // Keeps a configuration that went to or came from a gateway; never fails the transfer.
    using Keeper = std::function<void(const TDeviceData& device, const TKavroConfig& config, KeptAction action)>;

    TConfigTransfers(IPrompts& prompts, GatewayRunner& runner, QWidget* frame);

    void SetKeeper(Keeper keeper) { m_keeper = std::move(keeper); }
    // The safety net: each send first reads the gateway's configuration and keeps it.
    void SetKeepBeforeSend(bool on) { m_keepBeforeSend = on; }
    bool KeepBeforeSend() const { return m_keepBeforeSend; }

    // Reads the gateway's configuration of that flavour in the transfer dialog.
    TransferOutcome Get(const TDeviceData& device, ConfigFlavour flavour);
    // Sends the record in the transfer dialog, unchanged; with the safety net, a read comes first,
    // and a read that fails sends nothing. True when the send completed.
    bool Send(const TDeviceData& device, const TKavroConfig& config);

    // The flavour's transfer dialog (made on first use).
    TfrmTransferConfig& Dialog(ConfigFlavour flavour);

private:
    TransferOutcome Run(const TDeviceData& device, ConfigFlavour flavour, bool send);
    void Keep(const TDeviceData& device, const TKavroConfig& config, KeptAction action);

    IPrompts& m_prompts;
    GatewayRunner& m_runner;
    QWidget* m_frame;
    std::map<ConfigFlavour, TfrmTransferConfig*> m_dialogs;
    Keeper m_keeper;
    bool m_keepBeforeSend = false;
};

}  // namespace qvs::app
