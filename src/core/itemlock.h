// What the user needs to know of an item's lock: who holds it, why and since
// when, whether this working copy holds it, and whether the item wants one
// before it is edited.
#pragma once

#include <string>

#include "core/filestatus.h"

namespace brimlow {

struct TLockState {
    std::string Owner;    // the user who holds the lock; empty when the item is not locked
    std::string Comment;  // the lock's comment; may be empty
    std::string Created;  // when the lock was taken, as svn writes it (ISO 8601, UTC)
    bool Here = false;    // this working copy holds the lock (its token is here)
    // This working copy held a lock that was broken or stolen since; Owner then
    // names who holds the item now, or is empty when no one does.
    bool Broken = false;
    bool NeedsLock = false;  // the item asks for a lock before editing (svn:needs-lock)

    bool Locked() const { return !Owner.empty(); }
    bool HeldByOther() const { return Locked() && !Here; }
    // Read-only on disk until the user takes the lock.
    bool LockBeforeEditing() const { return NeedsLock && !Here; }
    // Anything the lists show about it.
    bool Shown() const { return Locked() || Broken || NeedsLock; }
};

// svn's lock date ("2024-05-02T09:15:30.123456Z") as "2024-05-02 09:15 UTC";
// a text of another form comes back unchanged.
std::string LockDateText(const std::string& created);

// "locked by OWNER since DATE: COMMENT" (without ": COMMENT" when the comment is
// empty, the comment's line breaks as blanks); empty for an item not locked.
std::string LockDescription(const TLockState& lock);

// The lock of the item a status record describes, from the locks its facts
// keep: owner, comment and date from the repository's lock; Here when this copy's
// token is the repository's; Broken when this copy has a token the repository
// no longer knows. "No lock" when the record carries none. The facts do not say
// whether the item needs a lock, so NeedsLock stays false. A scan that did not
// ask the repository knows only this copy's lock: that lock then reads as held
// here (owner, comment and date its own), never as broken.
TLockState ItemLockOf(const TFileStatus& record);

}  // namespace brimlow
