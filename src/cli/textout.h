// Text that brimlow-cli writes: which bytes form valid UTF-8, and names made
// safe for a line of text output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brimlow {

// The length of the valid UTF-8 sequence that starts at `at` in `text` (1 for
// an ASCII byte), or 0 when the bytes there are not one: a stray continuation
// byte, an overlong form, a surrogate, a code point past U+10FFFF or a
// sequence cut off by the end of the text.
inline std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(at);
    if (first < 0x80) {
        return 1;
    }
    std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (first < 0xC2 || first > 0xF4 || at + length > text.size()) {
        return 0;
    }
    // The second byte's range narrows after a few lead bytes.
    unsigned char low = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
    unsigned char high = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// Whether all of `text` is valid UTF-8.
inline bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// `text` for a line of text output: a backslash becomes "\\", a line break,
// carriage return or tab "\n", "\r", "\t", and every other control character
// (C0, DEL, and C1 such as U+009B, which terminals read as the start of a
// control sequence) and every byte that is not valid UTF-8 "\xHH" per byte. So
// a name can neither forge a line nor send a control sequence to a terminal.
std::string EscapeForLine(std::string_view text);

// `bytes` in base64 (RFC 4648, with "=" padding).
std::string EncodeBase64(std::string_view bytes);

}  // namespace brimlow
