// Where the changes page shows an item of each state: the list (repository side,
// local side or none), the action it proposes and the base image of its row.
#pragma once

#include <cstdint>

#include "core/filestatus.h"

namespace brimlow {

enum class TChangeListSide : std::uint8_t { clNone, clRemote, clLocal };

struct TChangePlacement {
    TChangeListSide Side;
    TFileAction Action;  // the proposal; not applied when Side is clNone
    int BaseImage;       // a row image (core/rowimage.h); ImgNone when Side is clNone
};

// The placement of an item in `state`.
const TChangePlacement& ChangePlacement(TFileState state);

}  // namespace brimlow
