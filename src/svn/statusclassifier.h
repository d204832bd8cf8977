// The decision table that gives a status entry its state, and the reader that
// turns status entries into records.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/textset.h"
#include "core/filestatus.h"
#include "svn/foldercache.h"

namespace brimlow {

// The texts of a "lock" element of a status entry.
struct TLockWords {
    std::string_view Token;
    std::string_view Owner;
    std::string_view Comment;
    std::string_view Created;

    bool operator==(const TLockWords&) const = default;
};

// What the status document says of one entry, as it gives it; empty when absent.
struct TStatusWords {
    std::string_view ReposItem;
    std::string_view WcItem;
    std::string_view ReposProps;
    std::string_view WcProps;
    std::string_view TreeConflicted;  // "true" for an item in a tree conflict
    std::string_view WcLocked;        // "true" for a folder some svn holds locked
    std::string_view Copied;          // "true" for an addition with history
    std::string_view Switched;        // "true" for a switched item
    std::string_view MovedFrom;
    std::string_view MovedTo;
    std::string_view Revision;
    std::string_view CommitRevision;
    std::string_view CommitAuthor;
    std::string_view ChangeList;  // the name of the changelist that lists the entry
    bool HasHereLock = false;     // the working copy holds a lock: HereLock
    bool HasReposLock = false;    // the repository has a lock: ReposLock
    TLockWords HereLock;
    TLockWords ReposLock;

    // The same texts; where they lie does not count.
    bool operator==(const TStatusWords&) const = default;
};

// The status of an item or of its properties as svn words it ("modified",
// "unversioned", ...); isNone for "none", an empty word and any word svn does not use.
TItemStatus ItemStatusOf(std::string_view word);
// svn's word for a status: "none" for isNone.
std::string_view ItemStatusWord(TItemStatus status);

// The facts of an entry. The node kind is not in the document: it is the
// scan's to fill from the disk.
TItemFacts FactsOf(const TStatusWords& words);

// Whether svn itself records a conflict on the item (text, property or tree):
// its leftover files lie beside it until the conflict is resolved.
bool IsSvnConflict(const TStatusWords& words);

// The state of an entry. `isFolder` tells whether the item exists as a folder on
// disk: an existing folder is not "changed remotely" just because something below
// it changed. A conflict svn records (working item "conflicted" or a tree
// conflict: fsConflict; working properties "conflicted": fsPropsConflict) comes
// before every other rule, and an item deleted in the repository that has local
// changes is a conflict, so that taking the deletion never discards an edit.
// Comparisons are exact; "none" counts as empty. Beyond the plain table: an item
// scheduled for deletion is fsDeletedLocally, a replaced one fsChangedLocally,
// and local changes of one kind (content or properties) with repository changes
// of the other make fsConflict.
TFileState ClassifyStatus(const TStatusWords& words, bool isFolder);
// The same decision from the facts of an item.
TFileState ClassifyFacts(const TItemFacts& facts, bool isFolder);

// Turns the entries of one status document into records appended to a list:
// the state from the decision table, entries whose folder is gone dropped, and
// folders marked. An entry whose path does not lead into the working copy
// (IsWorkingCopyPath) is dropped too, and its path kept for the log.
class TStatusReader {
public:
    TStatusReader(const std::string& projectPath, TFileStatusList& list);
    // One entry, in document order.
    void Add(std::string_view path, const TStatusWords& words);
    // Marks the records that some entry names as its parent; call after the last
    // entry, as svn may list a folder after the items inside it.
    void MarkParents();
    // Drops the records made so far, for a document that turned out unreadable.
    void Discard();
    // The paths of the entries dropped because they lead outside the copy.
    const std::vector<std::string>& Refused() const { return RefusedPaths; }
    // Whether the entries to come are from a scan that asked the repository
    // (svn st -u); only then can a record tell that a lock this copy held was
    // broken. Not asked until said.
    void SetRepositoryAsked(bool asked) { ReposAsked = asked; }
    // Whether an entry so far named a folder some svn holds locked.
    bool SawLock() const { return Locked; }
    // The paths of the records made so far on which svn records a conflict.
    const std::vector<std::string>& SvnConflicts() const { return Conflicts; }
    // Drops the records made so far whose path is one of `paths`.
    void Drop(const TTextSet& paths);
    // Notes on every record inside a folder scheduled for addition the topmost
    // such folder above it, and the sources of the folders above it that were
    // moved here; call after the last entry.
    void MarkAddedAncestors();

private:
    // Makes room for more records in a list that is full.
    static void Grow(TFileStatusList& list);
    // ClassifyFacts, kept for the last combination of facts it depends on.
    TFileState Classified(const TItemFacts& facts, bool isFolder);

    TRootPath Root;
    TFileStatusList& List;
    std::size_t FirstNew;
    std::uint32_t LastClassKey = ~std::uint32_t(0);  // none yet
    TFileState LastClass = TFileState::fsNoChanges;
    TFolderCache Folders;
    TTextSet GoneParents;  // parents of the entries dropped because their folder is gone
    // Folders scheduled for addition (with or without history), each with the
    // path it was moved from; empty when it was not moved.
    std::unordered_map<std::string, std::string, TTextHash, std::equal_to<>> AddedFolders;
    std::vector<std::string> Conflicts;
    bool Locked = false;
    bool ReposAsked = false;
    std::vector<std::string> RefusedPaths;
    std::string EntryPath;  // the entry's path on disk, kept from entry to entry
};

}  // namespace brimlow
