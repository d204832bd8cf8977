// Moving a file to a trash on another file system, where it cannot be renamed.
#pragma once

#include <string>

namespace brimlow {

// Copies the regular file or symbolic link `name` of the open folder `fromFd` to
// the new entry `toName` of the open folder `toFd` (a link as a link, a file
// with its permission bits and times, flushed to disk), then removes `name`.
// False, with errno set, when any step fails: then `name` stays and no copy is
// left behind (EEXIST: `toName` is taken).
bool CopyEntryAway(int fromFd, const std::string& name, int toFd, const std::string& toName);

}  // namespace brimlow
