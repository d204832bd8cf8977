// Paths as text: on this platform only "/" separates the parts of a path; a
// backslash is an ordinary character of a name ("back\slash.txt" is one file).
//
// Two kinds of path meet here. A list path is relative to the project folder as
// svn names it ("dir/a.txt"); ParentPath, LastPathPart, IsBelowFolder and
// RelativePathParts take it literally, so "dir/" is the folder "dir" with an empty
// last part. A file-system path is what the user or the environment gives
// ("/home/u//cfg/"); FolderAbove and WithoutTrailingSeparators read it as the
// system does, doubled and trailing separators naming nothing of their own.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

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
// The parts of the relative path `path` in order; none when `path` is empty or
// absolute or has an empty, "." or ".." part ("a//b", "a/./b", "../a", "a/").
std::optional<std::vector<std::string_view>> RelativePathParts(std::string_view path);
// The same reading without a list: calls `visit` with each part in order and
// stops at the first it answers false to. True when `path` is a relative path
// by RelativePathParts' rule and `visit` accepted every part.
template <class TVisit>
bool AllRelativePathParts(std::string_view path, TVisit visit) {
    if (path.empty() || path.front() == PathSeparator) {
        return false;
    }
    while (true) {
        std::size_t cut = path.find(PathSeparator);
        std::string_view part = path.substr(0, cut);
        if (part.empty() || part == "." || part == ".." || !visit(part)) {
            return false;
        }
        if (cut == std::string_view::npos) {
            return true;
        }
        path.remove_prefix(cut + 1);
    }
}

// The file-system folder that holds `path`: "/a" for "/a/b//", "/" for "/a",
// "a" for "a//b"; "" for "/" itself and for a single relative name.
std::string_view FolderAbove(std::string_view path);
// `path` without separators at its end; "/" stays "/".
std::string_view WithoutTrailingSeparators(std::string_view path);

}  // namespace brimlow
