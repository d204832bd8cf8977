/*
 * Judges what an item loses by the operations planned for it, not by its action alone.
 * WhatWouldBeLost gets the plan from PlanOperations and sets a flag where something at stake meets
 * an operation that destroys it. BatchLosses runs this over a batch, and LossKinds supplies the
 * words for each flag.
 */
#include "svn/batchlosses.h"

#include <algorithm>

#include "base/markedtext.h"
#include "svn/svnoperations.h"

namespace brimlow {

namespace {

using S = TFileState;

// The two conflict states count here and in ChangedInRepository alike: either side of a conflict
// can be lost, and the plan decides which.
bool HasLocalChanges(TFileState state) {
    return state == S::fsChangedLocally || state == S::fsPropsChangedLocally ||
           state == S::fsConflict || state == S::fsPropsConflict || state == S::fsAddedLocally;
}

bool ChangedInRepository(TFileState state) {
    return state == S::fsChangedRemotely || state == S::fsPropsChangedRemotely ||
           state == S::fsConflict || state == S::fsPropsConflict;
}

bool Plans(const TOperationPlan& plan, std::string_view operation) {
    return std::find(plan.Operations.begin(), plan.Operations.end(), operation) !=
           plan.Operations.end();
}

// The user's side of a conflict svn recorded is kept while the file still holds
// svn's markers: the user's own version from before the update is committed.
bool OwnVersionCommitted(const TFileStatus& item, const TOperationPlan& plan) {
    // The file is read last, and only for an item with a Root whose plan keeps the user's side.
    return item.Root && Plans(plan, SvnOp::ResolveKeep) &&
           KeepMineResolve(item.FullPath()) == SvnOp::ResolveMine;
}

}  // namespace

TLoss WhatWouldBeLost(TFileState state, TFileAction action, bool isDirectory) {
    return WhatWouldBeLost(BareItem(state, action, isDirectory));
}

TLoss WhatWouldBeLost(const TFileStatus& item) {
    const TOperationPlan plan = PlanOperations(item);
    const TItemFacts& facts = item.Facts;
    // Either source is enough, so a local change known only from the facts counts too.
    const bool localChanges = HasLocalChanges(item.State) || facts.HasLocalChange();
    unsigned loss = lossNone;
    if (localChanges && (Plans(plan, SvnOp::Revert) || Plans(plan, SvnOp::RevertTree) ||
                         Plans(plan, SvnOp::ResolveTheirs) || Plans(plan, SvnOp::UpdateTheir) ||
                         Plans(plan, SvnOp::DeleteForce))) {
        loss |= lossLocalChanges;
    }
    // The local deletion refuses folders; a versioned file without local
    // changes comes back from svn. The copy an undone move leaves goes too.
    if ((localChanges && Plans(plan, SvnOp::Rm) && !item.IsDirectory) || !plan.LeftBehind.empty()) {
        loss |= lossDeletedFromDisk;
    }
    const bool newer = ChangedInRepository(item.State) || facts.HasRepositoryChange();
    // Taking the local side loses nothing in the repository until the plan also commits it.
    if (newer && (Plans(plan, SvnOp::UpdateMine) || Plans(plan, SvnOp::UpdateMerge)) &&
        PlanCommits(plan)) {
        // One of the two flags is set, never both, so the item is listed under one heading for
        // this loss.
        loss |= OwnVersionCommitted(item, plan) ? lossOwnVersionCommitted : lossNewerRepository;
    }
    // The result may be a sum with no enumerator of its own: discarded changes and a deleted file
    // give 1 | 4 = 5. Test it with &, not ==.
    return static_cast<TLoss>(loss);
}

const std::vector<TLossKind>& LossKinds() {
    // The order here is the order of listing, not of the flag values: 8 comes before 4.
    static const std::vector<TLossKind> kinds = {
        {lossLocalChanges, TrNoop("Your local changes to these files will be discarded"),
         "local changes discarded"},
        {lossNewerRepository,
         TrNoop("The newer repository version of these files will be replaced by yours"),
         "newer repository version replaced"},
        {lossOwnVersionCommitted,
         TrNoop("These files still hold svn's conflict markers: the repository's newer version "
                "will be replaced by your own version from before the update (svn's conflict "
                "markers are dropped)"),
         "newer repository version replaced by your own version (svn's conflict markers "
         "dropped)"},
        {lossDeletedFromDisk, TrNoop("These files will be deleted from disk"), "deleted from disk"},
    };
    return kinds;
}

std::vector<TItemLoss> BatchLosses(const TFileStatusRefs& items) {
    std::vector<TItemLoss> losses;
    for (const TFileStatus* item : items) {
        TLoss loss = WhatWouldBeLost(*item);
        if (loss != lossNone) {
            // Keeps the caller's pointer, so the items must outlive the returned list.
            losses.push_back({item, loss});
        }
    }
    return losses;
}

}  // namespace brimlow
