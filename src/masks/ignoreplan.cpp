/*
 * Works out, in memory only, which folders get a new mask list and what text it holds.
 * PlanIgnoreChange takes one `change` for the folders below; CarryAllMasks builds a wider one that
 * can be passed in its place.
 */
#include "masks/ignoreplan.h"

#include <set>
#include <string_view>

#include "masks/blanktext.h"

namespace brimlow {

TIgnorePlan PlanIgnoreChange(const std::string& root, const std::optional<QStringList>& rootLines,
                             const TIgnoreChange& change, const std::vector<std::string>& below,
                             const std::map<std::string, QString>& versioned) {
    TIgnorePlan plan;
    // An empty list still makes an entry, with an empty value; only nullopt leaves the root out.
    if (rootLines) {
        plan.Sets.push_back({root, JoinLines(*rootLines)});
    }
    std::set<std::string_view> visited;
    for (const std::string& folder : below) {
        // A scan may report a folder twice (an external's root is also its own target).
        if (!visited.insert(folder).second) {
            continue;
        }
        auto found = versioned.find(folder);
        if (found == versioned.end()) {
            plan.Skipped.push_back(folder);
            continue;
        }
        QStringList masks = TextLines(found->second);
        // A folder without a change gets no entry, so its value is not rewritten merely to turn CR
        // LF into LF.
        if (ApplyIgnoreChange(masks, change)) {
            plan.Sets.push_back({folder, JoinLines(masks)});
        }
    }
    return plan;
}

TIgnoreChange CarryAllMasks(const TIgnoreChange& change, const QStringList& newLines) {
    TIgnoreChange carried;
    carried.Remove = change.Remove;
    for (const QString& line : newLines) {
        QString mask = TrimControls(line);
        bool known = false;
        for (const QString& added : carried.Add) {
            // The first spelling stays: "*.o" then "*.O" adds only "*.o".
            known = known || added.compare(mask, Qt::CaseInsensitive) == 0;
        }
        if (!mask.isEmpty() && !known) {
            carried.Add << mask;
        }
    }
    return carried;
}

}  // namespace brimlow
