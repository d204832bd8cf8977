#include "ui/conflicttext.h"

#include <QStringList>

#include "desktop/desktopsupport.h"

namespace brimlow {

TConflictFacts ConflictFactsOf(const TItemFacts& facts) {
    using I = TItemStatus;
    TConflictFacts recorded{.Text = facts.Item == I::isConflicted,
                            .Properties = facts.Props == I::isConflicted,
                            .Tree = facts.TreeConflicted};
    if (recorded.Any()) {
        return recorded;
    }
    TConflictFacts pending;
    pending.Tree = (facts.ReposItem == I::isDeleted && facts.HasLocalChange()) ||
                   (facts.Item == I::isDeleted && facts.HasRepositoryChange());
    pending.Text = !pending.Tree && facts.Item == I::isModified && facts.ReposItem == I::isModified;
    pending.Properties =
        !pending.Tree && facts.HasLocalPropertyChange() && facts.ReposProps == I::isModified;
    return pending;
}

QString ConflictText(const TConflictFacts& facts) {
    QStringList kinds;
    if (facts.Text) {
        kinds << Tr("text");
    }
    if (facts.Properties) {
        kinds << Tr("properties");
    }
    if (facts.Tree) {
        kinds << Tr("tree");
    }
    return kinds.isEmpty() ? QString() : Tr("Conflict: %1").arg(kinds.join(", "));
}

}  // namespace brimlow
