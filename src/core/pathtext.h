// Paths as text: on this platform only "/" separates the parts of a path; a
// backslash is an ordinary character of a name ("back\slash.txt" is one file).
#pragma once

#include <string_view>

namespace brimlow {

inline constexpr char PathSeparator = '/';

// Whether `path` ends in a separator.
bool EndsInSeparator(std::string_view path);
// The part of `path` before its last separator; "" when it has none.
std::string_view ParentPath(std::string_view path);
// The part of `path` after its last separator; all of it when it has none.
std::string_view LastPathPart(std::string_view path);
// Whether `path` lies below `folder`: it starts with `folder` followed by a
// separator (or `folder` ends in one). Everything lies below ".", except "."
// itself.
bool IsBelowFolder(std::string_view path, std::string_view folder);

}  // namespace brimlow
