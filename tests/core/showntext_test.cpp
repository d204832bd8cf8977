// Names and outside text as they are shown: one line, nothing a terminal or
// the window would act on.
#include "core/showntext.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(ShownTextTest, Utf8SequenceLengths) {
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

TEST(ShownTextTest, NamesCannotBreakALineReachTheTerminalOrReorderText) {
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
        // the bidirectional controls, and their neighbours that are left alone
        {"evil\xE2\x80\xAEtxt.exe", "evil\\u202Etxt.exe"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD", "\\u202A\\u202B\\u202C\\u202D"},
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
        {"\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA",
         "\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9para", "line\\u2028sep\\u2029para"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownName(c.Name), c.Line) << c.Name;
        EXPECT_EQ(ShowsAsIs(c.Name), c.Name == c.Line) << c.Name;
    }
}

TEST(ShownTextTest, TextKeepsItsLinesAndNamesShownBefore) {
    const struct {
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"svn: E155010: one\nline two\r\n\tthree", "svn: E155010: one\nline two\r\n\tthree"},
        {"title\x1B]0;owned\x07 end", "title\\x1B]0;owned\\x07 end"},
        {"rtl \xE2\x80\xAE"
         "cod.exe",
         "rtl \\u202Ecod.exe"},
        {"csi\xC2\x9B"
         "2J",
         "csi\\xC2\\x9B2J"},
        // bytes that are not UTF-8 and backslashes stay: a name shown before keeps its form
        {"bad\xFF", "bad\xFF"},
        {ShownName("a\\b\nc\x1B"), ShownName("a\\b\nc\x1B")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(c.Text), c.Shown) << c.Text;
    }
}

// Long output is looked at in blocks: one character to escape is found wherever
// it lies, first, last or at a block's edge, and the stream's kept buffer never
// carries one piece's text into the next.
TEST(ShownTextTest, OneCharacterToEscapeIsFoundAnywhereInALongText) {
    const std::string plain(200, 'a');
    for (std::size_t at : {0, 1, 63, 64, 65, 127, 128, 199}) {
        for (const std::string odd : {"\x1B", "\x7F", "\xE2\x80\xAE"}) {
            std::string text = plain;
            text.replace(at, 1, odd);
            std::string expected = plain.substr(0, at) + ShownName(odd) + plain.substr(at + 1);
            EXPECT_EQ(ShownText(text), expected) << at;
            TShownTextStream stream;
            std::string shown(stream.Feed(text));
            shown += stream.Feed("b");
            EXPECT_EQ(shown, expected + "b") << at;
        }
    }
    // Every byte value alone inside a block: control characters other than line
    // breaks and tabs, and DEL, are escaped; a byte that is not UTF-8 stays.
    for (int byte = 0; byte < 256; ++byte) {
        std::string text = plain;
        text[70] = static_cast<char>(byte);
        const bool asIs =
            byte >= 0x20 ? byte != 0x7F : byte == '\n' || byte == '\r' || byte == '\t';
        EXPECT_EQ(ShownText(text) == text, asIs) << byte;
    }
}

TEST(ShownTextTest, AStreamHandsPlainTextOnAsItCameAndStillHoldsACutCharacter) {
    TShownTextStream stream;
    const std::string plain = "<entry path=\"a.txt\">\n";
    std::string_view shown = stream.Feed(plain);
    EXPECT_EQ(shown.data(), plain.data());  // no copy of a status document's megabytes
    EXPECT_EQ(shown, plain);
    const std::string cut = "ab\xE2\x82";
    EXPECT_EQ(stream.Feed(cut), "ab");
    const std::string rest = "\xAC.";
    EXPECT_EQ(stream.Feed(rest), "\xE2\x82\xAC.");
}

TEST(ShownTextTest, AStreamHoldsACharacterCutByThePieces) {
    const std::string text = "x\xE2\x80\xAEy \xC2\x9B\xF0\x9F\x98\x80\xE2\x82\xAC\x1B";
    const std::string whole = ShownText(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        for (std::size_t second = cut; second <= text.size(); ++second) {
            TShownTextStream stream;
            std::string shown(stream.Feed(text.substr(0, cut)));
            shown += stream.Feed(text.substr(cut, second - cut));
            shown += stream.Feed(text.substr(second));
            EXPECT_EQ(shown, whole) << cut << " " << second;
        }
    }
}

}  // namespace
}  // namespace brimlow
