// The local deletion of a batch: removes one file the user chose, and nothing
// else, whatever the name holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimlow {

// What became of one local deletion.
enum class TDeletionResult : std::uint8_t {
    drNotThere,        // there was nothing to delete
    drTrashed,         // Where: where the item lies in the trash
    drDeletedForGood,  // Reason: why no trash took it
    drRefused,         // Reason: why it was left alone
    drNotTrashed,      // Reason: why the trash did not take it now; it stays
};
struct TLocalDeletion {
    TDeletionResult Result = TDeletionResult::drNotThere;
    std::string Where;   // trashed only
    std::string Reason;  // empty when trashed or not there
};

// Deletes the item `fileName` names inside the folder `projectPath` ("" is the
// current folder), when it is a regular file or a symbolic link (the link
// itself, never its target). Refuses a folder or any other kind of item, a name
// that is empty, absolute or holds "." or ".." parts, and a name whose folders
// on the way are not plain folders inside the project (a symbolic link there
// could lead anywhere), and any name with a ".svn" part (svn's own records).
// The item goes to the user's trash (see trash.h), and stays where it is when
// the trash cannot take it now (a full disk, a read-only trash). Only where no
// trash can take it at all (DeletionGoesToTrash is false) is it deleted for
// good.
TLocalDeletion DeleteLocalFile(const std::string& projectPath, const std::string& fileName);

// Whether DeleteLocalFile would move `fileName` (inside the folder
// `projectPath`) to a trash; false when it would be deleted for good, because
// no trash can take it. The question before a batch says which.
bool DeletionGoesToTrash(const std::string& projectPath, const std::string& fileName);

// The words the question before a batch uses for a local deletion: the heading
// of its group (marked, translated where shown) and a short form for a line per
// item, which only brimlow-cli prints and, like all its output, in English.
struct TDeletionWords {
    std::string_view Heading;
    std::string_view Short;
};
// "moved to the trash" when DeletionGoesToTrash, else "deleted for good: no
// trash can take it".
const TDeletionWords& DeletionWords(const std::string& projectPath, const std::string& fileName);

// The first part of `fileName` (relative to `projectPath`) that is a symbolic
// link, as the prefix of `fileName` that names it: a folder on the way, or the
// item itself when it leads to a folder. None when every folder on the way is
// a plain one and the item is no link to a folder (a missing part ends the
// search). A link there would lead svn, or a deletion, out of the project.
std::optional<std::string> LinkOnTheWay(const std::string& projectPath,
                                        const std::string& fileName);

}  // namespace brimlow
