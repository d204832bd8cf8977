// Which two versions of a file the comparison program shows. The main window
// and the comparison program share these words; the program's first seven
// arguments stay as they were, the request follows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/filestatus.h"

namespace brimlow {

enum class TComparisonKind : std::uint8_t {
    ckLocal,       // the working file beside its base version (no extra argument)
    ckIncoming,    // the working file beside the repository's newest version
    ckBaseToHead,  // the base version beside the repository's newest version
    ckRevision,    // a repository path before and in one revision
    ckConflict,    // the three versions of a conflict svn recorded, to settle it
};

struct TComparisonRequest {
    TComparisonKind Kind = TComparisonKind::ckLocal;
    std::int32_t Revision = 0;  // ckRevision only; at least 1
    bool operator==(const TComparisonRequest&) const = default;
};

// What "Compare Files" shows for an item of `state`: what an update brings for
// changes that arrive from the repository, the local change otherwise.
TComparisonKind ComparisonFor(TFileState state);
// Whether an item of `state` has a conflict svn recorded, to settle in the
// conflict view.
bool HasConflict(TFileState state);
// Whether an item of `state` also has a repository side worth comparing with
// its base version (the two sides of a conflict).
bool HasIncomingSide(TFileState state);

// The arguments that follow the seven for `request`: none for ckLocal.
std::vector<std::string> ComparisonArguments(const TComparisonRequest& request);

// The request the arguments after the seven name; ckLocal when there are
// none, none when they are not understood.
std::optional<TComparisonRequest> ParseComparisonArguments(const std::vector<std::string>& extra);

}  // namespace brimlow
