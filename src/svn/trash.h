// The user's trash as file managers keep it (the freedesktop.org trash): a
// trashed file lies in TRASH/files/NAME beside TRASH/info/NAME.trashinfo, which
// records where it was and when it was trashed, so the file manager can put it
// back.
#pragma once

#include <ctime>
#include <string>

namespace brimlow {

struct TTrashOutcome {
    bool Trashed = false;
    std::string Where;  // the trashed file's path, when Trashed
    std::string Why;    // why no trash took it, when not Trashed
};

// Moves the entry `name` of the open folder `folderFd` into the trash of its
// file system; `originalPath` is its absolute path, as the trash records it.
// The home trash ($XDG_DATA_HOME/Trash, by default ~/.local/share/Trash) takes
// files on its own file system; a file on another one goes to that file
// system's top folder: $topdir/.Trash/$uid when $topdir/.Trash is a sticky
// folder (no link), else $topdir/.Trash-$uid. Folders of the trash are made
// as needed (mode 0700). A name already in the trash gets a number
// ("a.2.txt"). The entry is renamed, never copied or followed; when no trash
// can take it, nothing is changed.
TTrashOutcome MoveToTrash(int folderFd, const std::string& name, const std::string& originalPath);

// The .trashinfo text for `originalPath` trashed at `when` (local time): the
// path percent-encoded, the date as YYYY-MM-DDThh:mm:ss.
std::string TrashInfoText(const std::string& originalPath, std::time_t when);

}  // namespace brimlow
