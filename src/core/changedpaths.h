// The changed paths of a history entry, as the history page and the command
// line list them.
#pragma once

#include <string_view>
#include <vector>

#include "core/filestatus.h"

namespace brimlow {

// One changed path: its mark ("*", "+", "-", "?") and the repository path,
// both inside the entry's Paths.
struct TChangedPath {
    std::string_view Mark;
    std::string_view Path;
};

// The changed paths of `record` in order: each CR-ended line of Paths split
// into its mark and, after the blank, its path; a line without a path is
// skipped (svn names no such change). Valid while `record` is.
std::vector<TChangedPath> ChangedPaths(const TChangeLog& record);

}  // namespace brimlow
