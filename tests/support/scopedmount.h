// A file system of its own for a test: a tmpfs mounted on a folder (made as
// needed) for the life of the object. Mounting needs the right to mount (root,
// or a container that allows it); Mounted() says whether it worked and Why()
// why not, so a test can skip with a clear message.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace brimlow::test {

class TScopedTmpfs {
public:
    // Mounts a tmpfs of `kilobytes` on `folder`.
    TScopedTmpfs(std::string folder, int kilobytes) : Folder(std::move(folder)) {
        std::filesystem::create_directories(Folder);
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", Folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            Mounts = 1;
        } else {
            Reason = "mounting a tmpfs is not permitted here (" +
                     std::string(std::strerror(errno)) + ")";
        }
    }
    ~TScopedTmpfs() {
        for (const std::string& bound : ReadOnly) {
            ::umount2(bound.c_str(), MNT_DETACH);
        }
        if (Mounts > 0) {
            ::umount2(Folder.c_str(), MNT_DETACH);
        }
    }
    TScopedTmpfs(const TScopedTmpfs&) = delete;
    TScopedTmpfs& operator=(const TScopedTmpfs&) = delete;

    bool Mounted() const { return Mounts > 0; }
    const std::string& Why() const { return Reason; }

    // Makes the existing folder `path` read-only (a read-only bind mount of
    // itself) until the object goes; false when the system refuses.
    bool MakeReadOnly(const std::string& path) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return false;
        }
        ReadOnly.push_back(path);
        return ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
    }

private:
    std::string Folder;
    int Mounts = 0;
    std::string Reason;
    std::vector<std::string> ReadOnly;
};

}  // namespace brimlow::test
