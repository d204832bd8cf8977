// The changes page's placement of every state, row by row.
#include <gtest/gtest.h>

#include "core/changeplacement.h"

namespace brimlow {
namespace {

using S = TFileState;
using A = TFileAction;
using L = TChangeListSide;

struct TRow {
    S State;
    L Side;
    A Action;
    int BaseImage;
};

// The side does not decide the action: both conflict states are listed as remote but propose
// faNone, while the other remote states propose updating or deleting the local file. Only
// fsNoChanges belongs to neither list, and its image is -1.
TEST(ChangePlacement, EveryStateGoesToItsListWithItsProposalAndImage) {
    const TRow rows[] = {
        {S::fsNoChanges, L::clNone, A::faNone, -1},
        {S::fsChangedRemotely, L::clRemote, A::faUpdateLocal, 2},
        {S::fsChangedLocally, L::clLocal, A::faUpload, 0},
        {S::fsConflict, L::clRemote, A::faNone, 1},
        {S::fsPropsChangedRemotely, L::clRemote, A::faUpdateLocal, 2},
        {S::fsPropsChangedLocally, L::clLocal, A::faUpload, 0},
        {S::fsPropsConflict, L::clRemote, A::faNone, 1},
        {S::fsAddedRemotely, L::clRemote, A::faUpdateLocal, 2},
        {S::fsAddedLocally, L::clLocal, A::faUpload, 3},
        {S::fsRemovedRemotely, L::clRemote, A::faDeleteLocal, 4},
        {S::fsDeletedLocally, L::clLocal, A::faRemoveRemote, 10},
    };
    // A state added to the enumeration stops the build here until it gets a row. Only the number
    // of rows is compared, so each state needs a row of its own.
    static_assert(sizeof(rows) / sizeof(rows[0]) == FileStateCount);
    for (const TRow& row : rows) {
        SCOPED_TRACE(std::string(FileStateName(row.State)));
        const TChangePlacement& placement = ChangePlacement(row.State);
        EXPECT_EQ(placement.Side, row.Side);
        EXPECT_EQ(placement.Action, row.Action);
        EXPECT_EQ(placement.BaseImage, row.BaseImage);
    }
}

}  // namespace
}  // namespace brimlow
