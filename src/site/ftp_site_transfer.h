#pragma once

#include "ftp_client.h"
#include "ftp_settings.h"
#include "progress_observer.h"
#include "stop_token.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The web-site package's road to and from a gateway's FTP server: one linear sequence per
// direction (connect and log on, store or list and retrieve "userpage.kwp", disconnect), shared
// by the transfer dialog and qvsctl. The caller follows it through an observer, called on the
// thread that runs the sequence: the status line (connecting, sending or getting,
// disconnecting); OnWorkBegin with the bytes expected when a store or retrieve begins, OnProgress
// with the bytes moved after each block, OnWorkEnd when it ended (completed or not). The caller
// may stop it at any wait or block with the stop token.
namespace qvs {

enum class SiteTransferStatus {
    Completed,
    NotConnected,  // no connection, or the log-on was refused
    Failed,        // the listing, the store or the retrieve failed, or the connection was lost
    Canceled,      // the stop flag was raised
    Refused,       // a value of the settings cannot go into an FTP command; nothing was sent
    Withheld,      // the log-on gate said no once the server had greeted; nothing was sent
};

struct SiteTransferResult {
    SiteTransferStatus Status = SiteTransferStatus::Completed;
    FtpFailure Failure = FtpFailure::None;
    std::string Detail;  // the client's words for the failure

    bool Completed() const { return Status == SiteTransferStatus::Completed; }
};

// Largest download accepted: a gateway holds at most a 1.5 MiB package; far more is no package.
inline constexpr int64_t kMaxSiteDownload = 16 * 1024 * 1024;

class FtpSiteTransfer {
public:
    FtpSiteTransfer(FtpSettings settings, IProgressObserver& observer, StopToken stop = {});

    // Asked once the server has greeted, before the first command: false ends the session
    // there, with no command sent, and the result Withheld. qvsctl checks the gateway over
    // HTTP while the FTP connection is made, and logs on only once the check has passed.
    using LogOnGate = std::function<bool()>;
    void HoldLogOn(LogOnGate gate) { m_gate = std::move(gate); }

    // Stores the package as "userpage.kwp", replacing the gateway's file.
    SiteTransferResult Upload(std::string_view package);
    // Retrieves "userpage.kwp" into package (emptied first); the expected size from the listing.
    SiteTransferResult Download(std::string& package);

private:
    // The refusal when a value of the settings would break a command line.
    std::optional<SiteTransferResult> Unsafe() const;
    // Connects, passes the gate, logs on and sets the binary type; on failure the result that
    // ends the session.
    std::optional<SiteTransferResult> InitFtpClient(FtpClient& client);
    SiteTransferResult Failed(FtpClient& client, SiteTransferStatus status);

    FtpSettings m_settings;
    IProgressObserver& m_observer;
    StopToken m_stop;
    LogOnGate m_gate;
};

// The final status line of a result: "TRANSFER COMPLETED!", "TRANSFER ERROR!" or
// "TRANSFER CANCELED!".
const char* FinalStatusText(const SiteTransferResult& result);
// "Progress: n of expected bytes".
std::string ProgressText(int64_t moved, int64_t expected);
// "Transfer Rate: x.xx KB/s" for the bytes moved in elapsedMs; nothing when no time has passed.
std::optional<std::string> RateText(int64_t moved, int64_t elapsedMs);

}  // namespace qvs
