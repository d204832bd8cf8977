// The local deletion of a batch: removes one file the user chose, and nothing
// else, whatever the name holds.
#pragma once

#include <string>

namespace brimlow {

// Deletes the item `fileName` names inside the folder `projectPath` ("" is the
// current folder), when it is a regular file or a symbolic link (the link
// itself, never its target). Refuses a folder or any other kind of item, a name
// that is empty, absolute or holds "." or ".." parts, and a name whose folders
// on the way are not plain folders inside the project (a symbolic link there
// could lead anywhere). Returns "" when the item was deleted or is not there,
// otherwise why it was left alone.
std::string DeleteLocalFile(const std::string& projectPath, const std::string& fileName);

}  // namespace brimlow
