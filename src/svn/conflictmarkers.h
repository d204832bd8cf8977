// Whether a file still holds the marker lines svn writes into a file it could
// not merge. Marking a conflict resolved and uploading a file both refuse a
// file that does. Standard C++ only.
#pragma once

#include <string_view>

namespace brimlow {

// Whether `content` holds one set of svn's conflict markers: a line beginning
// "<<<<<<< " (svn's label follows: ".mine", ".working", ".mine.txt" with
// preserved extensions), later a line that is exactly "=======", and after it
// a line beginning ">>>>>>> " (".r5", ".merge-right.r5"). The base section
// ("||||||| .r4") between the first two is optional. A line ends at "\n", a
// "\r" before it is ignored, so files with either line break are judged alike.
bool HoldsConflictMarkers(std::string_view content);

}  // namespace brimlow
