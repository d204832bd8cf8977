#include "cli/applyselection.h"

#include <set>

namespace brimlow::cli {

bool TakeRecords(const TFileStatusList& scanned, const TApplyRequest& request,
                 TFileStatusRefs& records, std::string& missing) {
    // `wanted` shrinks as the named paths are found, so whether the request
    // names paths at all is decided once: an emptied set lets nothing more through.
    std::set<std::string> wanted(request.Paths.begin(), request.Paths.end());
    const bool named = !wanted.empty();
    for (const auto& item : scanned) {
        const TChangePlacement& placement = ChangePlacement(item->State);
        if (placement.Side != request.Side || (named && wanted.erase(item->Path) == 0)) {
            continue;
        }
        item->Action =
            request.Action ? EffectiveAction(item->State, *request.Action) : placement.Action;
        records.push_back(item.get());
    }
    if (!wanted.empty()) {
        missing = *wanted.begin();
        return false;
    }
    return true;
}

}  // namespace brimlow::cli
