// What a recursive "svn:ignore" change of a folder sets, worked out in full
// before anything is set. QtCore only.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "masks/ignoremasks.h"

namespace brimlow {

// One folder's new "svn:ignore" value.
struct TIgnoreSet {
    std::string Path;
    QString Value;
};

struct TIgnorePlan {
    // The folder itself first (when its masks change), then the folders below it
    // whose masks change, in the order given.
    std::vector<TIgnoreSet> Sets;
    // Folders below it that are no versioned folders of the working copy (links,
    // unversioned and external folders): left alone.
    std::vector<std::string> Skipped;
};

// The plan for the folder `root`: `rootLines` as its value (as typed), when
// given; then, for each folder of `below` (the folders below the root, in scan
// order), its value in `versioned` (the versioned folders of the working copy
// with their values) with `change` applied, when that changes it; a folder
// `versioned` does not hold is skipped. Each folder counts once.
TIgnorePlan PlanIgnoreChange(const std::string& root, const std::optional<QStringList>& rootLines,
                             const TIgnoreChange& change, const std::vector<std::string>& below,
                             const std::map<std::string, QString>& versioned);

// `change` widened to carry every mask of `newLines` into the folders below: its
// masks to remove, and each trimmed, non-empty new line once (letter case
// ignored) to add.
TIgnoreChange CarryAllMasks(const TIgnoreChange& change, const QStringList& newLines);

}  // namespace brimlow
