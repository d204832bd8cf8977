/*
 * Answers every state from one constant table, so a lookup is an array index and the reference
 * returned stays valid for the program's life. Both conflict states stand on the repository side
 * yet propose no action.
 */
#include "core/changeplacement.h"

#include <array>

#include "core/rowimage.h"

namespace brimlow {

namespace {

using A = TFileAction;
constexpr TChangeListSide None = TChangeListSide::clNone;
constexpr TChangeListSide Remote = TChangeListSide::clRemote;
constexpr TChangeListSide Local = TChangeListSide::clLocal;

// Indexed by TFileState.
constexpr std::array<TChangePlacement, FileStateCount> Placements = {{
    {None, A::faNone, ImgNone},                     // fsNoChanges
    {Remote, A::faUpdateLocal, ImgFromRepository},  // fsChangedRemotely
    {Local, A::faUpload, ImgUpload},                // fsChangedLocally
    {Remote, A::faNone, ImgConflict},               // fsConflict
    {Remote, A::faUpdateLocal, ImgFromRepository},  // fsPropsChangedRemotely
    {Local, A::faUpload, ImgUpload},                // fsPropsChangedLocally
    {Remote, A::faNone, ImgConflict},               // fsPropsConflict
    {Remote, A::faUpdateLocal, ImgFromRepository},  // fsAddedRemotely
    {Local, A::faUpload, ImgNewLocal},              // fsAddedLocally
    {Remote, A::faDeleteLocal, ImgDeleteLocal},     // fsRemovedRemotely
    {Local, A::faRemoveRemote, ImgDeletedLocally},  // fsDeletedLocally
}};

}  // namespace

const TChangePlacement& ChangePlacement(TFileState state) {
    // The state's ordinal is the row: fsAddedLocally is 8 and reads the ninth row, an upload with
    // ImgNewLocal. A new state needs its row at the same position, since std::array zero-fills
    // missing rows without an error. An ordinal past the table throws std::out_of_range.
    return Placements.at(static_cast<std::size_t>(state));
}

}  // namespace brimlow
