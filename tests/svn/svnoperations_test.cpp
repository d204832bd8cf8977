// The batch's table of operations per state and action, row by row, and how
// queuing uses it. Needs no svn: no row here asks for a working revision.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "svn/svnoperations.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using S = TFileState;
using A = TFileAction;
using Ops = std::vector<std::string>;

// Checks how a batch turns an item's state and action into svn operations, and which items it
// queues. One table lists plans by state, action and kind of item; the tests read it forwards, for
// the rows it has, and backwards, to require that a combination it lacks plans nothing or a bare
// "rm". A second table starts from an item's facts, which can change the plan for the same state
// and action. Further tests drive TSVNVersionControl itself, where plans end up in ChangeList and
// their weights add up in TotalWeight.
struct TRow {
    S State;
    A Action;
    // Files and folders have rows of their own because their plans can differ: taking a remote
    // change is "updatetheir" for a file and "updatemerge" for a folder.
    bool IsDirectory;
    // Compared as an ordered list, so the sequence is part of the expectation: "add" has to stand
    // before "commit".
    Ops Operations;
    // True in just the rows that contain "mergereverse", the uploads over an item changed
    // remotely.
    bool NeedsRevision;
    // Belongs to the plan as a whole and is no sum over its operations: "updatemerge" alone weighs
    // 2 and "commit" alone 3, yet a folder's "updatemerge", "commit" also weighs 3.
    int Weight;
};

// Every combination that gives more than a bare "rm", for files and folders.
const std::vector<TRow> Rows = {
    {S::fsChangedRemotely, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    {S::fsChangedRemotely, A::faUpdateLocal, true, {"updatemerge"}, false, 2},
    {S::fsChangedRemotely, A::faUpload, false, {"updatemine", "mergereverse", "commit"}, true, 5},
    {S::fsChangedRemotely, A::faUpload, true, {"updatemerge", "mergereverse", "commit"}, true, 5},
    {S::fsPropsChangedRemotely, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    {S::fsPropsChangedRemotely, A::faUpdateLocal, true, {"updatemerge"}, false, 2},
    {S::fsPropsChangedRemotely,
     A::faUpload,
     false,
     {"updatemine", "mergereverse", "commit"},
     true,
     5},
    {S::fsPropsChangedRemotely,
     A::faUpload,
     true,
     {"updatemerge", "mergereverse", "commit"},
     true,
     5},
    {S::fsChangedLocally, A::faUpdateLocal, false, {"revert"}, false, 1},
    {S::fsChangedLocally, A::faUpdateLocal, true, {"revert"}, false, 1},
    {S::fsChangedLocally, A::faUpload, false, {"commit"}, false, 3},
    {S::fsChangedLocally, A::faUpload, true, {"updatemerge", "commit"}, false, 3},
    {S::fsPropsChangedLocally, A::faUpdateLocal, false, {"revert"}, false, 1},
    {S::fsPropsChangedLocally, A::faUpdateLocal, true, {"revert"}, false, 1},
    {S::fsPropsChangedLocally, A::faUpload, false, {"commit"}, false, 3},
    {S::fsPropsChangedLocally, A::faUpload, true, {"updatemerge", "commit"}, false, 3},
    {S::fsConflict, A::faUpdateLocal, false, {"resolvetheirs", "revert", "updatetheir"}, false, 4},
    {S::fsConflict, A::faUpdateLocal, true, {"resolvetheirs", "revert", "updatemerge"}, false, 4},
    {S::fsConflict,
     A::faUpload,
     false,
     {"resolvekeep", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faUpload,
     true,
     {"resolvekeep", "updatemerge", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faRemoveRemote,
     false,
     {"resolvekeep", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faRemoveRemote,
     true,
     {"resolvekeep", "updatemerge", "resolveworking", "commit"},
     false,
     5},
    {S::fsConflict,
     A::faDeleteLocal,
     false,
     {"resolveworking", "rm", "revert", "updatetheir"},
     false,
     4},
    {S::fsConflict,
     A::faDeleteLocal,
     true,
     {"resolveworking", "rm", "revert", "updatemerge"},
     false,
     4},
    {S::fsPropsConflict,
     A::faUpdateLocal,
     false,
     {"resolvetheirs", "revert", "updatetheir"},
     false,
     4},
    {S::fsPropsConflict,
     A::faUpdateLocal,
     true,
     {"resolvetheirs", "revert", "updatemerge"},
     false,
     4},
    {S::fsPropsConflict,
     A::faUpload,
     false,
     {"resolvekeep", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faUpload,
     true,
     {"resolvekeep", "updatemerge", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faRemoveRemote,
     false,
     {"resolvekeep", "updatemine", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faRemoveRemote,
     true,
     {"resolvekeep", "updatemerge", "resolveworking", "commit"},
     false,
     5},
    {S::fsPropsConflict,
     A::faDeleteLocal,
     false,
     {"resolveworking", "rm", "revert", "updatetheir"},
     false,
     4},
    {S::fsPropsConflict,
     A::faDeleteLocal,
     true,
     {"resolveworking", "rm", "revert", "updatemerge"},
     false,
     4},
    {S::fsAddedRemotely, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    // a new folder arrives whole
    {S::fsAddedRemotely, A::faUpdateLocal, true, {"updatetree"}, false, 2},
    {S::fsAddedLocally, A::faUpload, false, {"add", "commit"}, false, 3},
    {S::fsAddedLocally, A::faUpload, true, {"add", "commit"}, false, 3},
    {S::fsRemovedRemotely, A::faDeleteLocal, false, {"rm", "updatetheir"}, false, 2},
    {S::fsRemovedRemotely, A::faDeleteLocal, true, {"rm", "updatemerge"}, false, 2},
    {S::fsDeletedLocally, A::faUpdateLocal, false, {"updatetheir"}, false, 2},
    {S::fsDeletedLocally, A::faUpdateLocal, true, {"updatemerge"}, false, 2},
    // the repository's item goes, the local one stays unversioned with its changes
    {S::fsChangedLocally, A::faRemoveRemote, false, {"deleteremote", "commit"}, false, 3},
    {S::fsChangedLocally, A::faRemoveRemote, true, {"deleteremote", "commit"}, false, 3},
    {S::fsPropsChangedLocally, A::faRemoveRemote, false, {"deleteremote", "commit"}, false, 3},
    {S::fsPropsChangedLocally, A::faRemoveRemote, true, {"deleteremote", "commit"}, false, 3},
    {S::fsDeletedLocally, A::faRemoveRemote, false, {"deleteremote", "commit"}, false, 3},
    {S::fsDeletedLocally, A::faRemoveRemote, true, {"deleteremote", "commit"}, false, 3},
};

// Labels the combination under test. The loops below run the same EXPECT lines for many
// combinations, so without this label in the trace a failure would not tell which one broke.
std::string Describe(S state, A action, bool isDirectory) {
    return std::string(FileStateName(state)) + " " + std::string(FileActionName(action)) +
           (isDirectory ? " folder" : " file");
}

TEST(BatchOperations, ListedRowsGiveTheirOperationsRevisionNeedAndWeight) {
    for (const TRow& row : Rows) {
        // The trace lasts until the end of this pass of the loop, so it covers the three checks
        // below and not those of the next row.
        SCOPED_TRACE(Describe(row.State, row.Action, row.IsDirectory));
        TOperationPlan plan = PlanOperations(row.State, row.Action, row.IsDirectory);
        EXPECT_EQ(plan.Operations, row.Operations);
        EXPECT_EQ(plan.NeedsRevision, row.NeedsRevision);
        EXPECT_EQ(plan.Weight, row.Weight);
    }
}

// Tests the complement of Rows. A combination added to the planner but not to the table fails
// here, and one added to the table is taken out of this test and checked by the one above. For
// example fsNoChanges with faUpload must plan nothing, while fsNoChanges with faDeleteLocal must
// plan "rm".
TEST(BatchOperations, EveryOtherCombinationGivesNothingButTheLocalDeletion) {
    // Holds only the key of a row. Two rows with the same key would merge here without notice, so
    // a contradiction between them shows up only in the test of the listed rows.
    std::set<std::tuple<S, A, bool>> listed;
    for (const TRow& row : Rows) {
        listed.emplace(row.State, row.Action, row.IsDirectory);
    }
    // Counting and casting needs the enumerators of both enums to run from 0 to the count less one
    // without gaps. A new enumerator that is included in the count is then covered here without
    // further work.
    for (int s = 0; s < FileStateCount; ++s) {
        for (int a = 0; a < FileActionCount; ++a) {
            for (bool isDirectory : {false, true}) {
                auto state = static_cast<S>(s);
                auto action = static_cast<A>(a);
                // The rows in the table have their own expectations, so they are passed over
                // before anything is planned.
                if (listed.count({state, action, isDirectory}) > 0) {
                    continue;
                }
                SCOPED_TRACE(Describe(state, action, isDirectory));
                TOperationPlan plan = PlanOperations(state, action, isDirectory);
                // The local deletion does not depend on the state: where no row says otherwise it
                // is "rm" alone. It still weighs 0, as the check below requires, so a batch of
                // nothing but such deletions has no weight at all.
                EXPECT_EQ(plan.Operations, action == A::faDeleteLocal ? Ops{"rm"} : Ops{});
                EXPECT_FALSE(plan.NeedsRevision);
                EXPECT_EQ(plan.Weight, 0);
            }
        }
    }
}

// Plans are lists of plain strings, so the compiler cannot catch a name that has no command behind
// it. This looks up each name used in Rows and requires the command to carry the same name.
TEST(BatchOperations, EveryPlannedOperationHasACommand) {
    for (const TRow& row : Rows) {
        for (const std::string& operation : row.Operations) {
            // decided when its pass runs, into one of two resolves
            if (operation == SvnOp::ResolveKeep) {
                EXPECT_EQ(OperationCommand(SvnOp::ResolveMine).Name, SvnOp::ResolveMine);
                EXPECT_EQ(OperationCommand(SvnOp::ResolveWorking).Name, SvnOp::ResolveWorking);
                continue;
            }
            EXPECT_EQ(OperationCommand(operation).Name, operation);
        }
    }
    // An unknown name throws instead of yielding an empty command, so a misspelt operation shows
    // up at the lookup.
    EXPECT_THROW(OperationCommand("nonsense"), std::out_of_range);
}

// The list and the weight behave differently over several calls: the list holds the latest plan
// only, the weight grows with each call on the same object. The result is false each time, and
// none of these three plans needs a revision.
TEST(BatchOperations, GetOperationsReplacesTheListAndAddsUpTheWeight) {
    TSVNVersionControl vc;
    // Filled beforehand so that appending to the list instead of replacing it would be noticed.
    std::vector<std::string> operations = {"left", "over"};
    EXPECT_FALSE(vc.GetOperations(S::fsAddedLocally, A::faUpload, false, operations));
    EXPECT_EQ(operations, (Ops{"add", "commit"}));
    EXPECT_FALSE(vc.GetOperations(S::fsDeletedLocally, A::faUpdateLocal, false, operations));
    EXPECT_EQ(operations, Ops{"updatetheir"});
    // An empty plan must clear the list as well; otherwise "updatetheir" from the call before
    // would still be in it.
    EXPECT_FALSE(vc.GetOperations(S::fsNoChanges, A::faUpload, false, operations));
    EXPECT_TRUE(operations.empty());
    // Adding and committing weighs 3, the update 2 and the empty plan 0, which makes 5.
    EXPECT_EQ(vc.TotalWeight, 5);
}

// Sets the state directly and leaves the other members, among them IsDirectory and Facts, as
// TFileStatus creates them. Tests that depend on facts have to fill them in afterwards or use
// ItemOf.
TFileStatus Item(const std::string& path, S state, A action) {
    TFileStatus item;
    item.Path = path;
    item.State = state;
    item.Action = action;
    return item;
}

TEST(BatchQueue, QueuesOnlyItemsWithOperationsWhileABatchIsOpen) {
    TSVNVersionControl vc;
    // No batch is open yet, so the change is dropped and no list is created for it. A caller has
    // to call BeginChanges first or its items are lost.
    vc.AddChange(Item("before.txt", S::fsAddedLocally, A::faUpload));
    EXPECT_EQ(vc.ChangeList, nullptr);
    vc.BeginChanges();
    // Three ways to have nothing to do: no action chosen, no change to act on, and an upload of
    // something that exists only on the remote side. The last has no row in the table, so its plan
    // is empty.
    vc.AddChange(Item("none.txt", S::fsAddedLocally, A::faNone));
    vc.AddChange(Item("nothing.txt", S::fsNoChanges, A::faUpload));
    vc.AddChange(Item("wrongway.txt", S::fsAddedRemotely, A::faUpload));
    // Stops the test here if the list is missing, since the next line dereferences it. An open
    // batch has a list even while nothing is queued.
    ASSERT_NE(vc.ChangeList, nullptr);
    EXPECT_TRUE(vc.ChangeList->empty());
    EXPECT_EQ(vc.TotalWeight, 0);

    vc.AddChange(Item("new.txt", S::fsAddedLocally, A::faUpload));
    // Queued although its plan weighs 0: what counts is whether there are operations, not whether
    // there is weight.
    vc.AddChange(Item("drop.txt", S::fsNoChanges, A::faDeleteLocal));
    ASSERT_EQ(vc.ChangeList->size(), 2u);
    EXPECT_EQ(vc.ChangeList->at(0)->FileName, "new.txt");
    EXPECT_EQ(vc.ChangeList->at(0)->Operations, (Ops{"add", "commit"}));
    EXPECT_EQ(vc.ChangeList->at(1)->Operations, Ops{"rm"});
    // The 3 of "add" and "commit" plus 0 for the bare "rm".
    EXPECT_EQ(vc.TotalWeight, 3);
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

using I = TItemStatus;

// An item as the scan makes it: its facts first, the state derived from them.
struct TFactsCase {
    // Serves as the item's path and as the first part of the trace label.
    const char* Name;
    // Written out by hand and not computed from the facts below, so a new case has to give a state
    // that fits its facts.
    S State;
    A Action;
    bool IsDirectory;
    // Separates cases that share state and action: an fsAddedLocally file to upload plans "add",
    // "commit" while isUnversioned, but only "commit" once it is isAdded.
    I Item;
    // A local change may be in the properties alone: mixed.txt has isNormal here above and
    // isModified in this field, and still gets "updatemerge" like both.txt.
    I Props;
    I ReposItem;
    // Set on the new end of a move, while MovedTo is set on the old end. Either end must plan the
    // whole move and name the other one in Along.
    const char* MovedFrom;
    const char* MovedTo;
    // The topmost folder that is itself newly added. For new/sub/f.txt it is "new", and the plan
    // then takes along "new/sub" and "new".
    const char* AddedAncestor;
    bool Copied;
    Ops Operations;
    // Further paths the plan covers besides the item: the other end of a move, or the added
    // folders above the item, from the innermost outwards.
    Ops Along;
    // The path that "rmleftbehind" is about. Undoing the move of b.txt to c.txt names c.txt, the
    // new place, whichever end the user picked; undoing the move of folder A to B has no such
    // step.
    const char* LeftBehind;
};

// Builds the item for the planner from one case. State and facts are set independently of each
// other, so a case can test precisely where the facts override the table of states.
TFileStatus ItemOf(const TFactsCase& c) {
    TFileStatus item;
    item.Path = std::string(c.Name);
    item.State = c.State;
    item.Action = c.Action;
    item.IsDirectory = c.IsDirectory;
    item.Facts.Item = c.Item;
    item.Facts.Props = c.Props;
    item.Facts.ReposItem = c.ReposItem;
    item.Facts.Copied = c.Copied;
    // The rare facts are filled in through this pointer first and attached to the item last.
    auto rare = TSharedRareFacts::Make();
    rare->MovedFrom = c.MovedFrom;
    rare->MovedTo = c.MovedTo;
    rare->AddedAncestor = c.AddedAncestor;
    item.Facts.Rare = rare;
    return item;
}

// What the facts change against the table of states.
const std::vector<TFactsCase> FactsCases = {
    // a move is one change, from either side
    {"c.txt",
     S::fsAddedLocally,
     A::faUpload,
     false,
     I::isAdded,
     I::isNone,
     I::isNone,
     "b.txt",
     "",
     "",
     true,
     {"commit"},
     {"b.txt"},
     ""},
    {"b.txt",
     S::fsDeletedLocally,
     A::faRemoveRemote,
     false,
     I::isDeleted,
     I::isNone,
     I::isNone,
     "",
     "c.txt",
     "",
     false,
     {"commit"},
     {"c.txt"},
     ""},
    {"B",
     S::fsAddedLocally,
     A::faUpload,
     true,
     I::isAdded,
     I::isNone,
     I::isNone,
     "A",
     "",
     "",
     true,
     {"committree"},
     {"A"},
     ""},
    {"c.txt",
     S::fsAddedLocally,
     A::faUpdateLocal,
     false,
     I::isAdded,
     I::isNone,
     I::isNone,
     "b.txt",
     "",
     "",
     true,
     {"reverttree", "rmleftbehind"},
     {"b.txt"},
     "c.txt"},
    {"b.txt",
     S::fsDeletedLocally,
     A::faUpdateLocal,
     false,
     I::isDeleted,
     I::isNone,
     I::isNone,
     "",
     "c.txt",
     "",
     false,
     {"reverttree", "rmleftbehind"},
     {"c.txt"},
     "c.txt"},
    {"A",
     S::fsDeletedLocally,
     A::faUpdateLocal,
     true,
     I::isDeleted,
     I::isNone,
     I::isNone,
     "",
     "B",
     "",
     false,
     {"reverttree"},
     {"B"},
     ""},
    // scheduled items commit as svn holds them
    {"d.txt",
     S::fsAddedLocally,
     A::faUpload,
     false,
     I::isAdded,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     true,
     {"commit"},
     {},
     ""},
    {"n.txt",
     S::fsAddedLocally,
     A::faUpload,
     false,
     I::isAdded,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"commit"},
     {},
     ""},
    {"n.txt",
     S::fsAddedLocally,
     A::faUpdateLocal,
     false,
     I::isAdded,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {},
     {},
     ""},
    {"gone.txt",
     S::fsDeletedLocally,
     A::faRemoveRemote,
     false,
     I::isDeleted,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"commit"},
     {},
     ""},
    {"gone.txt",
     S::fsDeletedLocally,
     A::faUpdateLocal,
     false,
     I::isDeleted,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"revert"},
     {},
     ""},
    {"gone",
     S::fsDeletedLocally,
     A::faUpdateLocal,
     true,
     I::isDeleted,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"reverttree"},
     {},
     ""},
    {"r.txt",
     S::fsChangedLocally,
     A::faUpload,
     false,
     I::isReplaced,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"commit"},
     {},
     ""},
    {"new",
     S::fsAddedLocally,
     A::faUpload,
     true,
     I::isAdded,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"committree"},
     {},
     ""},
    // new folders come with their content; inside an added folder, with it
    {"fresh",
     S::fsAddedLocally,
     A::faUpload,
     true,
     I::isUnversioned,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"addtree", "committree"},
     {},
     ""},
    {"new/sub/f.txt",
     S::fsAddedLocally,
     A::faUpload,
     false,
     I::isAdded,
     I::isNone,
     I::isNone,
     "",
     "",
     "new",
     false,
     {"commit"},
     {"new/sub", "new"},
     ""},
    {"new/g.txt",
     S::fsAddedLocally,
     A::faUpload,
     false,
     I::isUnversioned,
     I::isNone,
     I::isNone,
     "",
     "",
     "new",
     false,
     {"add", "commit"},
     {"new"},
     ""},
    // changed on both sides, not conflicted in svn: svn's own merge
    {"both.txt",
     S::fsConflict,
     A::faUpdateLocal,
     false,
     I::isModified,
     I::isNone,
     I::isModified,
     "",
     "",
     "",
     false,
     {"updatemerge"},
     {},
     ""},
    {"mixed.txt",
     S::fsConflict,
     A::faUpdateLocal,
     false,
     I::isNormal,
     I::isModified,
     I::isModified,
     "",
     "",
     "",
     false,
     {"updatemerge"},
     {},
     ""},
    {"props",
     S::fsPropsConflict,
     A::faUpdateLocal,
     true,
     I::isNormal,
     I::isModified,
     I::isNone,
     "",
     "",
     "",
     false,
     {"updatemerge"},
     {},
     ""},
    // conflicts svn recorded keep their rows
    {"marked.txt",
     S::fsConflict,
     A::faUpdateLocal,
     false,
     I::isConflicted,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"resolvetheirs", "revert", "updatetheir"},
     {},
     ""},
    // a folder is never updated narrower than it is
    {"lost",
     S::fsDeletedLocally,
     A::faUpdateLocal,
     true,
     I::isMissing,
     I::isNone,
     I::isNone,
     "",
     "",
     "",
     false,
     {"updatemerge"},
     {},
     ""},
};

// Uses the overload that takes a whole item, where the facts can override the plan by state and
// action. Weight and revision need are not compared here.
TEST(BatchOperations, PlansFromTheFactsOfAnItem) {
    for (const TFactsCase& c : FactsCases) {
        SCOPED_TRACE(std::string(c.Name) + " " + Describe(c.State, c.Action, c.IsDirectory));
        TOperationPlan plan = PlanOperations(ItemOf(c));
        EXPECT_EQ(plan.Operations, c.Operations);
        EXPECT_EQ(plan.Along, c.Along);
        EXPECT_EQ(plan.LeftBehind, c.LeftBehind);
        // The expected answer is worked out from the case and not from the returned plan, so a
        // wrong plan cannot confirm itself. Either kind of commit counts: "addtree", "committree"
        // commits, "reverttree" alone does not.
        EXPECT_EQ(PlanCommits(plan), std::find(c.Operations.begin(), c.Operations.end(),
                                               "commit") != c.Operations.end() ||
                                         std::find(c.Operations.begin(), c.Operations.end(),
                                                   "committree") != c.Operations.end());
        // Brings in names that Rows never uses, such as "committree", "reverttree" and
        // "rmleftbehind". No exception for "resolvekeep" is needed, because the conflicted items
        // among these cases are only updated, never uploaded.
        for (const std::string& operation : plan.Operations) {
            EXPECT_EQ(OperationCommand(operation).Name, operation);
        }
    }
}

// svn refuses a commit of an item someone else holds locked: the item is left
// out before the batch runs, with its reason, and the rest is queued.
TEST(BatchQueue, LeavesOutItemsLockedElsewhereWithTheirReason) {
    TSVNVersionControl vc;
    vc.BeginChanges();
    TFileStatus locked = Item("locked.txt", S::fsChangedLocally, A::faUpload);
    auto rare = TSharedRareFacts::Make();
    // The lock is owned by the rare facts and holds its token, owner, comment and creation time.
    // The last three make up the reason expected below.
    rare->ReposLock = std::make_unique<TItemLock>(
        TItemLock{"opaquelocktoken:x", "bob", "editing the intro", "2024-03-01T10:00:00Z"});
    locked.Facts.Rare = rare;
    vc.AddChange(locked);
    vc.AddChange(Item("free.txt", S::fsChangedLocally, A::faUpload));
    // The copy keeps the lock, so the action is what decides that this item is queued. The new
    // path only tells the two apart.
    TFileStatus update = locked;
    update.Action = A::faUpdateLocal;  // a revert needs no lock
    update.Path = "revert.txt";
    vc.AddChange(update);
    // Two of the three are queued, free.txt and revert.txt. The locked item was added first, yet
    // it leaves no gap: free.txt is at the front.
    ASSERT_EQ(vc.ChangeList->size(), 2u);
    EXPECT_EQ(vc.ChangeList->front()->FileName, "free.txt");
    ASSERT_EQ(vc.Outcome.LeftOut.size(), 1u);
    EXPECT_EQ(vc.Outcome.LeftOut[0].Path, "locked.txt");
    // The time is cut to the minute and its zone is written out as UTC.
    EXPECT_EQ(vc.Outcome.LeftOut[0].Reason,
              "locked by bob since 2024-03-01 10:00 UTC: editing the intro");
}

}  // namespace
}  // namespace brimlow
