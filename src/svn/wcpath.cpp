#include "svn/wcpath.h"

#include <algorithm>

#include "core/pathtext.h"

namespace brimlow {

bool IsWorkingCopyPath(std::string_view path) {
    if (path == ".") {
        return true;
    }
    std::optional<std::vector<std::string_view>> parts = RelativePathParts(path);
    return parts && std::find(parts->begin(), parts->end(), AdminFolderName) == parts->end();
}

}  // namespace brimlow
