// The new-file masks: whole-path wildcards, letter case ignored, ";" lists.
#include <gtest/gtest.h>

#include "masks/filemask.h"

namespace brimlow {
namespace {

TEST(FileMaskTest, MatchesTheWholePathWithWildcardsIgnoringCase) {
    struct TCase {
        const char* Masks;
        const char* Path;
        bool Matches;
    };
    const TCase cases[] = {
        {"*.pas;*.lfm", "unit1.pas", true},
        {"*.pas;*.lfm", "Forms/Main.LFM", true},  // "*" crosses folders, case ignored
        {"*.pas;*.lfm", "unit1.pas.bak", false},
        {"*.pas; *.lfm", "form.lfm", false},  // the blank belongs to the mask
        {"*.pas; *.lfm", "a form.lfm", false},
        {"*.pas; *.lfm", " x/y.lfm", true},
        {"readme.txt", "readme.txt", true},
        {"readme.txt", "doc/readme.txt", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"?.txt", "\xC3\xA9.TXT", true},  // one character, two bytes
        {"\xC3\x89*", "\xC3\xA9t\xC3\xA9.txt", true},
        {"", "a.txt", false},
        {";;", "a.txt", false},
        {";a.txt;", "a.txt", true},
        {"*", "", true},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYcZ", false},
        {"**x", "abx", true},
        {"[ab].txt", "a.txt", false},  // no sets: "[" is a plain character
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TFileMaskList(QString::fromUtf8(c.Masks)).Matches(QString::fromUtf8(c.Path)),
                  c.Matches)
            << "masks '" << c.Masks << "' path '" << c.Path << "'";
    }
}

}  // namespace
}  // namespace brimlow
