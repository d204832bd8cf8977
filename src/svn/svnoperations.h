// The decision tables of a batch of changes: what an item of a given state and
// chosen action becomes (its operation names, whether it needs its working
// revision, how many output lines to expect), and the svn command behind each
// operation name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/filestatus.h"

namespace brimlow {

// Operation names, as queued per item and named in the operation log.
namespace SvnOp {
inline constexpr std::string_view Rm = "rm";
inline constexpr std::string_view UpdateTheir = "updatetheir";
// A folder that arrives from the repository comes with everything inside it.
inline constexpr std::string_view UpdateTree = "updatetree";
inline constexpr std::string_view UpdateMine = "updatemine";
// svn's own update of an item changed on both sides: edits that do not overlap
// are kept from both, overlapping ones become svn's conflict. A folder is
// updated at its own depth, never narrowed.
inline constexpr std::string_view UpdateMerge = "updatemerge";
inline constexpr std::string_view MergeReverse = "mergereverse";
inline constexpr std::string_view Commit = "commit";
// A folder added or moved with its content is committed with everything inside.
inline constexpr std::string_view CommitTree = "committree";
inline constexpr std::string_view Revert = "revert";
// Undoes a move or copy of a folder with everything inside.
inline constexpr std::string_view RevertTree = "reverttree";
inline constexpr std::string_view Add = "add";
// A new folder is added with its content, svn's ignore rules applied.
inline constexpr std::string_view AddTree = "addtree";
// Deletes the copy an undone move leaves on disk (TOperationPlan::LeftBehind).
inline constexpr std::string_view RmLeftBehind = "rmleftbehind";
inline constexpr std::string_view DeleteRemote = "deleteremote";
// svn's conflict marks are cleared with the working file as it is, or with the
// repository's version; on an item svn does not hold conflicted they do nothing.
inline constexpr std::string_view ResolveWorking = "resolveworking";
inline constexpr std::string_view ResolveTheirs = "resolvetheirs";
// svn's conflict marks are cleared with the user's own version from before the
// update that conflicted (svn's "mine-full").
inline constexpr std::string_view ResolveMine = "resolvemine";
// Keeps the user's side of a conflict svn recorded; which resolve it is, is
// decided from the file when its pass runs (KeepMineResolve): svn's conflict
// markers are never committed.
inline constexpr std::string_view ResolveKeep = "resolvekeep";
// Removes an item svn holds scheduled for addition from svn's records and the
// disk: what svn kept of an item the repository deleted while it was edited here.
inline constexpr std::string_view DeleteForce = "deleteforce";
}  // namespace SvnOp

struct TOperationPlan {
    std::vector<std::string> Operations;  // next one first
    bool NeedsRevision = false;           // the item's working revision must be read when queued
    std::int32_t Weight = 0;              // expected number of svn output lines
    // Paths that svn commits or reverts only together with the item (the other
    // side of a move, the folders scheduled for addition above it); they join
    // the item's commit and revert commands.
    std::vector<std::string> Along;
    // The copy an undone move leaves on disk, deleted after the revert.
    std::string LeftBehind;
};

// The operations for `item` and its chosen Action, decided from its facts:
// - a move is one change: both sides commit in one commit, or are reverted
//   together (the moved copy then leaves the disk);
// - an item svn already schedules (added, copied, deleted, replaced) commits
//   without being added or deleted again; a folder added or moved commits with
//   its content, a new folder is added with its content;
// - an item changed on both sides that svn has not marked conflicted takes
//   "Update local file" as svn's own merge;
// - a folder is never updated with a narrower depth than it has.
// - a tree conflict svn recorded is resolved with the working state (the only
//   resolution svn accepts for every kind), then the choice is carried out:
//   keeping mine commits the item as it is (a folder svn holds added or
//   replaced with everything inside, a move with its other side); taking
//   theirs reverts it and updates, or removes what svn kept of an item the
//   repository deleted.
// - "Delete local file" on a conflict: svn's conflict is settled with the
//   working file first, then the file goes to the trash and the repository's
//   version takes its place: svn never resolves or commits a file the batch
//   has removed.
// Otherwise the plan follows the table of the item's State. With faDeleteLocal
// the local deletion "rm" comes first on any other state.
TOperationPlan PlanOperations(const TFileStatus& item);
// The plan of an item of `state` with no other facts known.
// A record of `state`, `action` and kind with no further facts, for the
// decisions asked from the state word alone.
TFileStatus BareItem(TFileState state, TFileAction action, bool isDirectory);

TOperationPlan PlanOperations(TFileState state, TFileAction action, bool isDirectory);
// The resolve that ResolveKeep becomes for the file at `filePath` as it is now:
// the user's own version while the file still holds svn's conflict markers,
// the working file as it is once the user has edited them away (or when it
// never held any, or cannot be read).
std::string_view KeepMineResolve(const std::string& filePath);
// Whether the plan of `item` runs a commit.
bool PlanCommits(const TOperationPlan& plan);

// How one operation runs.
struct TOperationCommand {
    std::string_view Name;
    std::string_view Words;  // svn's option words; empty for the local deletion "rm"
    bool TakesComment;       // the batch comment follows the words
    bool OneFile;            // one command per file instead of one for the whole group
    bool WithAlong = false;  // the items' Along paths join the command
};

// The command of operation `name`. Throws std::out_of_range for an unknown name.
const TOperationCommand& OperationCommand(std::string_view name);

}  // namespace brimlow
