#pragma once

// Texts of the device protocol that reach the user.
namespace qvs::protocol_texts {

inline constexpr const char* kNotValidInteger = "'%s' is not a valid integer value";
inline constexpr const char* kNotValidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* kMalformedPacket = "Malformed packet: %s";

// Gateway fields and passwords are 8-bit text
inline constexpr const char* kNotLatin1 =
    "The character \"%s\" cannot be sent to a Kavro gateway.\r\n"
    "Passwords, user and host names may hold only single-byte (Latin-1) characters.";

// HTTP exchange
inline constexpr const char* kNoResponse = "No Response from Device. Check the connection and try again.";
// The failure of a command a sequence did not send because its stop token was raised.
inline constexpr const char* kStoppedBeforeSending = "Stopped before sending.";
inline constexpr const char* kNotValidResponse = "Not Valid Response from Device.";

// Connecting: the administrator password checked against the gateway's
inline constexpr const char* kUnableToConnect = "Unable to connect to Device.";
inline constexpr const char* kWrongPassword = "Unable to connect to Device. Wrong Password.";

// Discovery and network set-up
inline constexpr const char* kGettingData = "Getting Data from Devices in Network...";
inline constexpr const char* kSettingDeviceData = "Setting Device Data...";
inline constexpr const char* kDeviceConfigured = "Device Successfully Configured!.";
inline constexpr const char* kErrorSettingDevice = "Error Setting Device Configuration.\r\nCheck the Password.";
inline constexpr const char* kUdpConflict =
    "Other Application is conflicting with QVS Communication.\r\nClose the other application and try again.";
// Filled with the system's reason and the port used instead.
inline constexpr const char* kUdpPortFallback =
    "UDP port 998 cannot be used on this computer (%s).\r\n"
    "QVS searches from port %d instead: gateways that answer to the port of the search are "
    "found, gateways that answer only to port 998 are not.\r\n"
    "To use port 998, close the program that holds it or give QVS the right to use it.";

// Device properties: the information text of each command and the results.
inline constexpr const char* kGettingNetwork = "Getting Kavro Network Parameters...";
inline constexpr const char* kGettingLog = "Getting Log Configuration...";
inline constexpr const char* kGettingUserData = "Getting User Data from Device...";
inline constexpr const char* kGettingDateTime = "Getting current Date and Time from Device...";
inline constexpr const char* kSettingNetwork = "Setting Device Network Configuration...";
inline constexpr const char* kResettingDevice = "Resetting Device...";
inline constexpr const char* kSettingUser = "Setting Standard User Data...";
inline constexpr const char* kSettingAdmin = "Setting Administrator Data...";
inline constexpr const char* kSettingDateTime = "Setting Date and Time...";
inline constexpr const char* kSettingLog = "Setting Log Configuration...";
inline constexpr const char* kNewPasswordsDoNotMatch = "Passwords do not match.";
inline constexpr const char* kEmptyUsername = "An empty Username will disable Authentication.";
inline constexpr const char* kNotValidPassword = "Not valid Password.";
inline constexpr const char* kUserConfigured = "User Data successfully configured.";
inline constexpr const char* kAdminConfigured = "Administrator Data successfully configured.";
inline constexpr const char* kDateTimeConfigured = "Date and Time successfully configured.";
inline constexpr const char* kLogRangeError = "Error";
inline constexpr const char* kLogConfigured = "Log Configuration sent.";
inline constexpr const char* kNoLogging = "No Logging capabilities in Device.";

// What a gateway tells of itself, as every window that shows it labels it.
inline constexpr const char* kGroupDeviceInformation = "Device Information";
inline constexpr const char* kLabelDevice = "Device";
inline constexpr const char* kLabelHost = "Host";
inline constexpr const char* kLabelHostName = "Host name";
inline constexpr const char* kLabelMac = "MAC";
inline constexpr const char* kLabelFirmware = "Firmware";
inline constexpr const char* kLabelFirmwareVersion = "Firmware Version";
inline constexpr const char* kLabelIpAddress = "IP Address";
inline constexpr const char* kLabelNetmask = "Netmask";
inline constexpr const char* kLabelGateway = "Gateway";

// Device list headers; the last three columns are not shown.
inline constexpr const char* kDeviceListHeaders[12] = {
    kLabelDevice, kLabelHost, kLabelMac, "Version", "DHCP", kLabelIpAddress, kLabelNetmask, kLabelGateway,
    "Remote IP/Host", "", "", ""};
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";

}  // namespace qvs::protocol_texts
