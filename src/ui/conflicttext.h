// How a conflicted item's kind of conflict is put into words.
#pragma once

#include <QString>

#include "core/itemfacts.h"

namespace brimlow {

// Which parts of an item are in conflict.
struct TConflictFacts {
    bool Text = false;        // the content
    bool Properties = false;  // its properties
    bool Tree = false;        // the item itself (moved, deleted or added on one side)

    bool Any() const { return Text || Properties || Tree; }
};

// The parts svn records in conflict on an item. When it records none, the parts
// both sides changed, which the next update meets as a conflict: the content,
// the properties, or the item itself when one side deleted what the other
// changed.
TConflictFacts ConflictFactsOf(const TItemFacts& facts);

// The conflict in the user's language ("Conflict: text, properties"); empty
// when there is none.
QString ConflictText(const TConflictFacts& facts);

}  // namespace brimlow
