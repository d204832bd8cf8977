#include "svn/wcpath.h"

#include "core/pathtext.h"

namespace brimlow {

bool IsWorkingCopyPath(std::string_view path) {
    if (path == ".") {
        return true;
    }
    if (path.empty() || path.front() == PathSeparator) {
        return false;
    }
    while (true) {
        std::size_t cut = path.find(PathSeparator);
        std::string_view part = path.substr(0, cut);
        if (part.empty() || part == "." || part == ".." || part == AdminFolderName) {
            return false;
        }
        if (cut == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(cut + 1);
    }
}

}  // namespace brimlow
