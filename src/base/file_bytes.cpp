#include "file_bytes.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qvs {

namespace {

std::atomic<unsigned> s_saveCounter{0};

long WriteToDescriptor(int fd, const char* data, std::size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

// The file a save really replaces: the target of a symbolic link, so that the link survives.
std::string ResolvedTarget(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        auto target = std::filesystem::canonical(path, error);
        if (!error) return target.string();
    }
    return path;
}

// The temporary file of a save: "." + the file's name + ".tmp" + the saving process + "-" + a
// counter.
std::string TemporaryPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".tmp";
}

// Removes the temporary files that saves of `target` left behind when their process died
// (killed, or the machine stopped) before the rename; those of running processes stay.
void RemoveOrphanedTemporaries(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Every save looks through its whole folder: a name is read in place, without copies.
        const std::string& path = entry.path().native();
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        if (!name.starts_with(prefix)) continue;
        const std::string rest(name.substr(prefix.size()));
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos ||
            rest.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

}  // namespace

FileReadResult ReadFileBytes(const std::string& path, std::uintmax_t maxSize)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return {FileReadStatus::Missing, {}};
    if (error || !std::filesystem::is_regular_file(status)) return {FileReadStatus::NotReadable, {}};
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {FileReadStatus::NotReadable, {}};
    if (size > maxSize) return {FileReadStatus::TooLarge, {}};

    std::ifstream file(path, std::ios::binary);
    if (!file) return {FileReadStatus::NotReadable, {}};
    FileReadResult result;
    result.Bytes.resize(static_cast<std::size_t>(size));
    file.read(result.Bytes.data(), static_cast<std::streamsize>(result.Bytes.size()));
    result.Bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (file.bad()) return {FileReadStatus::NotReadable, {}};
    return result;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, FileAccess access,
                         const FileWriteFunction& write, FolderSync folderSync)
{
    if (path.empty()) return false;
    const std::string target = ResolvedTarget(path);
    const std::filesystem::path targetPath(target);

    // A new file gets 0666 or 0600 less the umask (applied by open); an existing one keeps its
    // rights, or becomes 0600 for OwnerOnly.
    const mode_t createMode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    std::optional<mode_t> keptMode;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return false;
        keptMode = access == FileAccess::OwnerOnly ? 0600 : (existing.st_mode & 07777);
    }

    std::filesystem::path folder = targetPath.parent_path();
    if (folder.empty()) folder = ".";
    RemoveOrphanedTemporaries(folder, targetPath);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = (folder / (TemporaryPrefix(targetPath) +
                               std::to_string(::getpid()) + "-" + std::to_string(++s_saveCounter)))
                        .string();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    createMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return false;

    const FileWriteFunction& writeSome = write ? write : FileWriteFunction(WriteToDescriptor);
    bool ok = !keptMode || ::fchmod(fd, *keptMode) == 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const long n = writeSome(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else written += static_cast<std::size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename reaches the disk with the folder's entry; a failure here leaves the new file in
    // place, so it is not reported.
    if (folderSync == FolderSync::Now) SyncFolder(folder.string());
    return true;
}

}  // namespace qvs
