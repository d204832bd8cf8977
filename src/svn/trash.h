// The user's trash as file managers keep it (the freedesktop.org trash): a
// trashed file lies in TRASH/files/NAME beside TRASH/info/NAME.trashinfo, which
// records where it was and when it was trashed, so the file manager can put it
// back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

// One trash a file may go to.
struct TTrashPlace {
    std::string Folder;  // the trash folder (holding "files" and "info")
    std::string Top;     // the top folder of a top-directory trash; "" for the home trash
    bool Copy = false;   // the file lies on another file system: copied, then removed
    bool operator==(const TTrashPlace&) const = default;
};

// What the trash rule is decided from, gathered from the environment and the
// file systems by TrashPlaces.
struct TTrashFacts {
    std::optional<std::string> Home;  // the home trash folder, when one is set
    bool HomeOnFileSystem = false;    // it lies on the file system of the file
    std::string Top;                  // the top folder of the file's file system ("" for "/")
    std::string TopTrash;             // the trash folder that top folder would hold
    std::string Project;              // the project folder (real path)
};

// The trashes a file may go to, first choice first; empty when no trash can take
// it. The home trash takes a file of its own file system; a file of another one
// goes to that file system's top-directory trash, else is copied to the home
// trash. A trash folder that lies inside the project is never used (a working
// copy at the top of its own file system would hold it and offer it for
// upload); for a file of the home's file system, the top-directory trash then
// takes the place of the home trash.
std::vector<TTrashPlace> ChooseTrashPlaces(const TTrashFacts& facts);

// ChooseTrashPlaces for a file in the absolute real folder `folder` on the file
// system `device`, inside the real project folder `project`. Looks, makes
// nothing: the home trash is $XDG_DATA_HOME/Trash (by default
// ~/.local/share/Trash); a top folder's trash is $top/.Trash/$uid when
// $top/.Trash is a sticky folder (no link), else $top/.Trash-$uid.
std::vector<TTrashPlace> TrashPlaces(dev_t device, const std::string& folder,
                                     const std::string& project);

// Whether a trash can take the file at the absolute real path `originalPath`
// inside the real project folder `project` (TrashPlaces is not empty).
bool TrashCanTake(const std::string& originalPath, const std::string& project);

// Whether `path` (relative to the project folder) is a top-directory trash
// folder at the project's top: ".Trash" or ".Trash-" and more.
bool IsTopTrashFolderName(std::string_view path);

enum class TTrashResult : std::uint8_t {
    trTrashed,  // Where: the trashed file's path
    trNoTrash,  // no trash can take it (TrashPlaces is empty); Reason says so
    trFailed,   // a trash could not take it now (a full disk, a read-only trash); Reason
};
struct TTrashOutcome {
    TTrashResult Result = TTrashResult::trFailed;
    std::string Where;
    std::string Reason;  // why it was not trashed; empty when trashed
};

// Moves the entry `name` of the open folder `folderFd` into the first trash of
// TrashPlaces that takes it; `originalPath` is its absolute real path, inside
// the real folder `project`. Folders of the trash are made as needed (mode
// 0700). A name already in the trash gets a number ("a.2.txt"). The entry is
// renamed, or on another file system copied (a link as a link) and then
// removed; it is never followed. Unless trashed, the entry stays where it is
// and no part of the trash it tried (info file, copy) is left behind.
TTrashOutcome MoveToTrash(int folderFd, const std::string& name, const std::string& originalPath,
                          const std::string& project);

// The .trashinfo text for `path` trashed at `when` (local time): the path
// percent-encoded (absolute for the home trash, relative to the top folder for
// a top-directory trash), the date as YYYY-MM-DDThh:mm:ss.
std::string TrashInfoText(const std::string& path, std::time_t when);

}  // namespace brimlow
