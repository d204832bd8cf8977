// The new-file masks of the changes page: a ";"-separated list of wildcard masks
// matched against whole relative paths. QtCore only.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

// Whether `text` matches `mask` as a whole: "*" matches any run of characters,
// path separators included, "?" exactly one character, every other character
// itself. Both are expected case-folded by the caller.
bool MatchesWildcard(std::u32string_view text, std::u32string_view mask);

class TFileMaskList {
public:
    // Splits `masks` at each ";"; empty pieces are dropped, the others kept as
    // they are, blanks included.
    explicit TFileMaskList(const QString& masks);

    // Whether `path` (relative, with its folder part) matches at least one mask,
    // letters compared without regard to case. An empty list matches nothing.
    bool Matches(const QString& path) const;

private:
    std::vector<std::u32string> Masks;
};

}  // namespace brimlow
