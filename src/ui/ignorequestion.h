// The question before a change of "svn:ignore" masks is carried into the folders
// below.
#pragma once

#include <QString>

#include "masks/ignoremasks.h"

namespace brimlow {

// The question that lists the masks of `change`, in the user's language.
QString IgnoreChangeQuestion(const TIgnoreChange& change);

}  // namespace brimlow
