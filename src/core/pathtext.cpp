/*
 * Splits and compares paths purely as text, without touching the disk; the views returned point
 * into the caller's characters.
 */
#include "core/pathtext.h"

namespace brimlow {

bool EndsInSeparator(std::string_view path) {
    return !path.empty() && path.back() == PathSeparator;
}

std::string_view ParentPath(std::string_view path) {
    std::size_t cut = path.rfind(PathSeparator);
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

std::string_view LastPathPart(std::string_view path) {
    std::size_t cut = path.rfind(PathSeparator);
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool IsBelowFolder(std::string_view path, std::string_view folder) {
    if (path.size() <= folder.size()) {
        return false;
    }
    if (folder == ".") {
        return true;
    }
    // The length test above keeps path[folder.size()] in range. That character decides: "src/a" is
    // below "src", but "srcs/a" is not.
    return path.starts_with(folder) &&
           (EndsInSeparator(folder) || path[folder.size()] == PathSeparator);
}

}  // namespace brimlow
