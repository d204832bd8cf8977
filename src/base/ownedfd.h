// Owners of open files and folders: each closes what it holds when it goes, also
// when an exception passes.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace brimlow {

// Owns `Fd` (negative: none) and closes it when destroyed; movable, not copyable.
struct TOwnedFd {
    explicit TOwnedFd(int fd = -1) : Fd(fd) {}
    ~TOwnedFd() { Close(); }
    TOwnedFd(TOwnedFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    TOwnedFd& operator=(TOwnedFd&& other) noexcept {
        if (this != &other) {
            Close();
            Fd = std::exchange(other.Fd, -1);
        }
        return *this;
    }
    TOwnedFd(const TOwnedFd&) = delete;
    TOwnedFd& operator=(const TOwnedFd&) = delete;

    // Closes the descriptor now, for a caller that must know whether the close
    // worked (a written file): the result of close(), 0 when none was held.
    // errno is set as close() left it.
    int Close() { return Fd >= 0 ? ::close(std::exchange(Fd, -1)) : 0; }

    int Fd;
};

struct TCloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Owns a folder listing opened with opendir() (null: none) and closes it.
using TOwnedDir = std::unique_ptr<DIR, TCloseDir>;

}  // namespace brimlow
