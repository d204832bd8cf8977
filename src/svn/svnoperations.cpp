#include "svn/svnoperations.h"

#include <array>
#include <stdexcept>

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
// A conflict svn recorded (text, property or tree) is resolved before the item
// moves on: with the working file before its commit, with the repository's
// version before it is reverted and updated. The first resolve of an upload lets
// the update reach a node svn holds conflicted; the second settles what that
// update left (an incoming deletion of an edited file stays a tree conflict).
constexpr std::array<std::string_view, 4> KeepMine = {Op::ResolveWorking, Op::UpdateMine,
                                                      Op::ResolveWorking, Op::Commit};
constexpr std::array<std::string_view, 4> TakeTheirs = {Op::ResolveTheirs, Op::Revert,
                                                        Op::UpdateTheir};

constexpr std::array<TOperationRow, 25> Rows = {{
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
    {S::fsPropsChangedLocally, A::faUpdateLocal, Any, {Op::Revert}, false, 1},
    {S::fsPropsChangedLocally, A::faUpload, File, {Op::Commit}, false, 3},
    {S::fsPropsChangedLocally, A::faUpload, Folder, {Op::UpdateMine, Op::Commit}, false, 3},
    {S::fsConflict, A::faUpdateLocal, Any, TakeTheirs, false, 4},
    {S::fsConflict, A::faUpload, Any, KeepMine, false, 5},
    {S::fsConflict, A::faRemoveRemote, Any, KeepMine, false, 5},
    {S::fsConflict, A::faDeleteLocal, Any, KeepMine, false, 5},
    {S::fsPropsConflict, A::faUpdateLocal, Any, TakeTheirs, false, 4},
    {S::fsPropsConflict, A::faUpload, Any, KeepMine, false, 5},
    {S::fsPropsConflict, A::faRemoveRemote, Any, KeepMine, false, 5},
    {S::fsPropsConflict, A::faDeleteLocal, Any, KeepMine, false, 5},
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
constexpr std::array<TOperationCommand, 11> Commands = {{
    {Op::ResolveWorking, "resolve --non-interactive --accept working", false, false},
    {Op::ResolveTheirs, "resolve --non-interactive --accept theirs-full", false, false},
    {Op::Add, "add --non-interactive --auto-props --depth empty", false, false},
    {Op::Commit, "commit --non-interactive --force-log --depth empty -m", true, false},
    {Op::UpdateTheir, "update --non-interactive --accept  theirs-full --force --depth empty", false,
     false},
    {Op::UpdateTree, "update --non-interactive --accept theirs-full --force --depth infinity",
     false, false},
    {Op::UpdateMine, "update --non-interactive --accept mine-full --force --depth empty", false,
     false},
    // The revisions follow "-r" without a blank.
    {Op::MergeReverse, "merge --non-interactive -r", false, true},
    {Op::Revert, "revert --non-interactive", false, false},
    {Op::DeleteRemote, "delete --keep-local --non-interactive", false, false},
    {Op::Rm, "", false, false},
}};

}  // namespace

TOperationPlan PlanOperations(TFileState state, TFileAction action, bool isDirectory) {
    TOperationPlan plan;
    if (action == A::faDeleteLocal) {
        plan.Operations.emplace_back(Op::Rm);
    }
    for (const TOperationRow& row : Rows) {
        if (row.State != state || row.Action != action || !KindMatches(row.Kind, isDirectory)) {
            continue;
        }
        for (std::string_view operation : row.Operations) {
            if (!operation.empty()) {
                plan.Operations.emplace_back(operation);
            }
        }
        plan.NeedsRevision = row.NeedsRevision;
        plan.Weight = row.Weight;
        break;
    }
    return plan;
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
