// A file descriptor that closes with its owner.
#pragma once

#include <unistd.h>

namespace brimlow {

// Owns `Fd` (negative: none) and closes it when destroyed; not copyable.
struct TOwnedFd {
    explicit TOwnedFd(int fd) : Fd(fd) {}
    ~TOwnedFd() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    TOwnedFd(const TOwnedFd&) = delete;
    TOwnedFd& operator=(const TOwnedFd&) = delete;
    int Fd;
};

}  // namespace brimlow
