#include "base/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/markedtext.h"
#include "base/ownedfd.h"

namespace brimlow {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw EFileError(FillText(TrNoop("Cannot write \"%1\": %2"), {path, std::strerror(error)}));
}

// Where the bytes must go: the target of a symbolic link rather than the link, so
// that a linked settings file stays linked.
std::string WriteTarget(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return path;
    }
    std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

void WriteAllOrFail(int fd, std::string_view content, const std::string& path) {
    if (!WriteAll(fd, content)) {
        Fail(path, errno);
    }
}

// Makes the rename itself durable; a folder that cannot be synced is no reason
// to report a failure, the data is already in place.
void SyncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    TOwnedFd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Fd >= 0) {
        ::fsync(fd.Fd);
    }
}

// Reads `fd` to its end into `text`; false with errno set when a read fails.
bool ReadAll(int fd, std::string& text) {
    char buffer[65536];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        if (got < 0 && errno != EINTR) {
            return false;
        }
        text.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
}

TFileRead Unread(std::string reason) {
    TFileRead read;
    read.Reason = std::move(reason);
    return read;
}

}  // namespace

TFileRead ReadWholeFile(const std::string& path, std::size_t maxMebibytes) {
    // Non-blocking, so that a pipe at the path cannot hold the open up.
    TOwnedFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Fd < 0) {
        TFileRead read = Unread(std::strerror(errno));
        read.Missing = errno == ENOENT;
        return read;
    }
    struct stat info {};
    if (::fstat(file.Fd, &info) != 0) {
        return Unread(std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return Unread("it is a folder");
    }
    if (!S_ISREG(info.st_mode)) {
        return Unread("it is not a regular file");
    }
    if (static_cast<std::size_t>(info.st_size) > maxMebibytes * 1024 * 1024) {
        return Unread("it is larger than " + std::to_string(maxMebibytes) + " MiB");
    }
    TFileRead read;
    read.Text.emplace();
    read.Text->reserve(static_cast<std::size_t>(info.st_size));
    if (!ReadAll(file.Fd, *read.Text)) {
        return Unread(std::strerror(errno));
    }
    return read;
}

void WriteFileAtomically(const std::string& path, std::string_view content, unsigned mode) {
    std::string target = WriteTarget(path);
    std::string temp = target + ".XXXXXX";
    TOwnedFd file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.Fd < 0) {
        Fail(path, errno);
    }
    try {
        WriteAllOrFail(file.Fd, content, path);
        if ((mode != 0600 && ::fchmod(file.Fd, mode_t(mode)) != 0) || ::fsync(file.Fd) != 0) {
            Fail(path, errno);
        }
        if (file.Close() != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
            Fail(path, errno);
        }
    } catch (...) {
        file.Close();
        ::unlink(temp.c_str());
        throw;
    }
    SyncFolder(target);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace brimlow
