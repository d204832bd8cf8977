// How a conflicted item's kind of conflict is put into words.
#pragma once

#include <QString>

#include "core/filestatus.h"

namespace brimlow {

// Which parts of an item are in conflict, as svn reports them.
struct TConflictFacts {
    bool Text = false;        // the content (both sides changed it)
    bool Properties = false;  // its properties
    bool Tree = false;        // the item itself (moved, deleted or added on one side)
};

// What the state of a record alone tells: its content or its properties.
TConflictFacts ConflictFactsOf(TFileState state);

// The conflict in the user's language ("Conflict: text, properties"); empty
// when there is none.
QString ConflictText(const TConflictFacts& facts);

}  // namespace brimlow
