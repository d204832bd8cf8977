/*
 * Cuts the line breaks off the end of a text; one made of nothing but breaks becomes empty.
 */
#include "base/linebreaks.h"

namespace brimlow {

std::string_view WithoutTrailingLineBreaks(std::string_view text) {
    std::size_t end = text.find_last_not_of("\r\n");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string StripTrailingLineBreaks(std::string text) {
    text.resize(WithoutTrailingLineBreaks(text).size());
    return text;
}

}  // namespace brimlow
