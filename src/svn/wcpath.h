// Which paths from svn's output the back end may act on.
#pragma once

#include <string_view>

namespace brimlow {

// svn's administrative folder in every working copy.
inline constexpr std::string_view AdminFolderName = ".svn";

// Whether `path`, as a status document names an item, leads to an item of the
// working copy: "." (the project folder itself), or a relative path whose parts
// are neither empty nor "." nor ".." and lie outside any ".svn" folder. Only
// "/" separates parts.
bool IsWorkingCopyPath(std::string_view path);

}  // namespace brimlow
