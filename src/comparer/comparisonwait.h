// The comparison read off the main thread: svn may be slow to answer (a
// repository that does not respond), so the program keeps a window that says
// it is waiting and lets the user give up.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "comparer/basecomparison.h"

namespace brimlow {

// Runs `read` (handed a token it must stop on) on a thread of its own while
// the events of the program are handled. After `showAfterMs` milliseconds
// without an answer a small window titled `title` says it is waiting, with
// Cancel; Cancel, Escape or closing that window cancels the token. The
// comparison once read; none when cancelled. A `read` that throws gives a
// comparison whose message names the error.
std::optional<TComparison> ReadComparisonWaiting(
    const QString& title, const std::function<TComparison(const TCancel& cancel)>& read,
    int showAfterMs = 400);

}  // namespace brimlow
