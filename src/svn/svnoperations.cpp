#include "svn/svnoperations.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>

#include "base/pathtext.h"
#include "svn/conflictmarkers.h"

namespace brimlow {

namespace {

using S = TFileState;
using A = TFileAction;
namespace Op = SvnOp;

enum class TItemKind : std::uint8_t { Any, File, Folder };

struct TOperationRow {
    TFileState State;
    TFileAction Action;
    TItemKind Kind;
    std::array<std::string_view, 4> Operations;  // unused places stay empty
    bool NeedsRevision;
    std::int32_t Weight;
};

constexpr TItemKind Any = TItemKind::Any;
constexpr TItemKind File = TItemKind::File;
constexpr TItemKind Folder = TItemKind::Folder;

// Every combination not listed here gives no operation and no weight.
// A conflict svn recorded (text or property) is resolved before the item moves
// on: with the user's side before its commit, with the repository's version
// before it is reverted and updated. The first resolve of an upload lets the
// update reach a node svn holds conflicted; the second settles what that update
// left. Deleting the local file settles svn's conflict with the working file
// (svn's markers and both sides stay in it) before the file goes to the trash;
// the repository's version takes its place.
constexpr std::array<std::string_view, 4> KeepMine = {Op::ResolveKeep, Op::UpdateMine,
                                                      Op::ResolveWorking, Op::Commit};
constexpr std::array<std::string_view, 4> TakeTheirs = {Op::ResolveTheirs, Op::Revert,
                                                        Op::UpdateTheir};
constexpr std::array<std::string_view, 4> SettleBeforeDeletion = {Op::ResolveWorking, Op::Rm,
                                                                  Op::Revert, Op::UpdateTheir};

constexpr std::array<TOperationRow, 27> Rows = {{
    {S::fsChangedRemotely, A::faUpdateLocal, Any, {Op::UpdateTheir}, false, 2},
    {S::fsChangedRemotely,
     A::faUpload,
     Any,
     {Op::UpdateMine, Op::MergeReverse, Op::Commit},
     true,
     5},
    {S::fsPropsChangedRemotely, A::faUpdateLocal, Any, {Op::UpdateTheir}, false, 2},
    {S::fsPropsChangedRemotely,
     A::faUpload,
     Any,
     {Op::UpdateMine, Op::MergeReverse, Op::Commit},
     true,
     5},
    {S::fsChangedLocally, A::faUpdateLocal, Any, {Op::Revert}, false, 1},
    {S::fsChangedLocally, A::faUpload, File, {Op::Commit}, false, 3},
    {S::fsChangedLocally, A::faUpload, Folder, {Op::UpdateMine, Op::Commit}, false, 3},
    // The repository's item goes; the local one stays, changes and all, unversioned.
    {S::fsChangedLocally, A::faRemoveRemote, Any, {Op::DeleteRemote, Op::Commit}, false, 3},
    {S::fsPropsChangedLocally, A::faRemoveRemote, Any, {Op::DeleteRemote, Op::Commit}, false, 3},
    {S::fsPropsChangedLocally, A::faUpdateLocal, Any, {Op::Revert}, false, 1},
    {S::fsPropsChangedLocally, A::faUpload, File, {Op::Commit}, false, 3},
    {S::fsPropsChangedLocally, A::faUpload, Folder, {Op::UpdateMine, Op::Commit}, false, 3},
    {S::fsConflict, A::faUpdateLocal, Any, TakeTheirs, false, 4},
    {S::fsConflict, A::faUpload, Any, KeepMine, false, 5},
    {S::fsConflict, A::faRemoveRemote, Any, KeepMine, false, 5},
    {S::fsConflict, A::faDeleteLocal, Any, SettleBeforeDeletion, false, 4},
    {S::fsPropsConflict, A::faUpdateLocal, Any, TakeTheirs, false, 4},
    {S::fsPropsConflict, A::faUpload, Any, KeepMine, false, 5},
    {S::fsPropsConflict, A::faRemoveRemote, Any, KeepMine, false, 5},
    {S::fsPropsConflict, A::faDeleteLocal, Any, SettleBeforeDeletion, false, 4},
    // Updated with an empty depth, a new folder would stay empty for good: svn
    // records that depth and never brings its content afterwards.
    {S::fsAddedRemotely, A::faUpdateLocal, File, {Op::UpdateTheir}, false, 2},
    {S::fsAddedRemotely, A::faUpdateLocal, Folder, {Op::UpdateTree}, false, 2},
    {S::fsAddedLocally, A::faUpload, Any, {Op::Add, Op::Commit}, false, 3},
    {S::fsRemovedRemotely, A::faDeleteLocal, Any, {Op::UpdateTheir}, false, 2},
    {S::fsDeletedLocally, A::faUpdateLocal, Any, {Op::UpdateTheir}, false, 2},
    {S::fsDeletedLocally, A::faRemoveRemote, Any, {Op::DeleteRemote, Op::Commit}, false, 3},
}};

bool KindMatches(TItemKind kind, bool isDirectory) {
    return kind == TItemKind::Any || (kind == TItemKind::Folder) == isDirectory;
}

// The comment follows "-m"; "--force-log" keeps svn from refusing a comment that
// happens to be the name of a file.
constexpr std::array<TOperationCommand, 18> Commands = {{
    {Op::ResolveWorking, "resolve --non-interactive --accept working", false, false},
    {Op::ResolveTheirs, "resolve --non-interactive --accept theirs-full", false, false},
    {Op::ResolveMine, "resolve --non-interactive --accept mine-full", false, false},
    {Op::DeleteForce, "delete --force --non-interactive", false, false},
    {Op::Add, "add --non-interactive --auto-props --depth empty", false, false},
    {Op::AddTree, "add --non-interactive --auto-props", false, false},
    {Op::Commit, "commit --non-interactive --force-log --depth empty -m", true, false, true},
    {Op::CommitTree, "commit --non-interactive --force-log --depth infinity -m", true, false, true},
    {Op::UpdateMerge, "update --non-interactive --accept postpone --force", false, false},
    {Op::RevertTree, "revert --non-interactive --depth infinity", false, false, true},
    {Op::RmLeftBehind, "", false, false},
    {Op::UpdateTheir, "update --non-interactive --accept  theirs-full --force --depth empty", false,
     false},
    {Op::UpdateTree, "update --non-interactive --accept theirs-full --force --depth infinity",
     false, false},
    {Op::UpdateMine, "update --non-interactive --accept mine-full --force --depth empty", false,
     false},
    // The revisions follow "-r" without a blank. Only the item itself: the
    // reverse merge of a folder's properties leaves what is inside it alone,
    // and a folder whose content is at other revisions is no obstacle to it.
    {Op::MergeReverse, "merge --non-interactive --depth empty --allow-mixed-revisions -r", false,
     true},
    {Op::Revert, "revert --non-interactive", false, false, true},
    {Op::DeleteRemote, "delete --keep-local --non-interactive", false, false},
    {Op::Rm, "", false, false},
}};

void Append(TOperationPlan& plan, std::initializer_list<std::string_view> operations,
            std::int32_t weight) {
    for (std::string_view operation : operations) {
        plan.Operations.emplace_back(operation);
    }
    plan.Weight += weight;
}

// A move is one change: both sides commit together, or are reverted together
// and the moved copy of a file leaves the disk.
bool MovePlan(const TFileStatus& item, TOperationPlan& plan) {
    const TItemFacts& facts = item.Facts;
    if (!facts.IsMoved() || facts.IsSvnConflict()) {
        return false;
    }
    switch (item.Action) {
        case A::faUpload:
        case A::faRemoveRemote:
            Append(plan, {item.IsDirectory ? Op::CommitTree : Op::Commit}, 3);
            break;
        case A::faUpdateLocal:
            Append(plan, {Op::RevertTree}, 2);
            if (!item.IsDirectory) {
                plan.LeftBehind = facts.MovedFrom().empty() ? facts.MovedTo() : item.Path;
                Append(plan, {Op::RmLeftBehind}, 0);
            }
            break;
        default:
            return false;
    }
    plan.Along.push_back(facts.MovePartner());
    return true;
}

bool ChangedHereOnly(TFileState state) {
    return state == S::fsChangedLocally || state == S::fsPropsChangedLocally ||
           state == S::fsAddedLocally || state == S::fsDeletedLocally;
}

// An item svn already schedules commits as it is; taking the repository's
// version back reverts it (a folder with everything inside).
bool ScheduledPlan(const TFileStatus& item, TOperationPlan& plan) {
    const TItemFacts& facts = item.Facts;
    if (!facts.IsScheduled() || !ChangedHereOnly(item.State)) {
        return false;
    }
    const bool deleted = facts.Item == TItemStatus::isDeleted;
    switch (item.Action) {
        case A::faUpload:
            Append(plan, {item.IsDirectory && !deleted ? Op::CommitTree : Op::Commit}, 3);
            return true;
        case A::faRemoveRemote:
            if (deleted) {
                Append(plan, {Op::Commit}, 3);
            }
            return deleted;
        case A::faUpdateLocal:
            if (facts.Item == TItemStatus::isAdded) {
                return true;  // nothing in the repository to take
            }
            Append(plan, {item.IsDirectory ? Op::RevertTree : Op::Revert}, 1);
            return true;
        default:
            return false;
    }
}

// Keeps the user's side of a tree conflict: the item commits as it is, a folder
// svn holds added, replaced or moved with everything inside.
void KeepTreeMine(const TFileStatus& item, TOperationPlan& plan) {
    const TItemFacts& facts = item.Facts;
    const bool whole =
        item.IsDirectory && (facts.Item == TItemStatus::isAdded ||
                             facts.Item == TItemStatus::isReplaced || facts.IsMoved());
    Append(plan,
           {facts.Item == TItemStatus::isConflicted ? Op::ResolveKeep : Op::ResolveWorking,
            item.IsDirectory ? Op::UpdateMerge : Op::UpdateMine, Op::ResolveWorking,
            whole ? Op::CommitTree : Op::Commit},
           5);
}

// Takes the repository's side of a tree conflict: svn keeps an item the
// repository deleted while it was edited here as a copy scheduled for
// addition, which goes; anything else is reverted and updated. The local
// deletion sends the user's item to the trash first, once svn is settled.
void TakeTreeTheirs(const TFileStatus& item, TOperationPlan& plan) {
    const bool deletion = item.Action == A::faDeleteLocal;
    Append(plan, {Op::ResolveWorking}, 1);
    if (item.Facts.Item == TItemStatus::isAdded) {
        if (deletion) {
            Append(plan, {Op::DeleteRemote, Op::Rm}, 1);
        } else {
            Append(plan, {Op::DeleteForce}, 1);
        }
        return;
    }
    if (deletion) {
        Append(plan, {Op::Rm}, 0);
    }
    Append(plan, {Op::RevertTree, item.IsDirectory ? Op::UpdateMerge : Op::UpdateTheir}, 3);
}

// A tree conflict svn recorded. svn accepts the working state as its
// resolution of every kind; the user's choice is then carried out with svn's
// ordinary commands, a move together with its other side.
bool TreeConflictPlan(const TFileStatus& item, TOperationPlan& plan) {
    if (!item.Facts.TreeConflicted) {
        return false;
    }
    switch (item.Action) {
        case A::faUpload:
        case A::faRemoveRemote:
            KeepTreeMine(item, plan);
            break;
        case A::faUpdateLocal:
        case A::faDeleteLocal:
            TakeTreeTheirs(item, plan);
            break;
        default:
            return false;
    }
    if (item.Facts.IsMoved()) {
        plan.Along.push_back(item.Facts.MovePartner());
    }
    return true;
}

// Plans decided from the facts before the table of states; false when the
// table decides.
bool FactsPlan(const TFileStatus& item, TOperationPlan& plan) {
    const TItemFacts& facts = item.Facts;
    if (MovePlan(item, plan) || TreeConflictPlan(item, plan) || ScheduledPlan(item, plan)) {
        return true;
    }
    if (item.Action == A::faUpload && item.IsDirectory &&
        facts.Item == TItemStatus::isUnversioned) {
        Append(plan, {Op::AddTree, Op::CommitTree}, 3);
        return true;
    }
    const bool bothSides = item.State == S::fsConflict || item.State == S::fsPropsConflict;
    if (item.Action == A::faUpdateLocal && bothSides && !facts.IsSvnConflict() &&
        facts.HasLocalChange()) {
        Append(plan, {Op::UpdateMerge}, 2);
        return true;
    }
    return false;
}

// The row of the table of states; a folder is updated at its own depth.
void TablePlan(const TFileStatus& item, TOperationPlan& plan) {
    for (const TOperationRow& row : Rows) {
        if (row.State != item.State || row.Action != item.Action ||
            !KindMatches(row.Kind, item.IsDirectory)) {
            continue;
        }
        for (std::string_view operation : row.Operations) {
            if (operation.empty()) {
                continue;
            }
            bool narrows = operation == Op::UpdateTheir || operation == Op::UpdateMine;
            plan.Operations.emplace_back(item.IsDirectory && narrows ? Op::UpdateMerge : operation);
        }
        plan.NeedsRevision = row.NeedsRevision;
        plan.Weight = row.Weight;
        return;
    }
}

// Every folder between the item and the topmost folder above it that is
// scheduled for addition, and where those moved here came from: svn commits the
// item only with their additions and both sides of their moves.
void AddAncestorsAlong(const TFileStatus& item, TOperationPlan& plan) {
    const std::string& top = item.Facts.AddedAncestor();
    if (top.empty()) {
        return;
    }
    for (std::string_view above = ParentPath(item.Path); !above.empty();
         above = ParentPath(above)) {
        plan.Along.emplace_back(above);
        if (above == top) {
            break;
        }
    }
    const std::vector<std::string>& sources = item.Facts.AncestorMoveSources();
    plan.Along.insert(plan.Along.end(), sources.begin(), sources.end());
}

}  // namespace

TFileStatus BareItem(TFileState state, TFileAction action, bool isDirectory) {
    TFileStatus item;
    item.State = state;
    item.Action = action;
    item.IsDirectory = isDirectory;
    return item;
}

TOperationPlan PlanOperations(TFileState state, TFileAction action, bool isDirectory) {
    return PlanOperations(BareItem(state, action, isDirectory));
}

TOperationPlan PlanOperations(const TFileStatus& item) {
    TOperationPlan plan;
    if (item.Action == A::faNone) {
        return plan;
    }
    // A conflict's plan places the local deletion itself.
    const bool conflict = item.State == S::fsConflict || item.State == S::fsPropsConflict;
    if (item.Action == A::faDeleteLocal && !conflict) {
        plan.Operations.emplace_back(Op::Rm);
    }
    if (!FactsPlan(item, plan)) {
        TablePlan(item, plan);
    }
    if (PlanCommits(plan)) {
        AddAncestorsAlong(item, plan);
    }
    return plan;
}

std::string_view KeepMineResolve(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return HoldsConflictMarkers(content) ? Op::ResolveMine : Op::ResolveWorking;
}

bool PlanCommits(const TOperationPlan& plan) {
    return std::any_of(plan.Operations.begin(), plan.Operations.end(), [](const std::string& op) {
        return op == Op::Commit || op == Op::CommitTree;
    });
}

const TOperationCommand& OperationCommand(std::string_view name) {
    for (const TOperationCommand& command : Commands) {
        if (command.Name == name) {
            return command;
        }
    }
    throw std::out_of_range("unknown batch operation " + std::string(name));
}

}  // namespace brimlow
