/*
 * Holds qvsctl's messages as printf-style formats whose %s and %d slots the caller fills in the
 * order they appear. Texts shared with the desktop application are taken by name from the config
 * and protocol tables, so both programs show the same wording; the rest belong to qvsctl and are
 * grouped by command.
 */
#pragma once

#include "config_texts.h"
#include "protocol_texts.h"

// Texts of qvsctl. Where the desktop application has a text for the same thing, it comes from the
// core library's table that both use.
namespace qvs::cli::texts {

using qvs::config_texts::kFlavourMismatch;
using qvs::config_texts::kNoFeature;
using qvs::protocol_texts::kUnableToConnect;
using qvs::protocol_texts::kWrongPassword;
// The overwrite prompt is the desktop send question under qvsctl's own name, so changing that text
// changes both.
inline constexpr const char* kOverwriteQuestion = qvs::config_texts::kSendQuestion;

// qvsctl's own.
inline constexpr const char* kNotManageable = "%s: firmware %s is not manageable (-SN); it cannot be configured.";
// Three string slots, filled in the order they appear; kFirmwareTooHigh takes its arguments the
// same way.
inline constexpr const char* kFirmwareTooLow = "%s: firmware %s is below the lowest supported version %s.";
inline constexpr const char* kFirmwareTooHigh = "%s: firmware %s is at or above %s, which this version cannot configure.";
inline constexpr const char* kNeedsYes = "Standard input is not a terminal: add --yes to confirm the overwrite.";
inline constexpr const char* kNotConfirmed = "Nothing was sent.";
inline constexpr const char* kFileExists = "%s already exists; add --force to replace it.";
inline constexpr const char* kStopped = "Stopped before the next step.";
// A string and then an int: the written file's name, then its tag count, passed in that order.
inline constexpr const char* kWritten = "Written %s (%d tags).";
inline constexpr const char* kFieldTooLong = "--%s takes at most %s characters, as the properties dialog does.";
inline constexpr const char* kNotADateTime = "Not a date and time of the form YYYY-MM-DD hh:mm:ss: %s";
inline constexpr const char* kNotValidAsIs = "warning: the configuration read does not pass validation: %s";

// qvsctl history and kvr diff --gateway.
inline constexpr const char* kNoHistoryEntry = "The history of %s has no entry \"%s\" ('qvsctl history %s' lists them).";
// The slots run four strings, one int, then one string, so the tag count must go fourth and be an
// int.
inline constexpr const char* kRestoring = "Restoring %s (%s, %s, %d tags) to %s.";
inline constexpr const char* kHistoryOf = "History of %s in %s";
inline constexpr const char* kNoHistoryEntries = "No entries.";
inline constexpr const char* kGatewayDescribed = "gateway %s (%s, %s)";

// qvsctl site.
inline constexpr const char* kSiteNoSuchFile = "There is no file \"%s\" in %s.";
// All three slots are strings, so the file and byte counts must already be worded as text before
// they are passed.
inline constexpr const char* kSiteWritten = "Written %s: %s, %s.";  // file, "N file(s)", "N bytes"
inline constexpr const char* kSiteWrittenBytes = "Written %s (%d bytes).";
inline constexpr const char* kSiteExtracted = "Extracted \"%s\" to %s (%d bytes).";
inline constexpr const char* kSiteSound = "%s is a sound Kavro Web Site: %s, %s.";

}  // namespace qvs::cli::texts

// qvsctl's tag commands.
namespace qvs::cli::texts {

inline constexpr const char* kNoSuchTag = "The gateway has no tag %s (give its name or its index from 'qvsctl tags').";
inline constexpr const char* kNoReading = "no reading";
inline constexpr const char* kTagWritten = "%s: %s written.";
inline constexpr const char* kAlarmAcknowledged = "%s: alarm acknowledgement sent.";

}  // namespace qvs::cli::texts
