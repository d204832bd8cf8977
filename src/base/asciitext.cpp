/*
 * Trims, compares and skips by plain byte tests, with no regard to the locale; the views returned
 * point into the caller's text.
 */
#include "base/asciitext.h"

#include <algorithm>

namespace brimlow {

namespace {
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    std::string_view::size_type first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  a b " the first kept index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters
    // remain.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view SkipUtf8Bom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return text.starts_with(bom) ? text.substr(bom.size()) : text;
}

}  // namespace brimlow
