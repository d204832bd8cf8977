// Which records of a scan brimlow-cli apply hands to the batch, and with
// which actions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/changeplacement.h"
#include "core/filestatus.h"

namespace brimlow::cli {

struct TApplyRequest {
    std::string Dir;
    TChangeListSide Side = TChangeListSide::clLocal;
    std::optional<TFileAction> Action;  // instead of the proposals
    std::vector<std::string> Paths;     // only these; all of the list when empty
};

// The records of the request's list with their actions set, in scan order;
// false with `missing` set when a named path is not in that list.
bool TakeRecords(const TFileStatusList& scanned, const TApplyRequest& request,
                 TFileStatusRefs& records, std::string& missing);

}  // namespace brimlow::cli
