/*
 * Lets "." through first, then has AllRelativePathParts test the parts against the administrative
 * folder's name.
 */
#include "svn/wcpath.h"

#include "base/pathtext.h"

namespace brimlow {

bool IsWorkingCopyPath(std::string_view path) {
    if (path == ".") {
        return true;
    }
    return AllRelativePathParts(path,
                                [](std::string_view part) { return part != AdminFolderName; });
}

}  // namespace brimlow
