#pragma once

// Faults for the tests of saves: a child process killed part way through a save, and a save
// onto a small full disk. The save runs in a forked child, so a kill or a mount touches only it;
// the test then looks at what the child left on disk.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace qvs::test {

// The wait status of a child that ran `body` and exited with its result. Only the child runs
// `body`; a test's expectations inside it have no effect, so `body` reports by its result.
inline int RunInChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

inline bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// A writer for IniStore::SaveWith and the document writers: it writes through ::write until
// `killAfter` bytes of the file are written or the whole file is (the save hands the writer all
// that is left each time), then kills its own process, as a crash or a kill -9 would in the
// middle of the save. A killAfter beyond the file's size kills after the whole file is written,
// before it replaces the old one.
inline std::function<long(int, const char*, std::size_t)> KillingWriter(std::size_t killAfter)
{
    auto written = std::make_shared<std::size_t>(0);
    return [written, killAfter](int fd, const char* data, std::size_t size) -> long {
        if (*written >= killAfter) ::kill(::getpid(), SIGKILL);
        const std::size_t part = std::min(size, killAfter - *written);
        const long n = static_cast<long>(::write(fd, data, part));
        if (n > 0) *written += static_cast<std::size_t>(n);
        if (*written >= killAfter || n == static_cast<long>(size)) ::kill(::getpid(), SIGKILL);
        return n;
    };
}

// Result of RunOnSmallDisk when this process may not mount (not root, no mount namespace).
inline constexpr int kNoMountRights = 77;

// Runs `body` in a child with a tmpfs of `bytes` mounted on `folder`, in a mount namespace of
// its own (nothing outside the child sees the mount). The child's exit code is `body`'s result,
// or kNoMountRights.
inline int RunOnSmallDisk(const std::string& folder, std::size_t bytes, const std::function<int()>& body)
{
    return RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0) return kNoMountRights;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoMountRights;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return kNoMountRights;
        return body();
    });
}

// Runs `body` in a child that sees `folder` read-only (a read-only bind mount in a mount
// namespace of its own); the child's exit code is `body`'s result, or kNoMountRights.
inline int RunOnReadOnlyFolder(const std::string& folder, const std::function<int()>& body)
{
    return RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0) return kNoMountRights;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoMountRights;
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return kNoMountRights;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return kNoMountRights;
        return body();
    });
}

// Fills the file system holding `folder` with one file until no byte more fits.
inline bool FillDisk(const std::string& folder)
{
    const std::string path = folder + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    bool full = false;
    for (int i = 0; i < 1 << 20 && !full; ++i) {
        if (::write(fd, block.data(), block.size()) < 0) full = errno == ENOSPC;
    }
    while (!full) full = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

}  // namespace qvs::test
