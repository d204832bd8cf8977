// The batch's table of operations per state and action, row by row, and how
// queuing uses it. Needs no svn: no row here asks for a working revision.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "svn/svnoperations.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using S = TFileState;
using A = TFileAction;
using Ops = std::vector<std::string>;

// One expected plan: the first three fields are the input to PlanOperations, the other three what
// it has to return. A combination may stand in the table once, since two different plans for it
// could not both hold.
struct TRow {
    S State;
    A Action;
    bool IsDirectory;
    // Compared as a list, so order and repetition count: the conflict rows that commit have
    // "resolveworking" both before and after "updatemine".
    Ops Operations;
    // True just in the rows that contain "mergereverse", which are the uploads over a remote
    // change of content or properties.
    bool NeedsRevision;
    // Expected per row, not as a sum over operation names: "commit" alone and "add" with "commit"
    // both weigh 3. A leading "rm" adds nothing; "rm" with "updatetheir" weighs 2, the same as
    // "updatetheir" alone.
    int Weight;
};

// Every combination that gives more than a bare "rm", for files and folders.
const std::vector<TRow> Rows = {
    {S::fsChangedRemotely, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    {S::fsChangedRemotely, A::faUpdateLocal, true, {"updatetheir"}, false, 2},
    {S::fsChangedRemotely, A::faUpload, false, {"updatemine", "mergereverse", "commit"}, true, 5},
    {S::fsChangedRemotely, A::faUpload, true, {"updatemine", "mergereverse", "commit"}, true, 5},
    {S::fsPropsChangedRemotely, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    {S::fsPropsChangedRemotely, A::faUpdateLocal, true, {"updatetheir"}, false, 2},
    {S::fsPropsChangedRemotely,
     A::faUpload,
     false,
     {"updatemine", "mergereverse", "commit"},
     true,
     5},
    {S::fsPropsChangedRemotely,
     A::faUpload,
     true,
     {"updatemine", "mergereverse", "commit"},
     true,
     5},
    {S::fsChangedLocally, A::faUpdateLocal, false, {"revert"}, false, 1},
    {S::fsChangedLocally, A::faUpdateLocal, true, {"revert"}, false, 1},
    {S::fsChangedLocally, A::faUpload, false, {"commit"}, false, 3},
    {S::fsChangedLocally, A::faUpload, true, {"updatemine", "commit"}, false, 3},
    {S::fsPropsChangedLocally, A::faUpdateLocal, false, {"revert"}, false, 1},
    {S::fsPropsChangedLocally, A::faUpdateLocal, true, {"revert"}, false, 1},
    {S::fsPropsChangedLocally, A::faUpload, false, {"commit"}, false, 3},
    {S::fsPropsChangedLocally, A::faUpload, true, {"updatemine", "commit"}, false, 3},
    {S::fsConflict, A::faUpdateLocal, false, {"resolvetheirs", "revert", "updatetheir"}, false, 4},
    {S::fsConflict, A::faUpdateLocal, true, {"resolvetheirs", "revert", "updatetheir"}, false, 4},
    {S::fsConflict,
     A::faUpload,
     false,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faUpload,
     true,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faRemoveRemote,
     false,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faRemoveRemote,
     true,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faDeleteLocal,
     false,
     {"rm", "resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faDeleteLocal,
     true,
     {"rm", "resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faUpdateLocal,
     false,
     {"resolvetheirs", "revert", "updatetheir"},
     false,
     4},
    {S::fsPropsConflict,
     A::faUpdateLocal,
     true,
     {"resolvetheirs", "revert", "updatetheir"},
     false,
     4},
    {S::fsPropsConflict,
     A::faUpload,
     false,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faUpload,
     true,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faRemoveRemote,
     false,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faRemoveRemote,
     true,
     {"resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faDeleteLocal,
     false,
     {"rm", "resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faDeleteLocal,
     true,
     {"rm", "resolveworking", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsAddedRemotely, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    // a new folder arrives whole
    {S::fsAddedRemotely, A::faUpdateLocal, true, {"updatetree"}, false, 2},
    {S::fsAddedLocally, A::faUpload, false, {"add", "commit"}, false, 3},
    {S::fsAddedLocally, A::faUpload, true, {"add", "commit"}, false, 3},
    {S::fsRemovedRemotely, A::faDeleteLocal, false, {"rm", "updatetheir"}, false, 2},
    {S::fsRemovedRemotely, A::faDeleteLocal, true, {"rm", "updatetheir"}, false, 2},
    {S::fsDeletedLocally, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    {S::fsDeletedLocally, A::faUpdateLocal, true, {"updatetheir"}, false, 2},
    {S::fsDeletedLocally, A::faRemoveRemote, false, {"deleteremote", "commit"}, false, 3},
    {S::fsDeletedLocally, A::faRemoveRemote, true, {"deleteremote", "commit"}, false, 3},
};

// Names a combination in failure messages. The parentheses are needed because + binds tighter than
// the conditional operator.
std::string Describe(S state, A action, bool isDirectory) {
    return std::string(FileStateName(state)) + " " + std::string(FileActionName(action)) +
           (isDirectory ? " folder" : " file");
}

TEST(BatchOperations, ListedRowsGiveTheirOperationsRevisionNeedAndWeight) {
    for (const TRow& row : Rows) {
        // The expectations below do not stop the loop, so one run reports every wrong row, and
        // this trace tells which row each failure belongs to.
        SCOPED_TRACE(Describe(row.State, row.Action, row.IsDirectory));
        TOperationPlan plan = PlanOperations(row.State, row.Action, row.IsDirectory);
        EXPECT_EQ(plan.Operations, row.Operations);
        EXPECT_EQ(plan.NeedsRevision, row.NeedsRevision);
        EXPECT_EQ(plan.Weight, row.Weight);
    }
}

// Checks the complement of Rows, so that the two tests together cover every state and action for
// files and folders. A plan added for a new combination makes this test fail until the combination
// gets its own row.
TEST(BatchOperations, EveryOtherCombinationGivesNothingButTheLocalDeletion) {
    std::set<std::tuple<S, A, bool>> listed;
    for (const TRow& row : Rows) {
        listed.emplace(row.State, row.Action, row.IsDirectory);
    }
    // The casts below turn 0 up to the count minus one into enum values, so the states and the
    // actions must be numbered from 0 without gaps.
    for (int s = 0; s < FileStateCount; ++s) {
        for (int a = 0; a < FileActionCount; ++a) {
            for (bool isDirectory : {false, true}) {
                auto state = static_cast<S>(s);
                auto action = static_cast<A>(a);
                if (listed.count({state, action, isDirectory}) > 0) {
                    continue;
                }
                SCOPED_TRACE(Describe(state, action, isDirectory));
                TOperationPlan plan = PlanOperations(state, action, isDirectory);
                // Deleting locally removes the item from disk whatever its state, for example an
                // unchanged file, and needs no svn step. That is why a plan with an operation can
                // still weigh 0, as expected below.
                EXPECT_EQ(plan.Operations, action == A::faDeleteLocal ? Ops{"rm"} : Ops{});
                EXPECT_FALSE(plan.NeedsRevision);
                EXPECT_EQ(plan.Weight, 0);
            }
        }
    }
}

// Ties the names used in the plans to the command table: a name that is misspelled or renamed on
// one side only fails here. "rm" is covered too, through the conflict rows and those for items
// removed remotely.
TEST(BatchOperations, EveryPlannedOperationHasACommand) {
    for (const TRow& row : Rows) {
        for (const std::string& operation : row.Operations) {
            EXPECT_EQ(OperationCommand(operation).Name, operation);
        }
    }
    // An unknown name has to throw instead of giving back some default command.
    EXPECT_THROW(OperationCommand("nonsense"), std::out_of_range);
}

TEST(BatchOperations, GetOperationsReplacesTheListAndAddsUpTheWeight) {
    TSVNVersionControl vc;
    // The same vector goes through all three calls. It starts with entries that must vanish, and
    // each later call must drop the result of the one before it.
    std::vector<std::string> operations = {"left", "over"};
    EXPECT_FALSE(vc.GetOperations(S::fsAddedLocally, A::faUpload, false, operations));
    EXPECT_EQ(operations, (Ops{"add", "commit"}));
    EXPECT_FALSE(vc.GetOperations(S::fsDeletedLocally, A::faUpdateLocal, false, operations));
    EXPECT_EQ(operations, Ops{"updatetheir"});
    // An upload without changes plans nothing, so the list must come back empty rather than keep
    // "updatetheir" from the call before.
    EXPECT_FALSE(vc.GetOperations(S::fsNoChanges, A::faUpload, false, operations));
    EXPECT_TRUE(operations.empty());
    // The weights add up over the calls on one object: 3 for the added file, 2 for fetching the
    // deleted one again and 0 for the unchanged one.
    EXPECT_EQ(vc.TotalWeight, 5);
}

// Sets only what these tests vary; the other fields, IsDirectory among them, keep their defaults.
TFileStatus Item(const std::string& path, S state, A action) {
    TFileStatus item;
    item.Path = path;
    item.State = state;
    item.Action = action;
    return item;
}

TEST(BatchQueue, QueuesOnlyItemsWithOperationsWhileABatchIsOpen) {
    TSVNVersionControl vc;
    // No batch is open yet, so this item is dropped and does not create a list, although its plan
    // has operations. It must not turn up later either: the list is expected to be empty after the
    // three items below.
    vc.AddChange(Item("before.txt", S::fsAddedLocally, A::faUpload));
    EXPECT_EQ(vc.ChangeList, nullptr);
    vc.BeginChanges();
    // Three ways to have nothing to do: no action chosen, nothing changed, and an upload of a file
    // that exists only in the repository. Each gives an empty plan, so neither the list nor the
    // weight may grow.
    vc.AddChange(Item("none.txt", S::fsAddedLocally, A::faNone));
    vc.AddChange(Item("nothing.txt", S::fsNoChanges, A::faUpload));
    vc.AddChange(Item("wrongway.txt", S::fsAddedRemotely, A::faUpload));
    // Asserted rather than expected, since the next line dereferences the pointer.
    ASSERT_NE(vc.ChangeList, nullptr);
    EXPECT_TRUE(vc.ChangeList->empty());
    EXPECT_EQ(vc.TotalWeight, 0);

    vc.AddChange(Item("new.txt", S::fsAddedLocally, A::faUpload));
    // Its plan is a bare "rm" of weight 0, yet it must be queued: what counts is having an
    // operation, not having a weight.
    vc.AddChange(Item("drop.txt", S::fsNoChanges, A::faDeleteLocal));
    // A shorter list ends the test here, before the items are reached by index. Items are expected
    // in the order they were added.
    ASSERT_EQ(vc.ChangeList->size(), 2u);
    EXPECT_EQ(vc.ChangeList->at(0)->FileName, "new.txt");
    EXPECT_EQ(vc.ChangeList->at(0)->Operations, (Ops{"add", "commit"}));
    EXPECT_EQ(vc.ChangeList->at(1)->Operations, Ops{"rm"});
    // 3 for new.txt and 0 for drop.txt.
    EXPECT_EQ(vc.TotalWeight, 3);
}

}  // namespace
}  // namespace brimlow
