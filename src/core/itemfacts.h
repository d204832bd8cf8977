// What the version-control system says about one working-copy item, kept whole
// so that every decision after the scan (list, action, commands, the question
// before loss) is made from it. The back end fills it; the words the system
// prints are mapped to these values there.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/internedtext.h"

namespace brimlow {

// The status of an item's content or of its properties, in the working copy or
// in the repository. A property status uses isNone, isNormal, isModified and
// isConflicted only.
enum class TItemStatus : std::uint8_t {
    isNone = 0,  // nothing reported (also: no change in the repository)
    isNormal,
    isModified,
    isAdded,
    isDeleted,
    isReplaced,
    isMissing,
    isConflicted,
    isUnversioned,
    isIgnored,
    isObstructed,
    isExternal,
    isIncomplete,
    isMerged,
};
inline constexpr int ItemStatusCount = 14;

// The kind of node an item is on disk.
enum class TNodeKind : std::uint8_t { nkUnknown = 0, nkFile, nkDir };

// A lock on an item: the one this working copy holds, or the repository's.
struct TItemLock {
    std::string Token;
    std::string Owner;
    std::string Comment;
    std::string Created;
};

// The facts few items have, kept apart so that an ordinary record pays one
// pointer for them.
struct TRareFacts {
    std::string MovedFrom;   // the item was moved here from this path
    std::string MovedTo;     // the item was moved to this path
    std::string ChangeList;  // the changelist the item belongs to
    // The topmost folder above the item that is scheduled for addition and not
    // yet committed; the item cannot be committed without it.
    std::string AddedAncestor;
    // Where the folders between the item and AddedAncestor that were moved here
    // came from: svn commits the item only with both sides of those moves.
    std::vector<std::string> AncestorMoveSources;
    std::unique_ptr<TItemLock> HereLock;   // the lock this working copy holds
    std::unique_ptr<TItemLock> ReposLock;  // the repository's lock
};

// An item's rare facts, shared by the copies of its record: one pointer, so
// that a record without them stays small. Filled by the scan, not changed after
// it; the facts are freed with the last copy.
class TSharedRareFacts {
public:
    TSharedRareFacts() = default;  // none
    // New facts, all empty.
    static TSharedRareFacts Make();
    TSharedRareFacts(const TSharedRareFacts& other) noexcept;
    TSharedRareFacts(TSharedRareFacts&& other) noexcept : Shared(other.Shared) {
        other.Shared = nullptr;
    }
    TSharedRareFacts& operator=(TSharedRareFacts other) noexcept {
        std::swap(Shared, other.Shared);
        return *this;
    }
    ~TSharedRareFacts();

    explicit operator bool() const { return Shared != nullptr; }
    TRareFacts* operator->() const { return Shared; }
    TRareFacts& operator*() const { return *Shared; }

private:
    struct TCounted : TRareFacts {
        std::atomic<std::uint32_t> Owners = 1;
    };
    TCounted* Shared = nullptr;
};

class TItemFacts {
public:
    TItemStatus Item = TItemStatus::isNone;        // working content
    TItemStatus Props = TItemStatus::isNone;       // working properties
    TItemStatus ReposItem = TItemStatus::isNone;   // content change in the repository
    TItemStatus ReposProps = TItemStatus::isNone;  // property change in the repository
    TNodeKind Kind = TNodeKind::nkUnknown;
    bool Copied = false;          // scheduled for addition with history
    bool Switched = false;        // follows another repository path than its folder
    bool TreeConflicted = false;  // svn records a tree conflict on it
    bool WcLocked = false;        // an svn program holds the folder locked
    // The scan asked the repository: its changes and its lock are known. Without
    // it no repository lock means nothing.
    bool ReposAsked = false;
    std::int32_t Revision = 0;        // working revision
    std::int32_t CommitRevision = 0;  // last change at or before the working revision
    TInternedText CommitAuthor;
    TSharedRareFacts Rare;

    const std::string& MovedFrom() const;
    const std::string& MovedTo() const;
    const std::string& ChangeList() const;
    const std::string& AddedAncestor() const;
    const std::vector<std::string>& AncestorMoveSources() const;
    const TItemLock* HereLock() const { return Rare ? Rare->HereLock.get() : nullptr; }
    const TItemLock* ReposLock() const { return Rare ? Rare->ReposLock.get() : nullptr; }

    // The other side of a move, empty when the item was not moved.
    const std::string& MovePartner() const;
    bool IsMoved() const { return !MovePartner().empty(); }
    // The item holds something made here and not yet committed: content,
    // properties, a scheduled addition, deletion or replacement, a conflict.
    bool HasLocalChange() const;
    bool HasLocalPropertyChange() const;
    // The repository holds a change the working copy has not received.
    bool HasRepositoryChange() const;
    // svn itself records a conflict on the item (text, properties or tree).
    bool IsSvnConflict() const;
    // The item is versioned and scheduled: added, deleted or replaced.
    bool IsScheduled() const;
    // A lock someone else holds in the repository: svn refuses to commit it.
    bool LockedElsewhere() const;
    // Item, Props, ReposItem and ReposProps in four bits each, Item lowest: the
    // start of a key for what a scan's items share (a handful of combinations).
    std::uint32_t StatusBits() const {
        static_assert(ItemStatusCount <= 16, "a status takes four bits");
        auto bits = [](TItemStatus status) { return static_cast<std::uint32_t>(status); };
        return bits(Item) | bits(Props) << 4 | bits(ReposItem) << 8 | bits(ReposProps) << 12;
    }
};

}  // namespace brimlow
