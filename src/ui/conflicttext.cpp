#include "ui/conflicttext.h"

#include <QStringList>

#include "desktop/desktopsupport.h"

namespace brimlow {

TConflictFacts ConflictFactsOf(TFileState state) {
    TConflictFacts facts;
    facts.Text = state == TFileState::fsConflict;
    facts.Properties = state == TFileState::fsPropsConflict;
    return facts;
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
