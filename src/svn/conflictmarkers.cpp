#include "svn/conflictmarkers.h"

namespace brimlow {

namespace {

// The line starting at `from` without its "\n" or "\r\n"; `next` is set to
// where the next line begins.
std::string_view LineAt(std::string_view content, std::size_t from, std::size_t& next) {
    std::size_t end = content.find('\n', from);
    next = end == std::string_view::npos ? content.size() : end + 1;
    std::string_view line =
        content.substr(from, (end == std::string_view::npos ? next : end) - from);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

bool HoldsConflictMarkers(std::string_view content) {
    // Seen so far of one set: 0 nothing, 1 its start, 2 its separator.
    int seen = 0;
    for (std::size_t at = 0, next = 0; at < content.size(); at = next) {
        std::string_view line = LineAt(content, at, next);
        if (line.starts_with("<<<<<<< ")) {
            seen = 1;
        } else if (seen == 1 && line == "=======") {
            seen = 2;
        } else if (seen == 2 && line.starts_with(">>>>>>> ")) {
            return true;
        }
    }
    return false;
}

}  // namespace brimlow
