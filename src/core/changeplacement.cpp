#include "core/changeplacement.h"

#include <array>

namespace brimlow {

namespace {

using A = TFileAction;
constexpr TChangeListSide None = TChangeListSide::clNone;
constexpr TChangeListSide Remote = TChangeListSide::clRemote;
constexpr TChangeListSide Local = TChangeListSide::clLocal;

// Indexed by TFileState.
constexpr std::array<TChangePlacement, FileStateCount> Placements = {{
    {None, A::faNone, -1},           // fsNoChanges
    {Remote, A::faUpdateLocal, 2},   // fsChangedRemotely
    {Local, A::faUpload, 0},         // fsChangedLocally
    {Remote, A::faNone, 1},          // fsConflict
    {Remote, A::faUpdateLocal, 2},   // fsPropsChangedRemotely
    {Local, A::faUpload, 0},         // fsPropsChangedLocally
    {Remote, A::faNone, 1},          // fsPropsConflict
    {Remote, A::faUpdateLocal, 2},   // fsAddedRemotely
    {Local, A::faUpload, 3},         // fsAddedLocally
    {Remote, A::faDeleteLocal, 4},   // fsRemovedRemotely
    {Local, A::faRemoveRemote, 10},  // fsDeletedLocally
}};

}  // namespace

const TChangePlacement& ChangePlacement(TFileState state) {
    return Placements.at(static_cast<std::size_t>(state));
}

}  // namespace brimlow
