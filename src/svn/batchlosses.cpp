#include "svn/batchlosses.h"

#include <algorithm>

#include "svn/svnoperations.h"

namespace brimlow {

namespace {

using S = TFileState;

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

}  // namespace

TLoss WhatWouldBeLost(TFileState state, TFileAction action, bool isDirectory) {
    TFileStatus item;
    item.State = state;
    item.Action = action;
    item.IsDirectory = isDirectory;
    return WhatWouldBeLost(item);
}

TLoss WhatWouldBeLost(const TFileStatus& item) {
    const TOperationPlan plan = PlanOperations(item);
    const TItemFacts& facts = item.Facts;
    const bool localChanges = HasLocalChanges(item.State) || facts.HasLocalChange();
    unsigned loss = lossNone;
    if (localChanges && (Plans(plan, SvnOp::Revert) || Plans(plan, SvnOp::RevertTree) ||
                         Plans(plan, SvnOp::ResolveTheirs) || Plans(plan, SvnOp::UpdateTheir))) {
        loss |= lossLocalChanges;
    }
    // The local deletion refuses folders; a versioned file without local
    // changes comes back from svn. The copy an undone move leaves goes too.
    if ((localChanges && Plans(plan, SvnOp::Rm) && !item.IsDirectory) || !plan.LeftBehind.empty()) {
        loss |= lossDeletedFromDisk;
    }
    const bool newer = ChangedInRepository(item.State) || facts.HasRepositoryChange();
    if (newer && (Plans(plan, SvnOp::UpdateMine) || Plans(plan, SvnOp::UpdateMerge)) &&
        Plans(plan, SvnOp::Commit)) {
        loss |= lossNewerRepository;
    }
    return static_cast<TLoss>(loss);
}

const std::vector<TLossKind>& LossKinds() {
    static const std::vector<TLossKind> kinds = {
        {lossLocalChanges, "Your local changes to these files will be discarded",
         "local changes discarded"},
        {lossNewerRepository,
         "The newer repository version of these files will be replaced by yours",
         "newer repository version replaced"},
        {lossDeletedFromDisk, "These files will be deleted from disk", "deleted from disk"},
    };
    return kinds;
}

std::vector<TItemLoss> BatchLosses(const TFileStatusRefs& items) {
    std::vector<TItemLoss> losses;
    for (const TFileStatus* item : items) {
        TLoss loss = WhatWouldBeLost(*item);
        if (loss != lossNone) {
            losses.push_back({item, loss});
        }
    }
    return losses;
}

}  // namespace brimlow
