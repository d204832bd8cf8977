#include "svn/foldercache.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>

namespace brimlow {

namespace {

// Items inside a folder that holds no folders looked at one by one (a stat
// each) before the folder is listed instead. A stat costs about a tenth of
// listing a folder of 100 files, and where every file has properties (such as
// svn:eol-style) every item needs an answer: after a few the listing is cheaper.
constexpr int MostLooks = 4;

}  // namespace

bool TFolderCache::FolderExists(std::string_view folder) {
    return Folder(folder).Exists;
}

bool TFolderCache::IsSubFolder(std::string_view folder, std::string_view name, bool mayBeLink) {
    TFolder& entry = Folder(folder);
    if (!entry.Exists) {
        return false;
    }
    if (name == "." || name == "..") {
        return true;
    }
    if (entry.HoldsNoFolders && !entry.Names) {
        // Only a symbolic link to a folder can be one here.
        if (!mayBeLink) {
            return false;
        }
        if (entry.Looks < MostLooks) {
            ++entry.Looks;
            struct stat info {};
            return IsFolder(PathOf(folder, name), info);
        }
    }
    if (!entry.Names) {
        entry.Names = ListFolders(std::string(folder)).value_or(TTextSet());
    }
    return entry.Names->find(name) != entry.Names->end();
}

// One stat per folder; it is listed only when an answer needs the listing.
TFolderCache::TFolder& TFolderCache::Folder(std::string_view folder) {
    if (LastFolder != nullptr && LastFolder->first == folder) {
        return LastFolder->second;
    }
    auto found = Folders.find(folder);
    if (found == Folders.end()) {
        TFolder entry;
        std::string path(folder);
        struct stat info {};
        entry.Exists = IsFolder(path, info);
        entry.HoldsNoFolders =
            entry.Exists && info.st_nlink == 2 && CountsFolders(info.st_dev, path);
        found = Folders.emplace(std::move(path), std::move(entry)).first;
    }
    LastFolder = &*found;
    return found->second;
}

// Those that count them: a folder's link count is 2 plus its folders. Others
// give 1 (btrfs) or any number.
bool TFolderCache::CountsFolders(dev_t device, const std::string& folder) {
    auto known = std::find_if(Devices.begin(), Devices.end(),
                              [device](const auto& seen) { return seen.first == device; });
    if (known != Devices.end()) {
        return known->second;
    }
    struct statfs system {};
    bool counts = ::statfs(folder.empty() ? "/" : folder.c_str(), &system) == 0 &&
                  (system.f_type == EXT4_SUPER_MAGIC || system.f_type == XFS_SUPER_MAGIC ||
                   system.f_type == TMPFS_MAGIC);
    Devices.emplace_back(device, counts);
    return counts;
}

void TFolderCache::SetRoot(std::string_view root) {
    while (root.size() > 1 && root.back() == '/') {
        root.remove_suffix(1);
    }
    RootPrefix.assign(root).append(1, '/');
    RootFd = TOwnedFd(::open(std::string(root).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::pair<int, const char*> TFolderCache::LookUp(const std::string& path) const {
    if (RootFd.Fd >= 0 && path.size() > RootPrefix.size() && path.starts_with(RootPrefix)) {
        return {RootFd.Fd, path.c_str() + RootPrefix.size()};
    }
    return {AT_FDCWD, path.empty() ? "/" : path.c_str()};
}

bool TFolderCache::IsFolder(const std::string& path, struct stat& info) const {
    auto [at, name] = LookUp(path);
    return ::fstatat(at, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// The names of the folders inside `folder` (symbolic links followed), or none
// when `folder` cannot be listed. Reads the listing into Buffer, kept from
// folder to folder, and uses d_type to save a stat per name.
std::optional<TTextSet> TFolderCache::ListFolders(const std::string& folder) {
    auto [at, name] = LookUp(folder);
    TOwnedFd listing(::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Fd < 0) {
        return std::nullopt;
    }
    const int fd = listing.Fd;
    TTextSet names;
    ssize_t got;
    while ((got = ::getdents64(fd, Buffer.data(), Buffer.size())) > 0) {
        for (ssize_t offset = 0; offset < got;) {
            const auto* item = reinterpret_cast<const dirent64*>(Buffer.data() + offset);
            bool isDir = item->d_type == DT_DIR;
            if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
                struct stat info {};
                isDir = ::fstatat(fd, item->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            if (isDir) {
                names.emplace(item->d_name);
            }
            offset += item->d_reclen;
        }
    }
    return names;
}

const std::string& TFolderCache::PathOf(std::string_view folder, std::string_view name) {
    return Path.assign(folder).append(1, '/').append(name);
}

}  // namespace brimlow
