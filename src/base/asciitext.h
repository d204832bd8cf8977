// Small text rules shared by the settings and translation file readers.
#pragma once

#include <string_view>

namespace brimlow {

// `text` without leading and trailing blanks (space, tab, CR, LF, VT, FF).
std::string_view TrimBlanks(std::string_view text);

// Whether `a` and `b` are equal when ASCII letters are compared without case.
bool EqualNoCase(std::string_view a, std::string_view b);

// `text` without a leading UTF-8 byte order mark, which some editors add.
std::string_view SkipUtf8Bom(std::string_view text);

}  // namespace brimlow
