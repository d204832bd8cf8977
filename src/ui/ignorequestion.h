// The question before a change of "svn:ignore" masks is carried into the folders
// below.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "masks/ignoremasks.h"

class QWidget;

namespace brimlow {

// The question that lists the masks of `change`, in the user's language.
QString IgnoreChangeQuestion(const TIgnoreChange& change);

// The note that names the folders a recursive change leaves alone (at most ten,
// then how many more); empty when there are none.
QString SkippedFoldersNote(const std::vector<std::string>& skipped);

// What the user chose before a recursive change.
enum class TIgnoreAnswer {
    iaNo,        // change nothing
    iaChanges,   // carry the changed masks down
    iaAllMasks,  // carry every mask of the folder down
};

// Asks before `change` is carried into the folders below, naming the `skipped`
// ones. With `offerAllMasks`, the folder has masks the change does not carry,
// and a check box offers them too; for an empty change the question is whether
// to carry the folder's masks down at all. Closing the question answers No.
TIgnoreAnswer AskIgnoreChange(QWidget* parent, const TIgnoreChange& change, bool offerAllMasks,
                              const std::vector<std::string>& skipped);

}  // namespace brimlow
