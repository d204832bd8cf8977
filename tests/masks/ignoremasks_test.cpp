// The "svn:ignore" mask lists: lines of a value, the change new lines make, and
// that change carried into another folder's masks.
#include "masks/ignoremasks.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

// A break ends a line instead of separating two, so "a\n" is one line and "a\n\n" is "a" plus an
// empty one. "\r\n" counts as a single break but "\n\r" as two, which puts an empty line between a
// and b.
TEST(IgnoreMasksTest, TextLinesEndAtEveryKindOfBreak) {
    struct TCase {
        QString Text;
        QStringList Lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TextLines(c.Text), c.Lines) << c.Text.toStdString();
    }
    // The last line gets its break too and blanks are kept, so TextLines would read the same list
    // back.
    EXPECT_EQ(JoinLines({"*.bak", "", " x "}), "*.bak\n\n x \n");
}

// One new line accounts for one old line: of two old "*.bak" the spare is removed. Two new lines
// that differ only in case are both added.
TEST(IgnoreMasksTest, NewLinesAreTrimmedAndComparedWithoutLetterCase) {
    struct TCase {
        QStringList Old;
        QStringList New;
        QStringList Remove;
        QStringList Add;
    } cases[] = {
        {{"*.bak", "*.tmp"}, {"*.tmp", "*.obj"}, {"*.bak"}, {"*.obj"}},
        {{"*.bak", "*.tmp"}, {"*.TMP", "*.Bak"}, {}, {}},
        {{"*.bak"}, {" \t*.bak\x01 ", "", "   "}, {}, {}},
        {{" *.bak "}, {"*.bak"}, {" *.bak "}, {"*.bak"}},  // old lines are not trimmed
        {{"*.bak", "", "*.bak"}, {"*.bak"}, {"*.bak"}, {}},
        {{}, {"*.obj", "*.OBJ"}, {}, {"*.obj", "*.OBJ"}},
        {{"Ä.txt"}, {"ä.TXT"}, {}, {}},
    };
    for (const TCase& c : cases) {
        TIgnoreChange change = DiffIgnoreMasks(c.Old, c.New);
        EXPECT_EQ(change.Remove, c.Remove) << c.Old.join('|').toStdString();
        EXPECT_EQ(change.Add, c.Add) << c.New.join('|').toStdString();
    }
}

// A removal takes the first match only: "*.BAK" goes and "*.bak" stays. An addition is skipped
// when the mask is there in any letter case.
TEST(IgnoreMasksTest, ACarriedChangeTouchesOnlyWhatDiffers) {
    TIgnoreChange change{{"*.bak"}, {"*.obj"}};
    struct TCase {
        QStringList Masks;
        QStringList After;
        bool Changed;
    } cases[] = {
        {{"*.bak", "*.log"}, {"*.log", "*.obj"}, true},
        {{"*.OBJ"}, {"*.OBJ"}, false},
        {{}, {"*.obj"}, true},
        {{"*.BAK", "*.bak", "*.obj"}, {"*.bak", "*.obj"}, true},
        {{" *.bak", "*.obj"}, {" *.bak", "*.obj"}, false},
    };
    for (const TCase& c : cases) {
        // ApplyIgnoreChange edits its argument in place, so each case works on a copy.
        QStringList masks = c.Masks;
        EXPECT_EQ(ApplyIgnoreChange(masks, change), c.Changed) << c.Masks.join('|').toStdString();
        EXPECT_EQ(masks, c.After) << c.Masks.join('|').toStdString();
    }
}

}  // namespace
}  // namespace brimlow
