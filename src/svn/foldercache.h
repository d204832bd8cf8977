// Answers "is this an existing folder?" for the items of one status scan at far
// less than a stat per item: a scan of 100,000 items in 1,000 folders asks the
// disk about the folders, not the items.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ownedfd.h"
#include "base/textset.h"

namespace brimlow {

class TFolderCache {
public:
    TFolderCache() = default;
    TFolderCache(const TFolderCache&) = delete;  // LastFolder points into Folders
    TFolderCache& operator=(const TFolderCache&) = delete;

    // Whether `folder` (no trailing separator) exists as a folder.
    bool FolderExists(std::string_view folder);
    // Whether `name` inside `folder` exists as a folder (symbolic links followed).
    // "." and ".." are folders of any folder that exists. `mayBeLink` false says
    // the caller knows `name` is no symbolic link: in a folder whose file system
    // counts the folders inside it and finds none, the answer is then no
    // without asking the disk.
    bool IsSubFolder(std::string_view folder, std::string_view name, bool mayBeLink = true);
    // Looks up the paths below the folder `root` from a descriptor of it, so
    // the disk walks only their part below it; other paths are looked up whole.
    // Without a root (or when it cannot be opened) every path is.
    void SetRoot(std::string_view root);

private:
    struct TFolder {
        bool Exists = false;
        bool HoldsNoFolders = false;    // its file system counts the folders in it: none
        int Looks = 0;                  // items inside it asked about one by one
        std::optional<TTextSet> Names;  // the names of the folders in it, once listed
    };

    TFolder& Folder(std::string_view folder);
    // Whether the file system of device `device` counts the folders inside a
    // folder in its link count (2 for none).
    bool CountsFolders(dev_t device, const std::string& folder);
    const std::string& PathOf(std::string_view folder, std::string_view name);
    // Where to look `path` up: the root's descriptor and the part below it, or
    // AT_FDCWD and the whole path ("/" for "").
    std::pair<int, const char*> LookUp(const std::string& path) const;
    // Whether `path` exists as a folder (symbolic links followed); `info` is
    // then its stat.
    bool IsFolder(const std::string& path, struct stat& info) const;
    std::optional<TTextSet> ListFolders(const std::string& folder);

    std::unordered_map<std::string, TFolder, TTextHash, std::equal_to<>> Folders;
    // The last folder asked about: a status document lists a folder's items together.
    std::pair<const std::string, TFolder>* LastFolder = nullptr;
    std::vector<std::pair<dev_t, bool>> Devices;              // CountsFolders' answers
    std::vector<char> Buffer = std::vector<char>(64 * 1024);  // for directory listings
    std::string Path;  // the path of one item, kept from item to item
    TOwnedFd RootFd;
    std::string RootPrefix;  // the root and a separator
};

}  // namespace brimlow
