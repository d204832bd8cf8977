/*
 * Fills numbered placeholders in one pass over the pattern, so a "%1" inside an inserted part is
 * left as it is.
 */
#include "base/markedtext.h"

namespace brimlow {

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // A next character other than 1 to 9 gives 9, which matches no item as long as there are
        // at most nine parts.
        std::size_t number = next >= '1' && next <= '9' ? static_cast<std::size_t>(next - '1') : 9;
        if (pattern[i] == '%' && number < parts.size()) {
            text += parts.begin()[number];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace brimlow
