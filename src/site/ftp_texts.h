#pragma once

// Texts of the web-site transfer by FTP that reach the user.
namespace qvs::texts {

inline constexpr const char* kSiteSendCaption = "Send Web Site to Kavro";
inline constexpr const char* kSiteGetCaption = "Get Web Site from Kavro";
inline constexpr const char* kSiteSendDescription = "Send File To Kavro FTP Server...";
inline constexpr const char* kSiteGetDescription = "Get File From Kavro FTP Server...";

inline constexpr const char* kFtpInitializing = "Initializing...";
inline constexpr const char* kFtpConnecting = "Connecting to FTP Server...";
inline constexpr const char* kFtpSending = "Sending File...";
inline constexpr const char* kFtpGetting = "Getting File...";
inline constexpr const char* kFtpDisconnecting = "Disconnecting...";
inline constexpr const char* kFtpCompleted = "TRANSFER COMPLETED!";
inline constexpr const char* kFtpError = "TRANSFER ERROR!";
inline constexpr const char* kFtpCanceled = "TRANSFER CANCELED!";

inline constexpr const char* kFtpProgress = "Progress: %d of %d bytes";
inline constexpr const char* kFtpRatePrefix = "Transfer Rate: ";
inline constexpr const char* kFtpRateSuffix = " KB/s";

inline constexpr const char* kButtonCancelCaption = "&Cancel";
inline constexpr const char* kButtonCloseCaption = "&Close";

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
inline constexpr const char* kFtpListingSize = "the listing's size is not a number: %s";
inline constexpr const char* kFtpTooLarge = "the server sent more than %d bytes";
inline constexpr const char* kFtpNoDataConnection = "the server did not open the data connection";

}  // namespace qvs::texts
