/*
 * Holds the strings of the FTP site transfer that reach the user: dialog captions, the status
 * lines shown as a transfer moves through its stages, the progress and rate templates, and the
 * detail messages for failures and refused settings values. Some entries reuse the shared base
 * texts, so identical wording lives in one place. Where callers format them, the %s and %d
 * placeholders are filled through FormatText.
 */
#pragma once

#include "base_texts.h"

// Texts of the web-site transfer by FTP that reach the user.
namespace qvs::site_texts {

inline constexpr const char* kSiteSendCaption = "Send Web Site to Kavro";
inline constexpr const char* kSiteGetCaption = "Get Web Site from Kavro";
inline constexpr const char* kSiteSendDescription = "Send File To Kavro FTP Server...";
inline constexpr const char* kSiteGetDescription = "Get File From Kavro FTP Server...";

// These aliases point at the shared base texts rather than copying their wording.
inline constexpr const char* kFtpInitializing = base_texts::kInitializing;
inline constexpr const char* kFtpConnecting = "Connecting to FTP Server...";
inline constexpr const char* kFtpSending = "Sending File...";
inline constexpr const char* kFtpGetting = "Getting File...";
inline constexpr const char* kFtpDisconnecting = "Disconnecting...";
inline constexpr const char* kFtpCompleted = base_texts::kTransferCompleted;
inline constexpr const char* kFtpError = "TRANSFER ERROR!";
inline constexpr const char* kFtpCanceled = "TRANSFER CANCELED!";

// ProgressText fills it with the moved count first and the expected count second.
inline constexpr const char* kFtpProgress = "Progress: %d of %d bytes";
// RateText puts the rate, with two decimals, between this prefix and the suffix below.
inline constexpr const char* kFtpRatePrefix = "Transfer Rate: ";
inline constexpr const char* kFtpRateSuffix = " KB/s";

inline constexpr const char* kButtonCancelCaption = "&Cancel";
inline constexpr const char* kButtonCloseCaption = "&Close";

// The CR LF pair splits the message over two lines.
inline constexpr const char* kFtpConnectError =
    "Error while trying to connect to Kavro FTP Server.\r\nVerify connection or wait for Kavro to "
    "establish the connection.";

// Details of a failure, for qvsctl and for diagnostics.
inline constexpr const char* kFtpNoConnection = "cannot connect to %s: %s";
inline constexpr const char* kFtpTimedOut = "no answer within %d ms";
inline constexpr const char* kFtpConnectionClosed = "the server closed the connection";
inline constexpr const char* kFtpBadReply = "the server's answer is no FTP reply: %s";
inline constexpr const char* kFtpRefused = "%s: %s";
inline constexpr const char* kFtpStopped = "canceled by the user";
// Download fills it with the listing's first line when ListingSize finds no decimal number.
inline constexpr const char* kFtpListingSize = "the listing's size is not a number: %s";
inline constexpr const char* kFtpTooLarge = "the server sent more than %d bytes";
inline constexpr const char* kFtpNoDataConnection = "the server did not open the data connection";
inline constexpr const char* kFtpUnsafeCommand = "a command holding a line break or a NUL character was not sent";

// A value that would break an FTP command line; the transfer is refused before connecting.
inline constexpr const char* kFtpUnsafeValue =
    "%s holds a line break or a NUL character, which cannot be sent in an FTP command. Nothing was sent.";
// These names fill the %s of kFtpUnsafeValue, which opens its sentence, so each one starts with a
// capital.
inline constexpr const char* kFtpValueHost = "The gateway's host name";
inline constexpr const char* kFtpValueUser = "The gateway's user name";
inline constexpr const char* kFtpValuePassword = "The gateway's password";
inline constexpr const char* kFtpValueFirewallUser = "The FTP proxy user name in qvs.ini";
inline constexpr const char* kFtpValueFirewallPassword = "The FTP proxy password in qvs.ini";

}  // namespace qvs::site_texts
