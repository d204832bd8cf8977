// Locks: what svn's lock and unlock report, and what its info documents say of
// an item's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/itemlock.h"

namespace brimlow {

// The property that makes svn keep a file read-only until the user locks it.
inline constexpr const char* NeedsLockProperty = "svn:needs-lock";

// How a lock or unlock ended.
enum class TLockOutcome : std::uint8_t {
    Done,
    OutOfDate,      // the repository holds a newer version: update first, then lock
    LockedByOther,  // someone else holds the lock (steal it with force)
    NotOwner,       // the lock belongs to someone else (break it with force)
    NotLockedHere,  // this working copy holds no lock to release
    Failed,         // any other reason; svn's words say which
    Cancelled,
};

struct TLockResult {
    TLockOutcome Outcome = TLockOutcome::Failed;
    std::string Reason;  // svn's error and warning lines; empty when done
    bool Done() const { return Outcome == TLockOutcome::Done; }
};

// What one lock or unlock wants.
struct TLockRequest {
    std::vector<std::string> Paths;  // relative to the project folder
    std::string Comment;             // lock only; may be empty
    // Lock: take the lock from whoever holds it. Unlock: release a lock this
    // copy does not hold (someone else's).
    bool Force = false;
    // Lock only: bring the items to the newest revision before locking them.
    bool UpdateFirst = false;
};

// The outcome svn's error output of a failed lock or unlock names, by its
// codes: W160042 newer version, W160035 already locked, W160039 not the owner,
// E195013 not locked in this copy. Failed for anything else, Done for none.
TLockOutcome ClassifyLockFailure(std::string_view errorOutput);

// The lock of one item from its two info documents: `workingInfo` of the
// working copy (`svn info`, which holds this copy's lock token) and `headInfo`
// of the repository (`svn info -r HEAD`, which holds the lock everyone sees).
// Either may be empty or unreadable; what it would say is then unknown. Without
// a readable repository document this copy's lock counts as held: only the
// repository can tell that it was broken or stolen.
TLockState LockFromInfo(std::string_view workingInfo, std::string_view headInfo);

}  // namespace brimlow
