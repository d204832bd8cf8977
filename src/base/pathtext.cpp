/*
 * Cuts and compares paths as text alone, without asking the file system, so links and ".." are not
 * resolved. The pieces cut off are views into the caller's text and last only as long as it does.
 */
#include "base/pathtext.h"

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
    // The character after the folder must be a separator, or "/a/bc" would count as below "/a/b".
    return path.starts_with(folder) &&
           (EndsInSeparator(folder) || path[folder.size()] == PathSeparator);
}

std::optional<std::vector<std::string_view>> RelativePathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    if (!AllRelativePathParts(path, [&parts](std::string_view part) {
            parts.push_back(part);
            return true;
        })) {
        return std::nullopt;
    }
    return parts;
}

// In "/a//b/" the last name ends at index 4, the separator before it is at 3 and the nearest other
// character before that at 1, so "/a" remains. "/a" itself gives "/".
std::string_view FolderAbove(std::string_view path) {
    std::size_t end = path.find_last_not_of(PathSeparator);
    if (end == std::string_view::npos) {
        return {};
    }
    std::size_t cut = path.rfind(PathSeparator, end);
    if (cut == std::string_view::npos) {
        return {};
    }
    std::size_t folderEnd = path.find_last_not_of(PathSeparator, cut);
    return folderEnd == std::string_view::npos ? path.substr(0, 1) : path.substr(0, folderEnd + 1);
}

std::string_view WithoutTrailingSeparators(std::string_view path) {
    std::size_t end = path.find_last_not_of(PathSeparator);
    if (end == std::string_view::npos) {
        // A path of separators alone keeps one of them, and an empty path stays empty.
        return path.substr(0, 1);
    }
    return path.substr(0, end + 1);
}

}  // namespace brimlow
