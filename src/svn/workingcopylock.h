// Whether a working copy needs svn's cleanup, and whether another svn is
// working on it right now: a cleanup then would break that svn's locks and
// throw away what it has written but not yet recorded.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brimlow {

// svn's error codes for a copy that needs a cleanup: a folder left locked
// (E155004), an unfinished operation (E155037), a working-copy log that could
// not be run (E155009).
inline constexpr std::array<std::string_view, 3> CleanupErrorCodes = {"E155004", "E155037",
                                                                      "E155009"};

// svn's error code for a working-copy database another process holds (E200033).
inline constexpr std::string_view BusyErrorCode = "E200033";

// Whether svn's error output names one of CleanupErrorCodes.
bool SaysCleanupNeeded(std::string_view errorOutput);
// Whether svn's error output names BusyErrorCode.
bool SaysCopyBusy(std::string_view errorOutput);

// Whether a process other than this one has the working-copy database of
// `folder` (the ".svn/wc.db" of it or of the nearest folder above it that has
// one) open. Processes of other users, which cannot be looked into, count as
// not using it.
bool WorkingCopyInUse(const std::string& folder);

}  // namespace brimlow
