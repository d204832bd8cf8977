// brimlow-cli's text output: which bytes are UTF-8, names made safe for a line,
// base64.
#include "cli/textout.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(TextOutTest, Utf8SequenceLengths) {
    const struct {
        std::string Text;
        std::size_t Length;
    } cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},
        {"\xE2\x82\xAC", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
        {"\x80", 0},              // a continuation byte alone
        {"\xC0\xAF", 0},          // overlong "/"
        {"\xC1\xBF", 0},          // overlong
        {"\xE0\x80\xAF", 0},      // overlong
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xF0\x80\x80\xAF", 0},  // overlong
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", 0},
        {"\xFF", 0},
        {"\xC3", 0},      // cut off
        {"\xE2\x82", 0},  // cut off
        {"\xC3(", 0},     // not a continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8SequenceLength(c.Text, 0), c.Length) << c.Text;
        EXPECT_EQ(IsValidUtf8(c.Text), c.Length == c.Text.size()) << c.Text;
    }
}

TEST(TextOutTest, NamesCannotBreakALineOrReachTheTerminal) {
    const struct {
        std::string Name;
        std::string Line;
    } cases[] = {
        {"plain/path.txt", "plain/path.txt"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"a\nNo Changes\tforged", "a\\nNo Changes\\tforged"},
        {"cr\rhere", "cr\\rhere"},
        {"esc\x1B[31mred", "esc\\x1B[31mred"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7F", "del\\x7F"},
        {"csi\xC2\x9B"
         "31m",
         "csi\\xC2\\x9B31m"},  // U+009B
        {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},
        {"bad\xFF\x80", "bad\\xFF\\x80"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeForLine(c.Name), c.Line) << c.Name;
    }
}

TEST(TextOutTest, Base64) {
    const struct {
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\0\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(c.Bytes), c.Text) << c.Text;
    }
}

}  // namespace
}  // namespace brimlow
