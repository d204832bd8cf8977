/*
 * Runs one table of strings through IsBlankText and TrimControls, which have to agree that only
 * codes up to 32 are blank.
 */
#include "masks/blanktext.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(BlankTextTest, CodesUpToBlankAreBlankEverythingElseIsText) {
    struct TCase {
        QString Text;
        bool Blank;
        QString Trimmed;
    } cases[] = {
        {"", true, ""},
        {" ", true, ""},
        {" \t\r\n", true, ""},
        {QString(QChar(0x01)) + QChar(0x1F), true, ""},
        {"  fix \n", false, "fix"},
        {"\ta b\r\n", false, "a b"},
        {"!", false, "!"},
        {QString(QChar(0x7F)), false, QString(QChar(0x7F))},      // DEL is above 32
        {QString(QChar(0x00A0)), false, QString(QChar(0x00A0))},  // no-break space
        {QString(QChar(0x3000)), false, QString(QChar(0x3000))},  // ideographic space
        {QString::fromUtf8(" grün "), false, QString::fromUtf8("grün")},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsBlankText(c.Text), c.Blank) << c.Text.toStdString();
        EXPECT_EQ(TrimControls(c.Text), c.Trimmed) << c.Text.toStdString();
        // Ties the two functions to each other: a text is blank exactly when trimming leaves
        // nothing. " \t\r\n" gives true and "", while U+00A0 is kept as text by both.
        EXPECT_EQ(IsBlankText(c.Text), TrimControls(c.Text).isEmpty()) << c.Text.toStdString();
    }
}

}  // namespace
}  // namespace brimlow
