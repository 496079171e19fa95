#pragma once

#include "base_texts.h"

#include "config_texts.h"
#include "protocol_texts.h"
#include "tag_editor_texts.h"

// Every text the windows show, in one table.
namespace qvs::app::texts {

// Application
inline constexpr const char* kApplicationTitle = "Kavro Configuration Manager";
inline constexpr const char* kVersionText = "Version " QVS_VERSION;
inline constexpr const char* kTitlePattern = "QVS - [%s] - %s";
inline constexpr const char* kNotConnected = "Not Connected";
inline constexpr const char* kConnectedTo = "Connected To: ";
inline constexpr const char* kSupportEmail = "support@kavro.example.com";
inline constexpr const char* kMakerWeb = "https://www.kavro.example.com/qvs";

// Menus
inline constexpr const char* kMenuFile = "&File";
inline constexpr const char* kMenuEdit = "&Edit";
inline constexpr const char* kMenuDevices = "&Devices";
inline constexpr const char* kMenuConfiguration = "&Configuration";
inline constexpr const char* kMenuWebSite = "Web &Site";
inline constexpr const char* kMenuTools = "&Tools";
inline constexpr const char* kMenuWindow = "&Window";

// Device-dependent captions and hints
inline constexpr const char* kPropertiesCaption = "&Properties...";
inline constexpr const char* kPropertiesHint = "Edit Device Properties";
inline constexpr const char* kPropertiesOfCaption = "&Properties of %s/%s...";
inline constexpr const char* kPropertiesOfHint = "Edit Properties of %s/%s";
inline constexpr const char* kConnectCaption = "Co&nnect...";
inline constexpr const char* kConnectHint = "Connect to Kavro";
inline constexpr const char* kDisconnectCaption = "Disco&nnect from %s/%s";
inline constexpr const char* kDisconnectHint = "Disconnect from %s/%s";

// Documents
inline constexpr const char* kSaveChanged = "File \"%s\" has Changed. Save this file?";
inline constexpr const char* kNotRecognized = qvs::config_texts::kFileNotRecognized;
inline constexpr const char* kOpenFilter =
    "Kavro Configuration File (*.kvr);;Kavro Web Site (*.kwp);;Kavro Watch List (*.kwl)";
using qvs::config_texts::kFlavourMismatch;
using qvs::config_texts::kTooManyTags;
using qvs::config_texts::kConfirmDeleteTag;
inline constexpr const char* kNoname = "noname";
// The change a get from the gateway makes to a document, as undo and redo name it.
inline constexpr const char* kGetFromKavro = "Get From Kavro";
// The detail line of a send's confirmation: model, host name, MAC, address.
inline constexpr const char* kSendTarget = "To %1, host name %2, MAC %3, at %4";

// New File dialog
inline constexpr const char* kNewFileCaption = "New File";
inline constexpr const char* kKindModbus = "Kavro Modbus Configuration";
inline constexpr const char* kKindHostlink = "Kavro Hostlink Configuration";
inline constexpr const char* kKindDF1 = "Kavro DF1 Configuration";
inline constexpr const char* kKindSite = "Kavro Web Site";

// Exchange and discovery
inline constexpr const char* kInformationCaption = "Information";
using qvs::protocol_texts::kNoResponse;
using qvs::protocol_texts::kNotValidResponse;
using qvs::protocol_texts::kGettingData;
inline constexpr const char* kAnsweredSoFar = "Gateways answered so far: %1";
inline constexpr const char* kSettingData = qvs::protocol_texts::kSettingDeviceData;

// Device list
using qvs::protocol_texts::kNo;
using qvs::protocol_texts::kYes;

// Connecting
inline constexpr const char* kConnecting = "Connecting...";
using qvs::protocol_texts::kUnableToConnect;
using qvs::protocol_texts::kWrongPassword;
inline constexpr const char* kConnected = "Succesfully Connected to %s.";
inline constexpr const char* kNotManageable =
    "This version of QVS only applies to manageable Kavro (SNMP capable devices). Please contact Norvik, ";
inline constexpr const char* kTooNew = "This version of QVS is too new to configure your Kavro. Please contact Norvik, ";
inline constexpr const char* kTooOld =
    "This version of QVS is too old to configure your Kavro. Close this application and install an updated version from ";
inline constexpr const char* kDeviceVersion = "Device version: ";

// Password dialog
inline constexpr const char* kPasswordCaption = "Device Current Password";
inline constexpr const char* kPassword = "Password";
inline constexpr const char* kPasswordGroup = kPassword;
inline constexpr const char* kPasswordText =
    "Device password required for this operation to be performed. Please enter current Administrator Password.";
inline constexpr const char* kPasswordLabel = kPassword;
inline constexpr const char* kRememberPassword = "Remember until QVS closes";
using base_texts::kOk;
using base_texts::kCancel;
using base_texts::kClose;

// Version and feature dialogs
inline constexpr const char* kVersionCaption = "Non-compatible version";
inline constexpr const char* kNoFeatureCaption = "Unsupported feature";
inline constexpr const char* kNoFeatureText = qvs::config_texts::kNoFeature;
using qvs::config_texts::kFeatureRelayNotAuthenticated;  // the core names the feature a send drops

// Remote search
inline constexpr const char* kRemoteCaption = "Search Remote Device";
inline constexpr const char* kRemoteGroup = "Remote Device";
inline constexpr const char* kRemoteText =
    "Enter the Host or IP Address of the Remote Device. QVS will search for this Device.";
inline constexpr const char* kRemoteLabel = "Host or IP Address";
inline constexpr const char* kRemoteEmpty = "You must provide Host or an IP Address.";
inline constexpr const char* kSearchingRemote = "Searching Remote Device...";

// Options dialog
inline constexpr const char* kOptionsCaption = "Kavro Configuration Manager Options";
inline constexpr const char* kHTTPProxy = "HTTP Proxy";
inline constexpr const char* kFTPProxy = "FTP Proxy";
inline constexpr const char* kUseProxy = "Use Proxy Server for Remote Devices";
inline constexpr const char* kProxyServer = "Proxy Server";
inline constexpr const char* kPort = "Port";
inline constexpr const char* kUseBasicAuth = "Use Basic Authentication";
inline constexpr const char* kUsername = "Username";
inline constexpr const char* kMethod1 = "Send USER user@hostname";
inline constexpr const char* kMethod2 = "Send SITE (logon)";
inline constexpr const char* kMethod3 = "Send OPEN";
inline constexpr const char* kMethod4 = "USER user@firewalluser@hostname / PASS pass@firewallpass";
inline constexpr const char* kFirewallLogon = "Firewall Logon";
inline constexpr const char* kBadHTTPServer = "Not valid Proxy Server for HTTP.";
inline constexpr const char* kBadHTTPPort = "Not valid Proxy Port Number for HTTP.";
inline constexpr const char* kBadHTTPAuth = "Must provide a User and Password for HTTP Proxy authentication.";
inline constexpr const char* kBadFTPServer = "Not valid Proxy Server for FTP.";
inline constexpr const char* kBadFTPPort = "Not valid Proxy Port Number for FTP.";
inline constexpr const char* kBadFTPMethod = "Must Select a Firewall Type.";
inline constexpr const char* kBadFTPAuth = "Must provide a User and Password for FTP Proxy authentication.";
inline constexpr const char* kBadFTPLineBreak =
    "The Username and Password for FTP Proxy cannot hold a line break or a NUL character.";

// About box
inline constexpr const char* kAboutCaption = "About QVS";
inline constexpr const char* kAboutName = "Kavro Configuration Manager (QVS)";
inline constexpr const char* kBuildLine = "Build %1 (commit %2, %3)";

// Device Properties
inline constexpr const char* kPropertiesDialogCaption = "Device Properties";
inline constexpr const char* kPageNetwork = "Network";
inline constexpr const char* kPageUsers = "Users && Passwords";
inline constexpr const char* kPageDateTime = "Date && Time";
inline constexpr const char* kPageLog = "Log";
using protocol_texts::kLabelDevice;
inline constexpr const char* kLabelMAC = protocol_texts::kLabelMac;
inline constexpr const char* kLabelFirmware = protocol_texts::kLabelFirmwareVersion;
inline constexpr const char* kLabelHostname = protocol_texts::kLabelHostName;
inline constexpr const char* kEnableDHCP = "Enable DHCP";
inline constexpr const char* kLabelIP = "IP";
using protocol_texts::kLabelNetmask;
using protocol_texts::kLabelGateway;
inline constexpr const char* kLabelFstDns = "Preferred DNS Server";
inline constexpr const char* kLabelSndDns = "Alternative DNS Server";
inline constexpr const char* kGroupStandardUser = "Standard User";
inline constexpr const char* kGroupAdministrator = "Administrator";
inline constexpr const char* kStandardUserText =
    "The standard user is the only user that has access to the Kavro's Web Site. You can change the standard "
    "Username and its Password.";
inline constexpr const char* kAdministratorText =
    "Be sure not to forget the admin password, or you will have to change it locally using the Serial Command "
    "Console.";
inline constexpr const char* kLabelUsername = kUsername;
inline constexpr const char* kLabelNewPassword = "New Password";
inline constexpr const char* kLabelRetypePassword = "Retype Password";
inline constexpr const char* kSetUser = "Set &User";
inline constexpr const char* kLabelAdminPassword = "New Password for \"admin\"";
inline constexpr const char* kLabelAdminRetype = "Retype Password for \"admin\"";
inline constexpr const char* kSetAdministrator = "Set &Administrator";
inline constexpr const char* kDateTimeText =
    "The Date and Time feature permits Kavro to send the Alarm E-Mails with the correct values within the "
    "Message Body.";
inline constexpr const char* kLabelKavroDate = "Current Kavro Date";
inline constexpr const char* kLabelKavroTime = "Current Kavro Time";
inline constexpr const char* kSetDateTime = "Set &Date and Time";
inline constexpr const char* kNow = "Now";
inline constexpr const char* kLogEnabled = "Enabled";
inline constexpr const char* kLabelLogInterval = "Log Interval [seconds] (10..3600)";
inline constexpr const char* kLabelLogCount = "Tags logged (from first tag) (0..16)";
inline constexpr const char* kSetLogData = "Set Log Data";

}  // namespace qvs::app::texts
