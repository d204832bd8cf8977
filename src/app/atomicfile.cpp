#include "app/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace brimlow {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw EFileError("Cannot write \"" + path + "\": " + std::strerror(error));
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
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view content) {
    std::string target = WriteTarget(path);
    std::string temp = target + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(path, errno);
    }
    try {
        WriteAllOrFail(fd, content, path);
        if (::fsync(fd) != 0) {
            Fail(path, errno);
        }
        int closed = ::close(fd);
        fd = -1;
        if (closed != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
            Fail(path, errno);
        }
    } catch (...) {
        if (fd >= 0) {
            ::close(fd);
        }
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
