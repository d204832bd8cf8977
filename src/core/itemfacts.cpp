/*
 * Derives the answers about one item from its status fields and its optional rare facts, and
 * counts the owners of those facts. The text accessors fall back to shared empty values, so the
 * methods built on them need no test for missing facts.
 */
#include "core/itemfacts.h"

namespace brimlow {

namespace {
// Returned by reference where an item has no rare facts; a temporary in its place would dangle.
const std::string NoText;
const std::vector<std::string> NoTexts;
using I = TItemStatus;
}  // namespace

TSharedRareFacts TSharedRareFacts::Make() {
    TSharedRareFacts facts;
    facts.Shared = new TCounted;
    return facts;
}

TSharedRareFacts::TSharedRareFacts(const TSharedRareFacts& other) noexcept : Shared(other.Shared) {
    if (Shared != nullptr) {
        // Relaxed order suffices: `other` holds a count of its own, so the facts cannot be freed
        // meanwhile.
        Shared->Owners.fetch_add(1, std::memory_order_relaxed);
    }
}

// The last owner's release is ordered after every other owner's use.
TSharedRareFacts::~TSharedRareFacts() {
    // fetch_sub returns the count before the subtraction, so 1 means this was the last owner.
    if (Shared != nullptr && Shared->Owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete Shared;
    }
}

const std::string& TItemFacts::MovedFrom() const {
    return Rare ? Rare->MovedFrom : NoText;
}

const std::string& TItemFacts::MovedTo() const {
    return Rare ? Rare->MovedTo : NoText;
}

const std::string& TItemFacts::ChangeList() const {
    return Rare ? Rare->ChangeList : NoText;
}

const std::string& TItemFacts::AddedAncestor() const {
    return Rare ? Rare->AddedAncestor : NoText;
}

const std::vector<std::string>& TItemFacts::AncestorMoveSources() const {
    return Rare ? Rare->AncestorMoveSources : NoTexts;
}

const std::string& TItemFacts::MovePartner() const {
    // The source wins when both sides are set.
    return MovedFrom().empty() ? MovedTo() : MovedFrom();
}

bool TItemFacts::HasLocalPropertyChange() const {
    return Props == I::isModified || Props == I::isConflicted;
}

bool TItemFacts::HasLocalChange() const {
    switch (Item) {
        case I::isModified:
        case I::isAdded:
        case I::isDeleted:
        case I::isReplaced:
        case I::isConflicted:
        case I::isMerged:
            return true;
        default:
            // A missing or unversioned item counts only through its properties or a tree conflict.
            return HasLocalPropertyChange() || TreeConflicted;
    }
}

bool TItemFacts::HasRepositoryChange() const {
    // Any content status but isNone and isNormal counts, for properties isModified alone.
    return (ReposItem != I::isNone && ReposItem != I::isNormal) || ReposProps == I::isModified;
}

bool TItemFacts::IsSvnConflict() const {
    return Item == I::isConflicted || Props == I::isConflicted || TreeConflicted;
}

bool TItemFacts::IsScheduled() const {
    return Item == I::isAdded || Item == I::isDeleted || Item == I::isReplaced;
}

bool TItemFacts::LockedElsewhere() const {
    const TItemLock* repos = ReposLock();
    if (repos == nullptr) {
        return false;
    }
    const TItemLock* here = HereLock();
    // Holding a lock here is not enough: if the repository's token differs, its lock is another
    // one.
    return here == nullptr || here->Token != repos->Token;
}

}  // namespace brimlow
