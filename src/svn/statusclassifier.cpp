#include "svn/statusclassifier.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "app/ownedfd.h"
#include "core/pathtext.h"
#include "svn/wcpath.h"

namespace brimlow {

namespace {

enum class TMatch : std::uint8_t { Any, Empty, EmptyOrNormal, NotEmptyOrNormal, Equals };

struct TWordTest {
    TMatch Match;
    std::string_view Word = {};

    bool operator()(std::string_view value) const {
        bool emptyOrNormal = value.empty() || value == "normal";
        switch (Match) {
            case TMatch::Any:
                return true;
            case TMatch::Empty:
                return value.empty();
            case TMatch::EmptyOrNormal:
                return emptyOrNormal;
            case TMatch::NotEmptyOrNormal:
                return !emptyOrNormal;
            case TMatch::Equals:
                return value == Word;
        }
        return false;
    }
};

struct TRule {
    TWordTest First;
    TWordTest Second;
    TFileState State;
};

constexpr TWordTest Any{TMatch::Any};
constexpr TWordTest Empty{TMatch::Empty};
constexpr TWordTest EmptyOrNormal{TMatch::EmptyOrNormal};
constexpr TWordTest NotEmptyOrNormal{TMatch::NotEmptyOrNormal};
constexpr TWordTest Is(std::string_view word) {
    return {TMatch::Equals, word};
}

using S = TFileState;

// Content, by repository item (first) and working item (second); first match wins.
constexpr std::array ContentRules = {
    TRule{EmptyOrNormal, Is("modified"), S::fsChangedLocally},
    TRule{EmptyOrNormal, Any, S::fsNoChanges},
    TRule{Is("modified"), EmptyOrNormal, S::fsChangedRemotely},
    TRule{Is("modified"), Any, S::fsConflict},
    TRule{Is("added"), Empty, S::fsAddedRemotely},
    TRule{Is("added"), Any, S::fsConflict},
    TRule{Is("deleted"), Is("modified"), S::fsConflict},
    TRule{Is("deleted"), Is("replaced"), S::fsConflict},
    TRule{Is("deleted"), Any, S::fsRemovedRemotely},
    TRule{Any, Any, S::fsNoChanges},
};

// Local-only changes of an item still unchanged: by working item (first) and
// repository item (second).
constexpr std::array LocalRules = {
    TRule{Is("unversioned"), Any, S::fsAddedLocally},
    TRule{Is("added"), Empty, S::fsAddedLocally},
    TRule{Is("missing"), EmptyOrNormal, S::fsDeletedLocally},
};

// Properties of an item still unchanged: by repository props (first) and working props.
constexpr std::array PropertyRules = {
    TRule{Is("modified"), NotEmptyOrNormal, S::fsPropsConflict},
    TRule{Is("modified"), Any, S::fsPropsChangedRemotely},
    TRule{Any, Is("modified"), S::fsPropsChangedLocally},
};

template <std::size_t N>
std::optional<TFileState> FirstMatch(const std::array<TRule, N>& rules, std::string_view first,
                                     std::string_view second) {
    for (const TRule& rule : rules) {
        if (rule.First(first) && rule.Second(second)) {
            return rule.State;
        }
    }
    return std::nullopt;
}

std::string_view Word(std::string_view value) {
    return value == "none" ? std::string_view() : value;
}

// The names of the folders inside `folder` (symbolic links followed), or none
// when `folder` cannot be listed. Reads the listing into `buffer`, kept from
// folder to folder, and uses d_type to save a stat per name.
std::optional<TTextSet> ListFolders(const std::string& folder, std::vector<char>& buffer) {
    TOwnedFd listing(
        ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listing.Fd < 0) {
        return std::nullopt;
    }
    const int fd = listing.Fd;
    TTextSet names;
    ssize_t got;
    while ((got = ::getdents64(fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* item = reinterpret_cast<const dirent64*>(buffer.data() + at);
            bool isDir = item->d_type == DT_DIR;
            if (item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
                struct stat info {};
                isDir = ::fstatat(fd, item->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            }
            if (isDir) {
                names.emplace(item->d_name);
            }
            at += item->d_reclen;
        }
    }
    return names;
}

}  // namespace

bool IsSvnConflict(const TStatusWords& words) {
    return words.WcItem == "conflicted" || words.WcProps == "conflicted" ||
           words.TreeConflicted == "true";
}

TFileState ClassifyStatus(const TStatusWords& words, bool isFolder) {
    std::string_view r = Word(words.ReposItem);
    std::string_view w = Word(words.WcItem);
    if (w == "conflicted" || words.TreeConflicted == "true") {
        return S::fsConflict;
    }
    if (words.WcProps == "conflicted") {
        return S::fsPropsConflict;
    }
    if (r == "deleted" && words.WcProps == "modified") {
        return S::fsConflict;  // the local property change would go with the item
    }
    TFileState state = FirstMatch(ContentRules, r, w).value_or(S::fsNoChanges);
    if (state == S::fsNoChanges) {
        state = FirstMatch(LocalRules, w, r).value_or(S::fsNoChanges);
    }
    if (isFolder && r == "modified" && w != "unversioned" && w != "added") {
        state = S::fsNoChanges;
    }
    if (state == S::fsNoChanges) {
        state = FirstMatch(PropertyRules, Word(words.ReposProps), Word(words.WcProps))
                    .value_or(S::fsNoChanges);
    }
    return state;
}

const std::optional<TTextSet>& TFolderCache::Listing(std::string_view folder) {
    if (LastListing != nullptr && folder == LastFolder) {
        return *LastListing;
    }
    auto found = Listings.find(folder);
    if (found == Listings.end()) {
        found = Listings.emplace(folder, ListFolders(std::string(folder), Buffer)).first;
    }
    LastFolder = folder;
    LastListing = &found->second;
    return found->second;
}

bool TFolderCache::FolderExists(std::string_view folder) {
    return Listing(folder).has_value();
}

bool TFolderCache::IsSubFolder(std::string_view folder, std::string_view name) {
    const std::optional<TTextSet>& listing = Listing(folder);
    return listing && !listing->empty() && listing->find(name) != listing->end();
}

TStatusReader::TStatusReader(const std::string& projectPath, TFileStatusList& list)
    : Root(EndsInSeparator(projectPath) ? projectPath : projectPath + "/"),
      List(list),
      FirstNew(list.size()) {}

void TStatusReader::Add(std::string_view path, const TStatusWords& words) {
    Locked = Locked || words.WcLocked == "true";
    if (!IsWorkingCopyPath(path)) {
        RefusedPaths.emplace_back(path);
        return;
    }
    std::string fullPath;
    fullPath.reserve(Root.size() + path.size());
    fullPath.append(Root).append(path);
    std::string_view folder = ParentPath(fullPath);
    std::string_view name = std::string_view(fullPath).substr(folder.size() + 1);
    if (!Folders.FolderExists(folder)) {
        // Its folder is gone, so is the item; a record of that folder is still a folder.
        GoneParents.emplace(ParentPath(path));
        return;
    }
    bool isFolder = Folders.IsSubFolder(folder, name);
    auto record = std::make_unique<TFileStatus>();
    record->State = ClassifyStatus(words, isFolder);
    record->Path = path;
    record->FullPath = std::move(fullPath);
    record->IsDirectory = isFolder;
    if (IsSvnConflict(words)) {
        Conflicts.emplace_back(path);
    }
    List.push_back(std::move(record));
}

// The record of a folder that exists was marked when it was made: the items
// inside a folder are kept only when it exists. Only folders that are gone are
// left to mark.
void TStatusReader::MarkParents() {
    if (GoneParents.empty()) {
        return;
    }
    for (std::size_t i = FirstNew; i < List.size(); ++i) {
        if (GoneParents.find(List[i]->Path) != GoneParents.end()) {
            List[i]->IsDirectory = true;
        }
    }
}

void TStatusReader::Discard() {
    List.resize(FirstNew);
    GoneParents.clear();
    Conflicts.clear();
    RefusedPaths.clear();
}

void TStatusReader::Drop(const TTextSet& paths) {
    if (paths.empty()) {
        return;
    }
    auto first = List.begin() + static_cast<std::ptrdiff_t>(FirstNew);
    List.erase(std::remove_if(first, List.end(),
                              [&paths](const auto& record) {
                                  return paths.find(record->Path) != paths.end();
                              }),
               List.end());
}

}  // namespace brimlow
