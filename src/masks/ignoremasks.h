// The "svn:ignore" masks of a folder as lines, and the change a new list of masks
// makes to them, carried into the folders below. QtCore only.
#pragma once

#include <QString>
#include <QStringList>

#include "masks/blanktext.h"

namespace brimlow {

// The lines of a multi-line text: CR LF, LF and CR each end a line; a break at the
// very end adds no empty line, so "" has no lines and "a\n" has one.
QStringList TextLines(const QString& text);

// The lines joined into one text, each followed by a line feed.
QString JoinLines(const QStringList& lines);

// Masks to take out of, and to put into, the "svn:ignore" value of a folder.
struct TIgnoreChange {
    QStringList Remove;
    QStringList Add;
    bool Empty() const { return Remove.isEmpty() && Add.isEmpty(); }
};

// What turning the lines `oldMasks` into `newLines` changes, lines compared without
// regard to letter case. New lines are trimmed and blank ones skipped; each new
// mask consumes the first equal old line or is to be added; the old lines left that
// are not empty are to be removed. Old lines are not trimmed.
TIgnoreChange DiffIgnoreMasks(QStringList oldMasks, const QStringList& newLines);

// Applies `change` to `masks` (letter case ignored): removes the first line equal to
// each mask to remove, appends each mask to add that is not there yet. True when
// `masks` changed.
bool ApplyIgnoreChange(QStringList& masks, const TIgnoreChange& change);

}  // namespace brimlow
