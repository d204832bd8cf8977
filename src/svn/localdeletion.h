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
// could lead anywhere), and any name with a ".svn" part (svn's own records).
// Returns "" when the item was deleted or is not there,
// otherwise why it was left alone.
// The item goes to the user's trash (see trash.h); only where no trash can
// take it is it deleted for good. `outcome`, when given, receives what became
// of it: "moved to the trash: PATH" or "deleted for good: REASON" ("" when it
// was not there or was left alone).
std::string DeleteLocalFile(const std::string& projectPath, const std::string& fileName,
                            std::string* outcome = nullptr);

// The first part of `fileName` (relative to `projectPath`) that is a symbolic
// link, as the prefix of `fileName` that names it: a folder on the way, or the
// item itself when it leads to a folder. "" when every folder on the way is a
// plain one and the item is no link to a folder (a missing part ends the
// search). A link there would lead svn, or a deletion, out of the project.
std::string LinkOnTheWay(const std::string& projectPath, const std::string& fileName);

}  // namespace brimlow
