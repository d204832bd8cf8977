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
inline constexpr std::string_view MergeReverse = "mergereverse";
inline constexpr std::string_view Commit = "commit";
inline constexpr std::string_view Revert = "revert";
inline constexpr std::string_view Add = "add";
inline constexpr std::string_view DeleteRemote = "deleteremote";
// svn's conflict marks are cleared with the working file as it is, or with the
// repository's version; on an item svn does not hold conflicted they do nothing.
inline constexpr std::string_view ResolveWorking = "resolveworking";
inline constexpr std::string_view ResolveTheirs = "resolvetheirs";
}  // namespace SvnOp

struct TOperationPlan {
    std::vector<std::string> Operations;  // next one first
    bool NeedsRevision = false;           // the item's working revision must be read when queued
    std::int32_t Weight = 0;              // expected number of svn output lines
};

// The operations for an item of `state` whose chosen action is `action`. With
// faDeleteLocal the local deletion "rm" comes first, whatever the state.
TOperationPlan PlanOperations(TFileState state, TFileAction action, bool isDirectory);

// How one operation runs.
struct TOperationCommand {
    std::string_view Name;
    std::string_view Words;  // svn's option words; empty for the local deletion "rm"
    bool TakesComment;       // the batch comment follows the words
    bool OneFile;            // one command per file instead of one for the whole group
};

// The command of operation `name`. Throws std::out_of_range for an unknown name.
const TOperationCommand& OperationCommand(std::string_view name);

}  // namespace brimlow
