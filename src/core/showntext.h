// Names and other outside text as the program shows them: in the operation
// log, on the console, in the window and on a terminal. What is shown never
// changes what is passed on (svn gets every name as it is).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brimlow {

// The length of the valid UTF-8 sequence that starts at `at` in `text` (1 for
// an ASCII byte), or 0 when the bytes there are not one: a stray continuation
// byte, an overlong form, a surrogate, a code point past U+10FFFF or a
// sequence cut off by the end of the text.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Whether all of `text` is valid UTF-8.
bool IsValidUtf8(std::string_view text);

// `name` as one line of shown text: a backslash becomes "\\", a line break,
// carriage return or tab "\n", "\r", "\t"; every other control character (C0,
// DEL, and C1 such as U+009B, which terminals read as the start of a control
// sequence) and every byte that is not valid UTF-8 "\xHH" per byte; the
// bidirectional controls U+202A..U+202E and U+2066..U+2069 and the line and
// paragraph separators U+2028, U+2029 "\u202E" and so on.
// So a name can neither forge a line, nor send a control sequence to a
// terminal, nor reorder what is shown around it.
std::string ShownName(std::string_view name);

// Whether ShownName(name) is `name` itself; quick for plain ASCII names, so
// long lists can skip the copy.
bool ShowsAsIs(std::string_view name);

// `text` (lines of a log or of svn's output, which may quote names) with its
// line breaks ("\n", "\r") and tabs kept and, as ShownName does, every other
// control character and bidirectional control escaped. Backslashes and bytes
// that are not UTF-8 stay as they are, so text that holds names already shown
// with ShownName shows the same.
std::string ShownText(std::string_view text);

// ShownText for text that arrives in pieces (a child's output): a character cut
// in two by the end of a piece is held back until the next piece completes it.
class TShownTextStream {
public:
    // The shown form of what of `piece` (after what was held back) is complete;
    // valid until the next Feed and while `piece` lives. Plain ASCII is `piece`
    // itself; other text is built in a buffer kept from piece to piece, so a
    // long output costs no copy or allocation per piece.
    std::string_view Feed(std::string_view piece);

private:
    std::string Held;
    std::string Shown;
};

}  // namespace brimlow
