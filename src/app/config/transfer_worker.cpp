/*
 * Runs one send or get against a shared record and reports its steps as Qt signals. SignalObserver
 * turns the transfer's observer calls into statusChanged and progressChanged, converting text to
 * QString. Run builds a TConfigTransfer with that observer and the stop flag.
 */
#include "config/transfer_worker.h"

namespace qvs {
namespace {

class SignalObserver : public transfer::ITransferObserver {
public:
    explicit SignalObserver(TTransferWorker& worker) : m_worker(worker) {}
    void OnStatus(const std::string& text) override
    {
        emit m_worker.statusChanged(QString::fromStdString(text));
    }
    void OnProgress(int position, int maximum) override { emit m_worker.progressChanged(position, maximum); }

private:
    TTransferWorker& m_worker;
};

}  // namespace

transfer::TransferResult TTransferWorker::Run(IPacketExchange& exchange, bool send, const std::string& ip,
                                              const std::string& remoteHost)
{
    SignalObserver observer(*this);
    transfer::TConfigTransfer transfer(exchange, ip, remoteHost, observer, &m_stop);
    // The visit picks Send or Get for whichever record type the variant holds.
    return std::visit([&](auto& config) { return send ? transfer.Send(config) : transfer.Get(config); },
                      *m_config);
}

}  // namespace qvs
