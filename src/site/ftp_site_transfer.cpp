/*
 * Runs one FTP upload or download of the site package, with a fresh client session for each call.
 * The settings are first checked for unsafe characters. InitFtpClient then connects, to the proxy
 * when one is set, asks the optional log-on gate, sends the log-on steps and sets the binary type.
 * Every failure goes through Failed, which quits the client and turns a stop into Canceled. The
 * observer gets status lines and a begin, progress and end bracket around the store or retrieve,
 * and the free functions at the end turn a result, a count or a rate into display text.
 */
#include "ftp_site_transfer.h"

#include "ftp_texts.h"
#include "text_format.h"

#include <algorithm>
#include <cstdio>

namespace qvs {

FtpSiteTransfer::FtpSiteTransfer(FtpSettings settings, IProgressObserver& observer, StopToken stop)
    : m_settings(std::move(settings)), m_observer(observer), m_stop(std::move(stop))
{
}

// Returns nothing when the session is ready for a transfer, and any returned result ends the
// caller's sequence. The connect target is the proxy whenever UseProxy is set, because the proxy
// log-on steps then name the real server.
std::optional<SiteTransferResult> FtpSiteTransfer::InitFtpClient(FtpClient& client)
{
    m_observer.OnStatus(site_texts::kFtpConnecting);
    const std::string& host = m_settings.UseProxy ? m_settings.ProxyHost : m_settings.Host;
    const int port = m_settings.UseProxy ? m_settings.ProxyPort : m_settings.Port;
    if (!client.Connect(host, port))
        return Failed(client, SiteTransferStatus::NotConnected);
    // An unset gate is skipped. A refusal ends the connection with Close rather than Quit, and the
    // result carries no failure kind and no detail.
    if (m_gate && !m_gate()) {
        client.Close();
        return SiteTransferResult{SiteTransferStatus::Withheld, FtpFailure::None, {}};
    }
    if (!client.LogOn(LogonSteps(m_settings)))
        return Failed(client, SiteTransferStatus::NotConnected);
    // Connected and logged on: a refused binary type is a failure of the transfer.
    if (!client.SetBinary())
        return Failed(client, SiteTransferStatus::Failed);
    return std::nullopt;
}

// Builds the ending result from the client's own failure kind and message. A Stopped failure
// overrides the requested status, so a stop during connect, log-on or transfer reports Canceled
// rather than NotConnected or Failed.
SiteTransferResult FtpSiteTransfer::Failed(FtpClient& client, SiteTransferStatus status)
{
    client.Quit();
    SiteTransferResult result;
    result.Failure = client.Failure();
    result.Status = result.Failure == FtpFailure::Stopped ? SiteTransferStatus::Canceled : status;
    result.Detail = client.Error();
    return result;
}

// Runs before any client exists, so a refusal opens no connection; the detail names the first
// unsafe value.
std::optional<SiteTransferResult> FtpSiteTransfer::Unsafe() const
{
    if (std::optional<std::string> problem = UnsafeFtpValue(m_settings))
        return SiteTransferResult{SiteTransferStatus::Refused, FtpFailure::Refused, std::move(*problem)};
    return std::nullopt;
}

SiteTransferResult FtpSiteTransfer::Upload(std::string_view package)
{
    if (std::optional<SiteTransferResult> refused = Unsafe())
        return *refused;
    FtpClient client(m_settings.ConnectTimeoutMs, m_settings.ReadTimeoutMs, m_stop);
    if (std::optional<SiteTransferResult> ended = InitFtpClient(client))
        return *ended;

    m_observer.OnStatus(site_texts::kFtpSending);
    const auto expected = static_cast<int64_t>(package.size());
    // The expected total is the package length, and OnWorkEnd is called whether or not the store
    // succeeded.
    m_observer.OnWorkBegin(expected);
    const bool stored = client.Store(kSiteFtpFile, package, [&](int64_t moved) { m_observer.OnProgress(moved, expected); });
    m_observer.OnWorkEnd(expected);
    if (!stored)
        return Failed(client, SiteTransferStatus::Failed);

    m_observer.OnStatus(site_texts::kFtpDisconnecting);
    // The success result is the default SiteTransferResult: Completed, no failure and an empty
    // detail.
    client.Quit();
    return {};
}

// Clearing first means every return except a completed one leaves package empty.
SiteTransferResult FtpSiteTransfer::Download(std::string& package)
{
    package.clear();
    if (std::optional<SiteTransferResult> refused = Unsafe())
        return *refused;
    FtpClient client(m_settings.ConnectTimeoutMs, m_settings.ReadTimeoutMs, m_stop);
    if (std::optional<SiteTransferResult> ended = InitFtpClient(client))
        return *ended;

    std::string listing;
    if (!client.List(listing))
        return Failed(client, SiteTransferStatus::Failed);
    const std::optional<int64_t> expected = ListingSize(listing);
    // A size that is not a number ends the session before Retrieve, with status Failed, failure
    // kind Refused and the listing's first line as the detail.
    if (!expected) {
        client.Quit();
        // For a listing "abc\r\nxyz" the line is "abc"; with no CR or LF, find_first_of gives npos
        // and the whole listing is used.
        const std::string line = listing.substr(0, listing.find_first_of("\r\n"));
        return {SiteTransferStatus::Failed, FtpFailure::Refused, FormatText(site_texts::kFtpListingSize, line)};
    }

    m_observer.OnStatus(site_texts::kFtpGetting);
    // The observer gets the unclamped listing size, while the reservation below clamps it to
    // 0..kMaxSiteDownload, so an announced 40000000 reserves only 16777216 bytes.
    m_observer.OnWorkBegin(*expected);
    // Room for what the listing announced, so the bytes are not moved as they grow.
    package.reserve(static_cast<std::size_t>(std::clamp<int64_t>(*expected, 0, kMaxSiteDownload)));
    const bool retrieved = client.Retrieve(kSiteFtpFile, package, kMaxSiteDownload,
                                           [&](int64_t moved) { m_observer.OnProgress(moved, *expected); });
    m_observer.OnWorkEnd(*expected);
    // A partial download is thrown away, so the caller never receives half a package.
    if (!retrieved) {
        package.clear();
        return Failed(client, SiteTransferStatus::Failed);
    }

    m_observer.OnStatus(site_texts::kFtpDisconnecting);
    client.Quit();
    return {};
}

// Only Completed and Canceled have their own text; every other status, including Refused and
// Withheld, maps to the error line.
const char* FinalStatusText(const SiteTransferResult& result)
{
    switch (result.Status) {
    case SiteTransferStatus::Completed:
        return site_texts::kFtpCompleted;
    case SiteTransferStatus::Canceled:
        return site_texts::kFtpCanceled;
    default:
        return site_texts::kFtpError;
    }
}

std::string ProgressText(int64_t moved, int64_t expected)
{
    return FormatText(site_texts::kFtpProgress, {std::to_string(moved), std::to_string(expected)});
}

std::optional<std::string> RateText(int64_t moved, int64_t elapsedMs)
{
    if (elapsedMs <= 0)
        return std::nullopt;
    const double rate = static_cast<double>(moved) / 1024.0 / (static_cast<double>(elapsedMs) / 1000.0);
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", rate);
    return std::string(site_texts::kFtpRatePrefix) + number + site_texts::kFtpRateSuffix;
}

}  // namespace qvs
