// What the comparison program shows for one file of a working copy: the file
// beside its BASE version (the version it was checked out or last updated at),
// or a message saying why that cannot be shown. Standard C++ only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/markedtext.h"
#include "comparer/linediff.h"
#include "core/comparisonrequest.h"

namespace brimlow {

class TCancelToken;
// Stops the svn runs of a comparison once cancelled; none: they run to their end.
using TCancel = std::shared_ptr<TCancelToken>;

struct TComparison {
    // What the user reads above the two versions (no differences, a binary
    // file, a side missing, or why a side cannot be read); empty when both are
    // text and differ.
    std::string Note;
    TText Base;
    TText Working;
    TSideBySide Aligned;  // no rows when there is nothing to show side by side
    std::string LeftCaption = TrNoop("Base version");
    std::string RightCaption = TrNoop("Working file");
};

// The comparison `request` names of `path` (relative to `projectFolder`, or a
// repository path for a revision). ckLocal is CompareWithBase. Once `cancel`
// is cancelled, svn is stopped and what is returned is to be dropped
// (EProcessCancelled may be thrown).
TComparison CompareRequested(const std::string& projectFolder, const std::string& path,
                             const TComparisonRequest& request, const std::string& svnProgram,
                             const TCancel& cancel = {});

// The comparison of `path` in `projectFolder` with its BASE version; `cancel`
// as for CompareRequested.
TComparison CompareWithBase(const std::string& projectFolder, const std::string& path,
                            const std::string& svnProgram, const TCancel& cancel = {});

}  // namespace brimlow
