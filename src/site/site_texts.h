/*
 * Holds the strings of the package document that reach the user: captions, refusals when adding,
 * site-information labels, file errors and the reasons a package is damaged. Placeholders are
 * filled through FormatText by their users, such as site_rules.cpp. Each damage reason is inserted
 * into a template that supplies the closing period itself.
 */
#pragma once

#include "base_texts.h"

// Texts of the web-site package and its document that reach the user, exactly as shown.
namespace qvs::site_texts {

inline constexpr const char* kSiteCaption = "Kavro Web Site - ";
// The extension is given without a leading dot.
inline constexpr const char* kSiteExtension = "kwp";

// Adding files.
inline constexpr const char* kSelectFilesToAdd = "Select Files to Add";
// The "shorter than 17 characters" wording follows kMaxSiteNameLength of 16, so the two must
// change together.
inline constexpr const char* kNameTooLarge =
    "The Name of the File \"%s\" is to Large for Kavro Web Server.\r\n"
    "The filename must be shorter than 17 characters including its extension,\r\n\r\nNo files have been Added.";
// This text is also shown for a name picked twice in one selection, not only for a name already in
// the package.
inline constexpr const char* kFileAlreadyInSite =
    "The File \"%s\" already exists in the Kavro Web Site.\r\n\r\nNo files have been Added.";
// The 30 bytes in the note is kSiteFileOverhead. The number filled in is the free space at the
// moment of the check.
inline constexpr const char* kNoRoomInSite =
    "There is no room enough in Kavro Web Site file for the File(s) you selected.\r\n"
    "The total size of the selected File(s) must be less than %d bytes at this moment.\r\n\r\n"
    "No files have been Added.\r\n\r\nNote: Each file needs 30 bytes plus the file size in Kavro Web Site.";

// Extracting, viewing, removing, sending.
inline constexpr const char* kFileViewerCaption = "File Viewer - %s";
inline constexpr const char* kRemoveFileQuestion = "Are you sure to Remove the File \"%s\" from Kavro Web Site?";
// Shown before a send, because a send replaces the site held by the gateway.
inline constexpr const char* kSendSiteQuestion =
    "Sending this Web Site to Kavro will overwrite current Device Web Site.\r\n"
    "Are you sure to Send this Web Site to Connected Kavro?";

// Site information.
inline constexpr const char* kMaximumSiteSize = "Maximum Site Size";
// These labels are paired with the values of TSiteInformation in the "Site Information" group.
inline constexpr const char* kRequiredSize = "Required Size";
inline constexpr const char* kBytesLeft = "Bytes Left";
inline constexpr const char* kTotalFiles = "Total files in Site";
// Both suffixes carry their own leading space, because they are appended straight after a number:
// "1 file(s)".
inline constexpr const char* kBytesSuffix = " bytes";
inline constexpr const char* kFilesSuffix = " file(s)";

// File errors, as the platform words them.
inline constexpr const char* kCannotOpenFile = "Cannot open file \"%s\". %s";
// Write errors reuse the shared base text rather than a wording of their own.
inline constexpr const char* kCannotWriteFile = base_texts::kCannotCreateFile;
inline constexpr const char* kFileTooLarge = "File too large";
// This is the detail given when a picked file cannot be read for any reason other than its size.
inline constexpr const char* kNotRegularFile = "Not a regular file";

// A package whose bytes do not follow the layout. The reason is one of those below.
inline constexpr const char* kSiteDamaged = "The Kavro Web Site \"%s\" is damaged: %s.";
// The damage reasons below end without a period, because each of these templates adds one after
// the inserted reason.
inline constexpr const char* kReceivedSiteDamaged = "The Web Site received from Kavro is damaged: %s.";
inline constexpr const char* kSiteDamagedNoChange = "The Kavro Web Site is damaged and cannot be changed: %s.";
// The site information's note on a damaged package that is held (a get keeps what it received).
inline constexpr const char* kSiteOddNote =
    "This Web Site does not follow the Kavro Web Site layout: %s. It is kept byte for byte and cannot be changed.";
inline constexpr const char* kDamageShort = "it holds %d bytes, fewer than its 8-byte header";
inline constexpr const char* kDamageVersion = "its format version is %d, not 1";
inline constexpr const char* kDamageNegativeCount = "its file count %d is negative";
inline constexpr const char* kDamageEmptyWithData = "it lists no file but %d bytes follow its header";
// The first number is the TotalSize from the header, and the second is the actual byte count.
inline constexpr const char* kDamageTotalSize = "its header gives a length of %d bytes but it holds %d";
// The numbers are the file count from the header and the package length.
inline constexpr const char* kDamageEntriesPastEnd = "the %d entries of its file list do not fit in its %d bytes";
inline constexpr const char* kDamageNameUnterminated = "the name of file %d has no terminating zero byte";
inline constexpr const char* kDamageNameEmpty = "file %d has no name";
// Names the file by its text name and the size its entry claims.
inline constexpr const char* kDamageDataPastEnd = "the data of \"%s\" (%d bytes) runs past the end of the package";
inline constexpr const char* kDamageTrailingBytes = "%d bytes follow the data of its last file";

// Limits the layout sets on an added file.
inline constexpr const char* kNameNotSingleByte =
    "The Name of the File \"%s\" holds the character \"%s\", which Kavro Web Server cannot store.\r\n"
    "File names may hold only single-byte (Latin-1) characters,\r\n\r\nNo files have been Added.";
// These three are AddData's reasons for refusing what the layout cannot hold.
inline constexpr const char* kNameDoesNotFit = "the name \"%s\" does not fit in a file entry";
// The number matches kMaxFiles, the largest value of the signed 16-bit count.
inline constexpr const char* kTooManyFiles = "a package holds at most 32767 files";
// The limit follows from TotalSize being a 32-bit field.
inline constexpr const char* kPackageTooLarge = "the package would exceed 4 GiB";

}  // namespace qvs::site_texts
