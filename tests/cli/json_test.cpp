// JSON string literals of brimlow-cli's output: every byte that must be escaped
// is, wherever it sits among the eight-byte runs the writer steps over.
#include <gtest/gtest.h>

#include <string>

#include "cli/json.h"

namespace brimlow {
namespace {

// The escape JSON asks for `c`, or `c` itself.
std::string Escaped(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
    }
    if (c < 0x20) {
        const char* hex = "0123456789abcdef";
        return std::string("\\u00") + hex[c >> 4] + hex[c & 0xF];
    }
    if (c >= 0x80) {
        return "\\ufffd";  // alone, a byte of 0x80 or more is no UTF-8
    }
    return std::string(1, static_cast<char>(c));
}

TEST(JsonStringTest, EscapesWhatJsonAsksAndKeepsTheRest) {
    const struct {
        std::string Text;
        std::string Literal;
    } cases[] = {
        {"", "\"\""},
        {"plain/path.txt", "\"plain/path.txt\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nbreak\r\ttab", "\"line\\nbreak\\r\\ttab\""},
        {std::string("nul\0bell\x07\x1f", 10), "\"nul\\u0000bell\\u0007\\u001f\""},
        {"caf\xc3\xa9 \xe2\x82\xac \x7f ~", "\"caf\xc3\xa9 \xe2\x82\xac \x7f ~\""},
        {"\"\"\"\"\"\"\"\"\"", "\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\\\"\""},
        // bytes that are not UTF-8 (a binary property value) become U+FFFD
        {"bin\xFF\xFE\x80"
         "ary",
         "\"bin\\ufffd\\ufffd\\ufffdary\""},
        {"cut \xE2\x82", "\"cut \\ufffd\\ufffd\""},
        {"surrogate \xED\xA0\x80 long run of text",
         "\"surrogate \\ufffd\\ufffd\\ufffd long run of text\""},
        {"\xF0\x9F\x98\x80 emoji in a long run \xF0\x9F\x98\x80",
         "\"\xF0\x9F\x98\x80 emoji in a long run \xF0\x9F\x98\x80\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonString(c.Text), c.Literal) << c.Text;
    }
}

// Every byte value at every place of a run and of the tail after it, alone and
// next to another byte that must be escaped.
TEST(JsonStringTest, EveryByteAtEveryPlace) {
    const std::string base = "abcdefghijklmnopqrstuvw";  // 23 bytes: two runs and a tail
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        for (std::size_t at = 0; at < base.size(); ++at) {
            for (bool withQuote : {false, true}) {
                std::string text = base;
                text[at] = byte;
                std::size_t other = (at + 3) % base.size();
                if (withQuote) {
                    text[other] = '"';
                }
                std::string expected = "\"";
                for (char c : text) {
                    expected += Escaped(static_cast<unsigned char>(c));
                }
                expected += '"';
                ASSERT_EQ(JsonString(text), expected) << "byte " << value << " at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace brimlow
