/*
 * Messages of the configuration history shown to the user. Each %n is a QString::arg placeholder,
 * so a text needs as many arguments as it has numbers; kIndexUpdated, for example, takes three.
 */
#pragma once

// The texts of the configuration history. "%1", "%2"... are filled in with QString::arg.
namespace qvs::history::texts {

// Says the transfer went on anyway, in line with THistoryStore::Keep never throwing and only
// giving a warning.
inline constexpr const char* kNotKept =
    "The configuration could not be kept in the history (%1): %2. The transfer itself is not affected.";
inline constexpr const char* kCannotCreateFolder = "cannot create the folder %1";
inline constexpr const char* kCannotLock = "the history of %1 is locked by another program";
inline constexpr const char* kCannotWrite = "cannot write %1";
// The notice for an index that could not be read at all, as opposed to kIndexUpdated, which is for
// an index that disagrees with the files.
inline constexpr const char* kIndexRebuilt =
    "The history index of %1 was damaged and has been rebuilt from the %2 files present.";
inline constexpr const char* kIndexUpdated =
    "The history index of %1 did not match its folder and has been brought up to date "
    "(%2 files added, %3 entries without a file removed).";
inline constexpr const char* kEntryUnreadable = "The history entry %1 cannot be read.";
// Goes with Read, which checks the file's bytes against the SHA-256 kept in the index.
inline constexpr const char* kEntryChanged =
    "The history entry %1 has changed since it was kept (its SHA-256 differs from the index).";

}  // namespace qvs::history::texts
