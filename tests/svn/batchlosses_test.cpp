// What a batch item would lose, for every state, action and kind of item.
#include "svn/batchlosses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using S = TFileState;
using A = TFileAction;

struct TCase {
    S State;
    A Action;
    bool IsDirectory;
    unsigned Loss;
};

constexpr unsigned Local = lossLocalChanges;
constexpr unsigned Newer = lossNewerRepository;
constexpr unsigned Disk = lossDeletedFromDisk;

// Every combination that loses something; all others lose nothing.
const std::vector<TCase> Losing = {
    {S::fsChangedLocally, A::faUpdateLocal, false, Local},
    {S::fsChangedLocally, A::faUpdateLocal, true, Local},
    {S::fsPropsChangedLocally, A::faUpdateLocal, false, Local},
    {S::fsPropsChangedLocally, A::faUpdateLocal, true, Local},
    {S::fsConflict, A::faUpdateLocal, false, Local},
    {S::fsConflict, A::faUpdateLocal, true, Local},
    {S::fsPropsConflict, A::faUpdateLocal, false, Local},
    {S::fsPropsConflict, A::faUpdateLocal, true, Local},
    {S::fsChangedRemotely, A::faUpload, false, Newer},
    {S::fsChangedRemotely, A::faUpload, true, Newer},
    {S::fsPropsChangedRemotely, A::faUpload, false, Newer},
    {S::fsPropsChangedRemotely, A::faUpload, true, Newer},
    {S::fsConflict, A::faUpload, false, Newer},
    {S::fsConflict, A::faUpload, true, Newer},
    {S::fsConflict, A::faRemoveRemote, false, Newer},
    {S::fsConflict, A::faRemoveRemote, true, Newer},
    {S::fsPropsConflict, A::faUpload, false, Newer},
    {S::fsPropsConflict, A::faUpload, true, Newer},
    {S::fsPropsConflict, A::faRemoveRemote, false, Newer},
    {S::fsPropsConflict, A::faRemoveRemote, true, Newer},
    // svn's conflict is settled with the working file, which goes to the trash;
    // the repository's version takes its place
    {S::fsConflict, A::faDeleteLocal, false, Local | Disk},
    {S::fsConflict, A::faDeleteLocal, true, Local},
    {S::fsPropsConflict, A::faDeleteLocal, false, Local | Disk},
    {S::fsPropsConflict, A::faDeleteLocal, true, Local},
    {S::fsChangedLocally, A::faDeleteLocal, false, Disk},
    {S::fsPropsChangedLocally, A::faDeleteLocal, false, Disk},
    // an unversioned file
    {S::fsAddedLocally, A::faDeleteLocal, false, Disk},
};

std::string Describe(S state, A action, bool isDirectory) {
    return std::string(FileStateName(state)) + " " + std::string(FileActionName(action)) +
           (isDirectory ? " folder" : " file");
}

TEST(BatchLosses, EveryStateActionAndKind) {
    std::set<std::tuple<S, A, bool>> listed;
    for (const TCase& c : Losing) {
        SCOPED_TRACE(Describe(c.State, c.Action, c.IsDirectory));
        EXPECT_EQ(WhatWouldBeLost(c.State, c.Action, c.IsDirectory), c.Loss);
        listed.emplace(c.State, c.Action, c.IsDirectory);
    }
    for (int s = 0; s < FileStateCount; ++s) {
        for (int a = 0; a < FileActionCount; ++a) {
            for (bool isDirectory : {false, true}) {
                auto state = static_cast<S>(s);
                auto action = static_cast<A>(a);
                if (listed.count({state, action, isDirectory}) == 0) {
                    EXPECT_EQ(WhatWouldBeLost(state, action, isDirectory), lossNone)
                        << Describe(state, action, isDirectory);
                }
            }
        }
    }
}

TEST(BatchLosses, ABatchNamesOnlyItsLosingItemsInOrder) {
    TFileStatus kept{"kept.txt", {}, false, S::fsChangedLocally, A::faUpload};
    TFileStatus reverted{"reverted.txt", {}, false, S::fsChangedLocally, A::faUpdateLocal};
    TFileStatus overwritten{"theirs.txt", {}, false, S::fsChangedRemotely, A::faUpload};
    TFileStatus fetched{"fetched.txt", {}, false, S::fsChangedRemotely, A::faUpdateLocal};
    std::vector<TItemLoss> losses = BatchLosses({&kept, &reverted, &overwritten, &fetched});
    ASSERT_EQ(losses.size(), 2u);
    EXPECT_EQ(losses[0].Item, &reverted);
    EXPECT_EQ(losses[0].Loss, lossLocalChanges);
    EXPECT_EQ(losses[1].Item, &overwritten);
    EXPECT_EQ(losses[1].Loss, lossNewerRepository);
    EXPECT_TRUE(BatchLosses({&kept, &fetched}).empty());
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

TFileStatus WithFacts(S state, A action, bool isDirectory, TItemStatus item, TItemStatus props) {
    TFileStatus status;
    status.Path = "f";
    status.State = state;
    status.Action = action;
    status.IsDirectory = isDirectory;
    status.Facts.Item = item;
    status.Facts.Props = props;
    return status;
}

// The facts name losses the state alone does not show.
TEST(BatchLosses, FactsShowWhatTheStateHides) {
    using I = TItemStatus;
    // a local property edit goes with the update that takes the repository's file
    TFileStatus props =
        WithFacts(S::fsChangedRemotely, A::faUpdateLocal, false, I::isNormal, I::isModified);
    EXPECT_EQ(WhatWouldBeLost(props), lossLocalChanges);
    // a scheduled deletion is undone by the revert
    EXPECT_EQ(WhatWouldBeLost(
                  WithFacts(S::fsDeletedLocally, A::faUpdateLocal, false, I::isDeleted, I::isNone)),
              lossLocalChanges);
    // svn's own merge keeps both sides
    EXPECT_EQ(WhatWouldBeLost(
                  WithFacts(S::fsConflict, A::faUpdateLocal, false, I::isModified, I::isNone)),
              lossNone);
    // undoing a move discards it and deletes the moved copy
    TFileStatus moved =
        WithFacts(S::fsAddedLocally, A::faUpdateLocal, false, I::isAdded, I::isNone);
    moved.Facts.Copied = true;
    moved.Facts.Rare = TSharedRareFacts::Make();
    moved.Facts.Rare->MovedFrom = "old.txt";
    EXPECT_EQ(WhatWouldBeLost(moved), lossLocalChanges | lossDeletedFromDisk);
    moved.Action = A::faUpload;
    EXPECT_EQ(WhatWouldBeLost(moved), lossNone);
}

// Keeping the user's side of a text conflict svn recorded: the question names
// what is committed, from the file as it is when asked.
TEST(BatchLosses, SvnsConflictMarkersInTheFileNameTheUsersOwnVersion) {
    test::TTempDir dir;
    TFileStatus item = WithFacts(S::fsConflict, A::faUpload, false, TItemStatus::isConflicted,
                                 TItemStatus::isNone);
    item.Root = MakeRootPath(dir.Path());
    item.Path = "f";
    test::WriteFile(item.FullPath(), "<<<<<<< .mine\nmine\n=======\ntheirs\n>>>>>>> .r2\n");
    EXPECT_EQ(WhatWouldBeLost(item), lossOwnVersionCommitted);
    item.Action = A::faRemoveRemote;
    EXPECT_EQ(WhatWouldBeLost(item), lossOwnVersionCommitted);
    // the user merged by hand: that file is committed over the newer version
    item.Action = A::faUpload;
    test::WriteFile(item.FullPath(), "mine and theirs\n");
    EXPECT_EQ(WhatWouldBeLost(item), lossNewerRepository);
    const auto& kinds = LossKinds();
    auto own = std::find_if(kinds.begin(), kinds.end(), [](const TLossKind& kind) {
        return kind.Loss == lossOwnVersionCommitted;
    });
    ASSERT_NE(own, kinds.end());
    EXPECT_NE(own->Heading.find("your own version"), std::string_view::npos);
    EXPECT_NE(own->Heading.find("conflict markers are dropped"), std::string_view::npos);
}

}  // namespace
}  // namespace brimlow
