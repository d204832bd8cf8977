// The decision table that gives a status entry its state, and the folder cache
// the scan uses to ask the disk about folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/filestatus.h"

namespace brimlow {

// The four status words of one entry, as the document gives them.
struct TStatusWords {
    std::string_view ReposItem;
    std::string_view WcItem;
    std::string_view ReposProps;
    std::string_view WcProps;
};

// The state of an entry. `isFolder` tells whether the item exists as a folder on
// disk: an existing folder is not "changed remotely" just because something below
// it changed. Comparisons are exact; "none" counts as empty.
TFileState ClassifyStatus(const TStatusWords& words, bool isFolder);

// Answers "is this an existing folder?" for the items of one scan with one
// directory listing per folder instead of one stat per item.
class TFolderCache {
public:
    // Whether `folder` (no trailing separator) exists as a folder.
    bool FolderExists(const std::string& folder);
    // Whether `name` inside `folder` exists as a folder (symbolic links followed).
    bool IsSubFolder(const std::string& folder, std::string_view name);

private:
    using TNames = std::unordered_set<std::string>;
    const std::optional<TNames>& Listing(const std::string& folder);
    std::unordered_map<std::string, std::optional<TNames>> Listings;
};

}  // namespace brimlow
