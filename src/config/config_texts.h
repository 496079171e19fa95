/*
 * Holds the user-visible texts of the configuration documents as printf-style templates. They are
 * grouped by where they appear: reading warnings, serial and SMTP field names with their default
 * texts, captions, recipients, validation, sending, CSV import, IP address entry and comparison.
 * Callers fill the %s and %d placeholders in the order listed. The serial names and defaults are
 * passed, paired, to the kvr reader, which puts them into its warnings.
 */
#pragma once

#include "base_texts.h"

// Texts of the tag-configuration documents that reach the user, exactly as shown.
namespace qvs::config_texts {

using base_texts::kCannotCreateFile;
// Takes one %s, inside the quotes.
inline constexpr const char* kFileNotRecognized = "The File \"%s\" is not recognized as a valid file";

// Reading a kvr file.
inline constexpr const char* kParameterNotValid =
    "The paramenter \"%s\" has not a valid value (%s).\r\n Value \"%s\" is taken as Default.";
// Takes two %s: the parameter's display name, then the default text. kParameterNotValid above
// takes three, with the value read between those two.
inline constexpr const char* kParameterTooLarge =
    "The paramenter \"%s\" is too large.\r\n Value \"%s\" is taken as Default.";

// Serial settings as the reading warnings name them.
inline constexpr const char* kSerialComType = "Serial COM Type";
// These names reach the reading warnings through KvrReader, for example kBaudRate in the warning
// for a baud rate that is not in the list.
inline constexpr const char* kBaudRate = "Baud Rate";
inline constexpr const char* kParity = "Parity";
inline constexpr const char* kFormat = "Format";
inline constexpr const char* kScanTime = "Scan Time";
inline constexpr const char* kMessageTimeout = "Message Timeout";
inline constexpr const char* kPacketTimeout = "Packet Timeout";
inline constexpr const char* kDataBits = "Data Bits";
inline constexpr const char* kErrorDetection = "Error Detection";
// These are display texts only. Each must agree with the integer default read next to it in
// SetCOMFromFile, for example 9600 with "9600 bps", 100 with "100 ms" and 4 with "4 bytes".
inline constexpr const char* kDefaultComType = "RS-232";
inline constexpr const char* kDefaultBaudRate = "9600 bps";
inline constexpr const char* kDefaultParity = "None";
inline constexpr const char* kDefaultFormat = "RTU";
inline constexpr const char* kDefaultScanTime = "100 ms";
inline constexpr const char* kDefaultMessageTimeout = "1000 ms";
inline constexpr const char* kDefaultPacketTimeout = "4 bytes";
// Agrees with the DATABITS default of 8.
inline constexpr const char* kDefaultDataBits = "8";
inline constexpr const char* kDefaultErrorDetection = "CRC";
// These agree with the SMTP integer defaults: TIMEOUT 20, RETRIES 5 and RETRYINT 10.
inline constexpr const char* kDefaultTimeout = "20 sec";
inline constexpr const char* kDefaultRetries = "5 times";
inline constexpr const char* kDefaultRetryInterval = "10 sec";

// Document captions and labels.
inline constexpr const char* kModbusCaption = "Kavro Modbus Configuration - ";
// Each caption ends in " - ", so text can be appended directly.
inline constexpr const char* kHostlinkCaption = "Kavro Hostlink Configuration - ";
inline constexpr const char* kDF1Caption = "Kavro DF1 Configuration - ";
// Takes one %d.
inline constexpr const char* kMilliseconds = "%d ms";

// Pages.
inline constexpr const char* kPageSerialPort = "Serial Port";
// Page names, used as labels.
inline constexpr const char* kPageEMails = "E-Mails";
inline constexpr const char* kPageTags = "Tags";

// Recipients.
inline constexpr const char* kTooManyRecipients = "Can´t add more than 5 E-Mail Addresses.";
// Takes one %s, inside the quotes.
inline constexpr const char* kConfirmDeleteRecipient =
    "Are you sure you want to delete the \"%s\" E-Mail Address?";
// Also used, through an alias, as the DF1 invalid-address message.
inline constexpr const char* kEmailDialogInvalid = "The E-mail Address is not valid.";
// A file may hold six recipients; a gateway takes five. Sending refuses the sixth instead of
// dropping it.
inline constexpr const char* kSixthRecipient =
    "Kavro takes at most 5 E-Mail Addresses. Delete \"%s\" or another address before sending "
    "this configuration.";

// Validation.
inline constexpr const char* kInvalidPacketTimeout = "Invalid Packet Timeout.";
// Validation messages shared by all flavours; kPasswordsDoNotMatch compares the password with its
// confirmation.
inline constexpr const char* kInvalidSmtpServer = "Invalid SMTP Server.";
inline constexpr const char* kInvalidSmtpUsername = "Invalid SMTP Username";
inline constexpr const char* kPasswordsDoNotMatch = "Passwords do not match";
inline constexpr const char* kInvalidTimeBetweenRetries = "Invalid time between retries.";

// Display names of the SMTP numbers in the reading warnings, per flavour.
inline constexpr const char* kModbusTimeoutName = "E-mail delivery Timeout";
// Each flavour's rules name one set of these, which SetEMAILFromFile passes as TimeoutName,
// RetriesName and RetryIntervalName.
inline constexpr const char* kModbusRetriesName = "E-mail delivery Retries";
inline constexpr const char* kModbusRetryIntervalName = "Retry every";
inline constexpr const char* kHostlinkTimeoutName = "E-Mail Sending Timeout";
inline constexpr const char* kHostlinkRetriesName = "E-Mail Sending Retries";
inline constexpr const char* kHostlinkRetryIntervalName = "Time between E-Mail sending retries";
inline constexpr const char* kDF1TimeoutName = "E-mail delivery timeout";
inline constexpr const char* kDF1RetriesName = "E-mail delivery retries";
// This is an alias, so changing the Modbus text also changes the DF1 one.
inline constexpr const char* kDF1RetryIntervalName = kModbusRetryIntervalName;

// Validation messages that differ per flavour.
inline constexpr const char* kModbusInvalidTimeout = "Invalid E-Mail Delivery Timeout.";
// Validation messages chosen per flavour.
inline constexpr const char* kModbusInvalidRetries = "Invalid E-Mail Delivery Retries.";
inline constexpr const char* kModbusInvalidAddress = "Invalid E-mail Address.";
inline constexpr const char* kHostlinkInvalidTimeout = "Invalid Delivery Timeout.";
inline constexpr const char* kHostlinkInvalidRetries = "Invalid Delivery Retries.";
inline constexpr const char* kHostlinkInvalidAddress = "Invalid E-mail address.";
inline constexpr const char* kDF1InvalidServer = "The SMTP Server is not valid.";
inline constexpr const char* kDF1InvalidTimeout = "The E-Mail Sending Timeout is not valid.";
inline constexpr const char* kDF1InvalidRetries = "The E-Mail Sending Retries is not valid.";
inline constexpr const char* kDF1InvalidRetryInterval = "The time between retries is not valid.";
// This is an alias of the recipient dialog's message.
inline constexpr const char* kDF1InvalidAddress = kEmailDialogInvalid;

// The feature a gateway's firmware lacks, named by the unsupported-feature notice.
inline constexpr const char* kFeatureRelayNotAuthenticated = "SMTP relay not authenticated";
// The notice before that name, when the connected gateway lacks a feature of the configuration.
inline constexpr const char* kNoFeature =
    "The Kavro connected to QVS could not support one feature provided by this application, though it will "
    "configured appropriately. The non-supported feature is the following ";
// Sending: a configuration of another flavour than the gateway's is refused; the overwrite is confirmed.
inline constexpr const char* kFlavourMismatch =
    "The Configuration file you're trying to send do not correspond\r\nto the Model of the Connected Kavro.";
// Each "\r\n" breaks the text into two lines.
inline constexpr const char* kSendQuestion =
    "Sending this configuration to Kavro will overwrite current Device Configuration.\r\n"
    "Are you sure to Send this configuration to Connected Kavro?";

// Tag lists as CSV.
inline constexpr const char* kCsvLine = "Line %d: %s";
// kCsvLine above takes a %d line number and a %s, which is one of the CSV messages that follow.
inline constexpr const char* kCsvNoHeader = "The file has no header row.";
inline constexpr const char* kCsvUnknownColumn = "Unknown column \"%s\".";
inline constexpr const char* kCsvDoubleColumn = "The column \"%s\" appears twice.";
inline constexpr const char* kCsvMissingColumn = "The column \"%s\" is missing.";
// Takes two %d: the row's field count first, then the header's.
inline constexpr const char* kCsvFieldCount = "The row has %d fields; the header has %d.";
inline constexpr const char* kCsvUnclosedQuote = "A quoted field is not closed.";
inline constexpr const char* kCsvTextAfterQuote = "Text follows a closing quote.";

}  // namespace qvs::config_texts

// The IP-address entry control and the network data of a device.
namespace qvs::config_texts {

// Takes one %s, inside the brackets.
inline constexpr const char* kIPAddressPieces = "IPAddress must include 4 pieces of length 1..3. IPAddressString[%s]";
inline constexpr const char* kIPAddressLeadingZero = "Leading zero not allowed. IPAddressString[%s]";
// Takes two %s: the reason first, which is kIPAddressIllegalSymbolsReason below, then the text
// inside the brackets.
inline constexpr const char* kIPAddressIllegalSymbols = "%s. IPAddressString[%s]";
inline constexpr const char* kIPAddressIllegalSymbolsReason = "IP Address contains illegal symbols";
// Two blanks before the bracket word, as the control has always written it.
inline constexpr const char* kIPAddressRange = "Triplets must be of range 0..255  IPAddressString[%s]";

inline constexpr const char* kNotValidIPAddress = "Not valid IP Address.";
inline constexpr const char* kNotValidGatewayAddress = "Not valid Gateway Address.";
inline constexpr const char* kNotValidDnsAddress = "Not valid DNS Server Address.";

// Comparing two configurations.
inline constexpr const char* kConfigurationsEqual = "The configurations are equal.";
// Takes three %d for changed, added and removed tags, then two %s, each filled with kPartEqual or
// kPartDiffers.
inline constexpr const char* kComparisonSummary = "%d tags changed, %d added, %d removed; serial port %s; e-mail %s";
// Differs from kComparisonSummary only in the singular "tag".
inline constexpr const char* kComparisonSummaryOneTag = "%d tag changed, %d added, %d removed; serial port %s; e-mail %s";
inline constexpr const char* kPartEqual = "equal";
inline constexpr const char* kPartDiffers = "differs";

}  // namespace qvs::config_texts
