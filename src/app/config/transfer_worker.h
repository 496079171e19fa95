#pragma once

#include "config_transfer.h"
#include "device_data.h"
#include "kavro_config.h"
#include "packet_exchange.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <variant>

namespace qvs {

// Runs one send or get on the thread that calls Run (the gateway runner's) and reports its steps
// through its signals, which the dialog receives queued on the user-interface thread. The record
// is the dialog's: the dialog leaves it alone while a run goes on.
class TTransferWorker : public QObject {
    Q_OBJECT
public:
    TTransferWorker(std::shared_ptr<TKavroConfig> config, std::atomic<bool>& stop, QObject* parent = nullptr)
        : QObject(parent), m_config(std::move(config)), m_stop(stop)
    {
    }

    transfer::TransferResult Run(IPacketExchange& exchange, bool send, const std::string& ip,
                                 const std::string& remoteHost);

signals:
    void statusChanged(const QString& text);
    void progressChanged(int position, int maximum);

private:
    std::shared_ptr<TKavroConfig> m_config;
    std::atomic<bool>& m_stop;
};

}  // namespace qvs
