#pragma once

// Texts of this library and the texts that several libraries above it show alike: a file that
// cannot be written, the first and last status line of a long sequence, and the captions of the
// dialogs that follow one. A library above names these, it never writes them again.
namespace qvs::base_texts {

// A file that cannot be written, as the platform words it.
inline constexpr const char* kCannotCreateFile = "Cannot create file %s";

// The first and the last status line of a transfer.
inline constexpr const char* kInitializing = "Initializing...";
inline constexpr const char* kTransferCompleted = "TRANSFER COMPLETED!";

// Captions of the dialogs that follow a sequence or ask for a value.
inline constexpr const char* kProgress = "Progress";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kClose = "Close";

}  // namespace qvs::base_texts
