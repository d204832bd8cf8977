// What a batch item would lose for good: the user's uncommitted work, a newer
// version a colleague committed, or a file on disk. The window and the command
// line ask (or refuse) before such a batch runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/filestatus.h"

namespace brimlow {

// Bit flags; an item may lose more than one thing.
enum TLoss : std::uint8_t {
    lossNone = 0,
    lossLocalChanges = 1,     // uncommitted local content is discarded (revert, theirs-full)
    lossNewerRepository = 2,  // the repository's newer version is replaced by the local one
    lossDeletedFromDisk = 4,  // the local deletion removes a file svn cannot give back
    // The file still holds svn's conflict markers: the user's own version from
    // before the update is committed over the repository's newer one, the
    // markers and svn's merge are dropped (instead of lossNewerRepository).
    lossOwnVersionCommitted = 8,
};

// What the operations planned for `item` with its Action would lose, from its
// facts: local content or properties, a scheduled addition, deletion or move
// are lost where a revert or an update that takes the repository's side
// replaces them; a newer repository version where the local one is committed
// over it; a file that svn cannot give back where it is deleted from disk. A
// folder is never deleted. Where the user's side of a conflict svn recorded is
// kept, the file at the item's FullPath is read as it is now: while it holds
// svn's conflict markers, the loss is lossOwnVersionCommitted.
TLoss WhatWouldBeLost(const TFileStatus& item);
// The same for an item of `state` with no other facts known.
TLoss WhatWouldBeLost(TFileState state, TFileAction action, bool isDirectory);

// One kind of loss with the words the user reads: the heading of its group
// (marked, translated where shown) and a short form for a line per item, which
// only brimlow-cli prints and, like all its output, in English.
struct TLossKind {
    TLoss Loss;
    std::string_view Heading;
    std::string_view Short;
};
// The kinds, in the order they are listed.
const std::vector<TLossKind>& LossKinds();

// One item of a batch that would lose something.
struct TItemLoss {
    const TFileStatus* Item;
    TLoss Loss;
};
// The items of `items` that would lose something, in their order.
std::vector<TItemLoss> BatchLosses(const TFileStatusRefs& items);

}  // namespace brimlow
