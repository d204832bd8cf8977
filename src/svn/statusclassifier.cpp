#include "svn/statusclassifier.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/pathtext.h"
#include "svn/wcpath.h"

namespace brimlow {

namespace {

using I = TItemStatus;

enum class TMatch : std::uint8_t { Any, Empty, EmptyOrNormal, NotEmptyOrNormal, Equals };

struct TStatusTest {
    TMatch Match;
    TItemStatus Status = I::isNone;

    bool operator()(TItemStatus value) const {
        bool emptyOrNormal = value == I::isNone || value == I::isNormal;
        switch (Match) {
            case TMatch::Any:
                return true;
            case TMatch::Empty:
                return value == I::isNone;
            case TMatch::EmptyOrNormal:
                return emptyOrNormal;
            case TMatch::NotEmptyOrNormal:
                return !emptyOrNormal;
            case TMatch::Equals:
                return value == Status;
        }
        return false;
    }
};

struct TRule {
    TStatusTest First;
    TStatusTest Second;
    TFileState State;
};

constexpr TStatusTest Any{TMatch::Any};
constexpr TStatusTest Empty{TMatch::Empty};
constexpr TStatusTest EmptyOrNormal{TMatch::EmptyOrNormal};
constexpr TStatusTest NotEmptyOrNormal{TMatch::NotEmptyOrNormal};
constexpr TStatusTest Is(TItemStatus status) {
    return {TMatch::Equals, status};
}

using S = TFileState;

// Content, by repository item (first) and working item (second); first match wins.
constexpr std::array ContentRules = {
    TRule{EmptyOrNormal, Is(I::isModified), S::fsChangedLocally},
    TRule{EmptyOrNormal, Any, S::fsNoChanges},
    TRule{Is(I::isModified), EmptyOrNormal, S::fsChangedRemotely},
    TRule{Is(I::isModified), Any, S::fsConflict},
    TRule{Is(I::isAdded), Empty, S::fsAddedRemotely},
    TRule{Is(I::isAdded), Any, S::fsConflict},
    TRule{Is(I::isDeleted), Is(I::isModified), S::fsConflict},
    TRule{Is(I::isDeleted), Is(I::isReplaced), S::fsConflict},
    TRule{Is(I::isDeleted), Any, S::fsRemovedRemotely},
    TRule{Any, Any, S::fsNoChanges},
};

// Local-only changes of an item still unchanged: by working item (first) and
// repository item (second). A scheduled deletion is a deletion the user made;
// a replacement is a change of content.
constexpr std::array LocalRules = {
    TRule{Is(I::isUnversioned), Any, S::fsAddedLocally},
    TRule{Is(I::isAdded), Empty, S::fsAddedLocally},
    TRule{Is(I::isMissing), EmptyOrNormal, S::fsDeletedLocally},
    TRule{Is(I::isDeleted), EmptyOrNormal, S::fsDeletedLocally},
    TRule{Is(I::isReplaced), EmptyOrNormal, S::fsChangedLocally},
};

// Properties of an item still unchanged: by repository props (first) and working props.
constexpr std::array PropertyRules = {
    TRule{Is(I::isModified), NotEmptyOrNormal, S::fsPropsConflict},
    TRule{Is(I::isModified), Any, S::fsPropsChangedRemotely},
    TRule{Any, Is(I::isModified), S::fsPropsChangedLocally},
};

template <std::size_t N>
std::optional<TFileState> FirstMatch(const std::array<TRule, N>& rules, TItemStatus first,
                                     TItemStatus second) {
    for (const TRule& rule : rules) {
        if (rule.First(first) && rule.Second(second)) {
            return rule.State;
        }
    }
    return std::nullopt;
}

// svn's words, indexed by TItemStatus.
constexpr std::array<std::string_view, ItemStatusCount> StatusWords = {
    "none",       "normal",      "modified", "added",      "deleted",  "replaced",   "missing",
    "conflicted", "unversioned", "ignored",  "obstructed", "external", "incomplete", "merged",
};

std::int32_t NumberOf(std::string_view text) {
    // Up to nine digits, as nearly every revision is, without from_chars'
    // general case: this runs twice for every item of a scan.
    if (!text.empty() && text.size() <= 9 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int32_t value = 0;
        for (char c : text) {
            value = value * 10 + (c - '0');
        }
        return value;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::unique_ptr<TItemLock> LockOf(const TLockWords& words) {
    return std::make_unique<TItemLock>(TItemLock{std::string(words.Token), std::string(words.Owner),
                                                 std::string(words.Comment),
                                                 std::string(words.Created)});
}

bool HasRareFacts(const TStatusWords& words) {
    return !words.MovedFrom.empty() || !words.MovedTo.empty() || !words.ChangeList.empty() ||
           words.HasHereLock || words.HasReposLock;
}

TSharedRareFacts RareFactsOf(const TStatusWords& words) {
    TSharedRareFacts rare = TSharedRareFacts::Make();
    rare->MovedFrom = words.MovedFrom;
    rare->MovedTo = words.MovedTo;
    rare->ChangeList = words.ChangeList;
    if (words.HasHereLock) {
        rare->HereLock = LockOf(words.HereLock);
    }
    if (words.HasReposLock) {
        rare->ReposLock = LockOf(words.ReposLock);
    }
    return rare;
}

// Whether the item may be a symbolic link on disk. svn vouches for a versioned
// item it found on disk as it recorded it ("normal" or "modified": a link in
// place of a file or folder is "obstructed") that has no properties (a link svn
// keeps has svn:special).
bool MayBeLink(const TItemFacts& facts) {
    bool asRecorded = facts.Item == I::isNormal || facts.Item == I::isModified;
    return !asRecorded || facts.Props != I::isNone;
}

}  // namespace

TItemStatus ItemStatusOf(std::string_view word) {
    // The first letter leaves one or two words to compare: this runs four times
    // for every item of a scan.
    auto is = [word](TItemStatus status) {
        return StatusWords[static_cast<std::size_t>(status)] == word ? status : I::isNone;
    };
    auto either = [&is](TItemStatus first, TItemStatus second) {
        TItemStatus status = is(first);
        return status != I::isNone ? status : is(second);
    };
    switch (word.empty() ? '\0' : word[0]) {
        case 'n':
            return is(I::isNormal);  // or "none"
        case 'm':
            return either(I::isModified, word.size() == 7 ? I::isMissing : I::isMerged);
        case 'a':
            return is(I::isAdded);
        case 'd':
            return is(I::isDeleted);
        case 'r':
            return is(I::isReplaced);
        case 'c':
            return is(I::isConflicted);
        case 'u':
            return is(I::isUnversioned);
        case 'i':
            return either(I::isIgnored, I::isIncomplete);
        case 'o':
            return is(I::isObstructed);
        case 'e':
            return is(I::isExternal);
        default:
            return I::isNone;
    }
}

std::string_view ItemStatusWord(TItemStatus status) {
    return StatusWords.at(static_cast<std::size_t>(status));
}

TItemFacts FactsOf(const TStatusWords& words) {
    TItemFacts facts;
    facts.Item = ItemStatusOf(words.WcItem);
    facts.Props = ItemStatusOf(words.WcProps);
    facts.ReposItem = ItemStatusOf(words.ReposItem);
    facts.ReposProps = ItemStatusOf(words.ReposProps);
    facts.Copied = words.Copied == "true";
    facts.Switched = words.Switched == "true";
    facts.TreeConflicted = words.TreeConflicted == "true";
    facts.WcLocked = words.WcLocked == "true";
    facts.Revision = NumberOf(words.Revision);
    facts.CommitRevision = NumberOf(words.CommitRevision);
    facts.CommitAuthor = words.CommitAuthor;
    if (HasRareFacts(words)) {
        facts.Rare = RareFactsOf(words);
    }
    return facts;
}

bool IsSvnConflict(const TStatusWords& words) {
    return words.WcItem == "conflicted" || words.WcProps == "conflicted" ||
           words.TreeConflicted == "true";
}

TFileState ClassifyStatus(const TStatusWords& words, bool isFolder) {
    TItemFacts facts;
    facts.Item = ItemStatusOf(words.WcItem);
    facts.Props = ItemStatusOf(words.WcProps);
    facts.ReposItem = ItemStatusOf(words.ReposItem);
    facts.ReposProps = ItemStatusOf(words.ReposProps);
    facts.TreeConflicted = words.TreeConflicted == "true";
    return ClassifyFacts(facts, isFolder);
}

namespace {

// Local changes of one kind meet repository changes of the other: taking
// either side whole would lose the other's change.
TFileState MixedChanges(TFileState state, const TItemFacts& facts) {
    bool reposProps = facts.ReposProps == I::isModified;
    if ((state == S::fsChangedLocally || state == S::fsDeletedLocally) && reposProps) {
        return S::fsConflict;
    }
    if (state == S::fsChangedRemotely && facts.Props == I::isModified) {
        return S::fsConflict;
    }
    return state;
}

}  // namespace

TFileState ClassifyFacts(const TItemFacts& facts, bool isFolder) {
    const TItemStatus r = facts.ReposItem;
    const TItemStatus w = facts.Item;
    if (w == I::isConflicted || facts.TreeConflicted) {
        return S::fsConflict;
    }
    if (facts.Props == I::isConflicted) {
        return S::fsPropsConflict;
    }
    if (r == I::isDeleted && facts.Props == I::isModified) {
        return S::fsConflict;  // the local property change would go with the item
    }
    TFileState state = FirstMatch(ContentRules, r, w).value_or(S::fsNoChanges);
    if (state == S::fsNoChanges) {
        state = FirstMatch(LocalRules, w, r).value_or(S::fsNoChanges);
    }
    if (isFolder && r == I::isModified && w != I::isUnversioned && w != I::isAdded) {
        // Something inside the folder changed; the folder's own change is local.
        state = FirstMatch(LocalRules, w, I::isNone).value_or(S::fsNoChanges);
    }
    if (state == S::fsNoChanges) {
        state = FirstMatch(PropertyRules, facts.ReposProps, facts.Props).value_or(S::fsNoChanges);
    }
    return MixedChanges(state, facts);
}

namespace {

// A list that has grown to this many records (256 KiB of pointers) is a large
// scan's: it grows next to a whole huge page of pointers at once, which it
// would take at 65,536 anyway. Doubling from here would first fault in 512 KiB
// 4 KiB at a time and copy the pointers once more.
constexpr std::size_t LargeScanRecords = 32768;
constexpr std::size_t HugePageRecords =
    (std::size_t(2) << 20) / sizeof(TFileStatusList::value_type);

}  // namespace

// ClassifyFacts reads only these facts; the items of a scan share a handful
// of combinations, and most follow one of the same.
TFileState TStatusReader::Classified(const TItemFacts& facts, bool isFolder) {
    const std::uint32_t key = facts.StatusBits() | std::uint32_t(facts.TreeConflicted) << 16 |
                              std::uint32_t(isFolder) << 17;
    if (key != LastClassKey) {
        LastClassKey = key;
        LastClass = ClassifyFacts(facts, isFolder);
    }
    return LastClass;
}

void TStatusReader::Grow(TFileStatusList& list) {
    std::size_t capacity = list.capacity();
    if (capacity >= LargeScanRecords && capacity < HugePageRecords) {
        list.reserve(HugePageRecords);
    }
}

TStatusReader::TStatusReader(const std::string& projectPath, TFileStatusList& list)
    : Root(MakeRootPath(projectPath)), List(list), FirstNew(list.size()) {
    Folders.SetRoot(*Root);
}

void TStatusReader::Add(std::string_view path, const TStatusWords& words) {
    Locked = Locked || words.WcLocked == "true";
    if (!IsWorkingCopyPath(path)) {
        RefusedPaths.emplace_back(path);
        return;
    }
    std::string_view fullPath = EntryPath.assign(*Root).append(path);
    std::string_view folder = ParentPath(fullPath);
    if (!Folders.FolderExists(folder)) {
        // Its folder is gone, so is the item; a record of that folder is still a folder.
        GoneParents.emplace(ParentPath(path));
        return;
    }
    auto record = std::make_unique<TFileStatus>();
    record->Facts = FactsOf(words);
    TItemFacts& facts = record->Facts;
    bool isFolder =
        Folders.IsSubFolder(folder, fullPath.substr(folder.size() + 1), MayBeLink(facts));
    facts.ReposAsked = ReposAsked;
    facts.Kind = isFolder                                                   ? TNodeKind::nkDir
                 : facts.Item == I::isMissing || facts.Item == I::isDeleted ? TNodeKind::nkUnknown
                                                                            : TNodeKind::nkFile;
    if (isFolder && (facts.Item == I::isAdded || facts.Item == I::isReplaced)) {
        AddedFolders.emplace(path, facts.MovedFrom());
    }
    record->State = Classified(facts, isFolder);
    record->Path = path;
    record->Root = Root;
    record->IsDirectory = isFolder;
    if (IsSvnConflict(words)) {
        Conflicts.emplace_back(path);
    }
    if (List.size() == List.capacity()) {
        Grow(List);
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
            List[i]->Facts.Kind = TNodeKind::nkDir;
        }
    }
}

void TStatusReader::MarkAddedAncestors() {
    if (AddedFolders.empty()) {
        return;
    }
    for (std::size_t i = FirstNew; i < List.size(); ++i) {
        TFileStatus& record = *List[i];
        std::string_view top;
        std::vector<std::string> moveSources;
        for (std::string_view above = ParentPath(record.Path); !above.empty();
             above = ParentPath(above)) {
            if (auto added = AddedFolders.find(above); added != AddedFolders.end()) {
                top = above;
                if (!added->second.empty()) {
                    moveSources.push_back(added->second);
                }
            }
        }
        if (top.empty()) {
            continue;
        }
        if (!record.Facts.Rare) {
            record.Facts.Rare = TSharedRareFacts::Make();
        }
        record.Facts.Rare->AddedAncestor = top;
        record.Facts.Rare->AncestorMoveSources = std::move(moveSources);
    }
}

void TStatusReader::Discard() {
    List.resize(FirstNew);
    GoneParents.clear();
    AddedFolders.clear();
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
