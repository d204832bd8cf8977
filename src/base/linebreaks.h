// Line breaks at the end of a text: svn's messages and the output of a command end
// in one or more of them, a line shown or logged should not.
#pragma once

#include <string>
#include <string_view>

namespace brimlow {

// `text` without the carriage returns and line feeds at its end, in any order
// and number; breaks inside the text stay.
std::string_view WithoutTrailingLineBreaks(std::string_view text);

// The same, for a text the caller keeps.
std::string StripTrailingLineBreaks(std::string text);

}  // namespace brimlow
