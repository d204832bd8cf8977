/*
 * Moves an entry by copying it and then unlinking the source. CopyEntryAway looks at the entry
 * without following it, gives a link to CopyLink and a regular file to CopyFile, and removes the
 * source once the copy has fully succeeded. Neither copier replaces an existing name. The cause of
 * a failure travels up in errno, so the steps that tidy up have to preserve it.
 */
#include "svn/trashcopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/atomicfile.h"
#include "base/ownedfd.h"

namespace brimlow {

namespace {

bool CopyLink(int fromFd, const std::string& name, const struct stat& info, int toFd,
              const std::string& toName) {
    // One byte more than the size fstatat gave, so a link that has grown is noticed: a 5-byte
    // target gets 6 bytes, and reading all 6 means the text may be cut.
    std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
    ssize_t size = ::readlinkat(fromFd, name.c_str(), target.data(), target.size());
    if (size < 0 || static_cast<std::size_t>(size) >= target.size()) {
        errno = size < 0 ? errno : EAGAIN;  // the link changed while it was read
        return false;
    }
    target[static_cast<std::size_t>(size)] = '\0';
    return ::symlinkat(target.data(), toFd, toName.c_str()) == 0;
}

bool CopyContent(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            return false;
        }
    }
}

// Copies the regular file; the copy may be left half-written on failure.
bool CopyFile(int fromFd, const std::string& name, const struct stat& info, int toFd,
              const std::string& toName) {
    TOwnedFd from(::openat(fromFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (from.Fd < 0) {
        return false;
    }
    TOwnedFd to(
        ::openat(toFd, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.Fd < 0) {
        return false;
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    // The times are set after the last write, which would change them again, and the mode replaces
    // the 0600 of creation. Close is checked as well, since a write error may show up only there.
    return CopyContent(from.Fd, to.Fd) && ::fchmod(to.Fd, info.st_mode & 07777) == 0 &&
           ::futimens(to.Fd, times) == 0 && ::fsync(to.Fd) == 0 && to.Close() == 0;
}

}  // namespace

bool CopyEntryAway(int fromFd, const std::string& name, int toFd, const std::string& toName) {
    struct stat info {};
    if (::fstatat(fromFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    bool copied = S_ISLNK(info.st_mode) ? CopyLink(fromFd, name, info, toFd, toName)
                                        : CopyFile(fromFd, name, info, toFd, toName);
    if (copied && ::unlinkat(fromFd, name.c_str(), 0) == 0) {
        return true;
    }
    int error = errno;
    // With EEXIST the entry at `toName` belongs to something else and must stay.
    if (error != EEXIST) {
        ::unlinkat(toFd, toName.c_str(), 0);
    }
    errno = error;
    return false;
}

}  // namespace brimlow
