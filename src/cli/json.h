// Minimal JSON writing for the command-line tool's output.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/textout.h"

namespace brimlow {

// Whether `c` must be escaped in a JSON string or, 0x80 and above, checked for
// valid UTF-8; one table look-up, for the characters of the eight-byte runs
// that WordNeedsJsonEscape does not clear.
inline bool NeedsJsonEscape(char c) {
    static constexpr auto Table = [] {
        std::array<bool, 256> table{};
        for (int i = 0; i < 0x20; ++i) {
            table[i] = true;
        }
        for (int i = 0x80; i < 0x100; ++i) {
            table[i] = true;
        }
        table['"'] = table['\\'] = true;
        return table;
    }();
    return Table[static_cast<unsigned char>(c)];
}

// Whether any of the 8 bytes of `word` must be escaped in a JSON string (a
// control character, '"' or '\\') or checked for valid UTF-8 (0x80 and above).
// May also answer true for a byte that follows one that must (a borrow runs
// on), never false when one must.
inline bool WordNeedsJsonEscape(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    auto hasZeroByte = [](std::uint64_t v) { return ((v - ones) & ~v & highs) != 0; };
    bool control = ((word - 0x20 * ones) & ~word & highs) != 0;
    return control || (word & highs) != 0 || hasZeroByte(word ^ ('"' * ones)) ||
           hasZeroByte(word ^ ('\\' * ones));
}

// Appends `text` (UTF-8) to `out` as the inside of a JSON string literal,
// without its quotes. A byte that is not part of valid UTF-8 (a binary property
// value) becomes U+FFFD, written "\\ufffd", so the output is always valid JSON.
// Runs of plain characters are found eight at a time and appended whole: this
// runs for every path of a scan's output.
inline void AppendJsonText(std::string& out, std::string_view text) {
    std::size_t plain = 0;  // where the run of characters that need no escape began
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.size() - i >= sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (!WordNeedsJsonEscape(word)) {
                i += sizeof word;
                continue;
            }
        }
        char c = text[i++];
        if (!NeedsJsonEscape(c)) {
            continue;
        }
        std::size_t sequence =
            static_cast<unsigned char>(c) >= 0x80 ? Utf8SequenceLength(text, i - 1) : 0;
        if (sequence > 0) {
            i += sequence - 1;
            continue;
        }
        out.append(text.substr(plain, i - 1 - plain));
        plain = i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x80) {
                    out += "\\ufffd";
                    break;
                }
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
        }
    }
    out.append(text.substr(plain));
}

// Appends `text` (UTF-8) to `out` as a JSON string literal, quotes included.
inline void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    AppendJsonText(out, text);
    out += '"';
}

// `text` (UTF-8) as a JSON string literal, quotes included.
inline std::string JsonString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendJsonString(out, text);
    return out;
}

// Writes `out` to `stream` and empties it once it holds a block of 256 KB, or
// whatever it holds when `all` is set.
inline void WriteBlock(std::string& out, std::ostream& stream, bool all = false) {
    if (all || out.size() >= 1 << 18) {
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        out.clear();
    }
}

inline const char* JsonBool(bool value) {
    return value ? "true" : "false";
}

}  // namespace brimlow
