/*
 * Walks the entry's text once, cutting at each CR into views that copy nothing.
 */
#include "core/changedpaths.h"

namespace brimlow {

std::vector<TChangedPath> ChangedPaths(const TChangeLog& record) {
    std::vector<TChangedPath> result;
    std::string_view paths = record.Paths;
    while (!paths.empty()) {
        const std::size_t end = paths.find('\r');
        const std::string_view line = paths.substr(0, end);
        if (line.size() > 2) {
            result.push_back({line.substr(0, 1), line.substr(2)});
        }
        // Without a final CR the last line still counts, and the emptied rest ends the loop.
        paths = end == std::string_view::npos ? std::string_view() : paths.substr(end + 1);
    }
    return result;
}

}  // namespace brimlow
