// How the lists show an item's lock: the Lock column's text and its tool tip.
#pragma once

#include <QString>

#include "core/itemlock.h"

namespace brimlow {

// The Lock column: the owner, "you" when this copy holds the lock, "broken"
// when a lock this copy held was broken or stolen, "lock before editing" for a
// needs-lock file the user does not hold; empty otherwise.
QString LockColumnText(const TLockState& lock);

// The owner, date and comment of the lock, or what the column's mark means;
// empty when there is nothing to say.
QString LockToolTip(const TLockState& lock);

}  // namespace brimlow
