#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qvs {

enum class FileReadStatus {
    Ok,
    Missing,      // no file of that name
    NotReadable,  // a folder, no rights, a read error
    TooLarge,     // larger than the caller's limit; nothing was read
};

struct FileReadResult {
    FileReadStatus Status = FileReadStatus::Ok;
    std::string Bytes;  // the whole content when Ok
};

// Reads a whole regular file, refusing one larger than `maxSize` before reading it.
FileReadResult ReadFileBytes(const std::string& path, std::uintmax_t maxSize);

// Who may read a file that a save creates.
enum class FileAccess {
    Default,    // the usual rights (0666 less the umask); an existing file keeps its own rights
    OwnerOnly,  // read and write for the owner only (0600), also when the file existed before
};

// Writes `size` bytes from `data` to the open descriptor `fd`; returns the number written or
// -1. Lets tests make a save fail part way through; production uses ::write.
using FileWriteFunction = std::function<long(int fd, const char* data, std::size_t size)>;

// When the rename of a save reaches the disk with its folder.
enum class FolderSync {
    Now,       // before the save returns
    ByCaller,  // the caller saves or removes more files in the folder, then calls SyncFolder once
};

// Replaces the file at `path` with `bytes` so that a failure at any point leaves the old file as
// it was: the bytes go to a new temporary file in the same folder, are flushed to the disk, and
// the temporary file is then renamed over the target (a symbolic link keeps pointing at the
// renamed file). Returns false, with the temporary file removed, when anything fails; a target
// that exists but is no regular file is refused. Temporary files of earlier saves of the same
// file whose process died before the rename are removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         FileAccess access = FileAccess::Default, const FileWriteFunction& write = {},
                         FolderSync folderSync = FolderSync::Now);

// Flushes a folder's own entries (the names that renames and removals changed) to the disk.
// Returns false when the folder cannot be opened or synced.
bool SyncFolder(const std::string& folder);

}  // namespace qvs
