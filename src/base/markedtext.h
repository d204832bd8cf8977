// Marks for the texts a user reads, so that the build's text extraction
// (xgettext, see packaging/CMakeLists.txt) finds each one where it is written.
// The marked English wording is what a translation file names the text by.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace brimlow {

// `english` itself: a text translated later, where it is shown (by the window's
// text filter, the operation log or a table), by its English wording.
constexpr const char* TrNoop(const char* english) {
    return english;
}

// A text a translation file names by `context` (its msgctxt) as well as by its
// English wording.
struct TContextText {
    std::string_view Context;
    std::string_view English;
};
constexpr TContextText TrNoopContext(std::string_view context, std::string_view english) {
    return {context, english};
}

// `pattern` with its placeholders %1 to %9 replaced by the items of `parts`
// (%1 by the first); a placeholder without an item stays as it is. The pieces
// of a shown sentence are filled in this way so that the sentence is marked
// whole ("%1 of %2") and translated whole.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> parts);

}  // namespace brimlow
