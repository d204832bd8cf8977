/*
 * Checks that the program's text table gives each entry's default until a catalogue is applied,
 * and that translations then arrive as Unicode while entries without one stay English.
 */
#include "ui/uitext.h"

#include <gtest/gtest.h>

#include "base/pocatalog.h"

namespace brimlow {
namespace {

// Puts the program's table back to its defaults for the other tests.
class UITextTest : public ::testing::Test {
protected:
    ~UITextTest() override { UITexts() = TUITextTable(); }
};

TEST_F(UITextTest, EveryEntryReadsItsDefaultUntranslated) {
    for (const TUITextEntry& entry : UITextEntries) {
        EXPECT_EQ(UIText(entry.Id).toStdString(), entry.Default) << entry.Key;
    }
}

TEST_F(UITextTest, ReadsTheTranslationAsUnicode) {
    UITexts().Translate(TPoCatalog::Parse(R"po(
msgctxt "blstrings.kpageworkingchanges"
msgid "Current Changes"
msgstr "Aktuelle Änderungen"

msgid "Directroy"
msgstr "目录"
)po"));
    EXPECT_EQ(UIText(TUIText::kPageWorkingChanges), QString::fromUtf8("Aktuelle \u00c4nderungen"));
    // The size counts characters, not bytes: 8 for "Aktuelle", a space and 10 for "Änderungen".
    // Taken byte by byte, the two-byte Ä would give 20.
    EXPECT_EQ(UIText(TUIText::kPageWorkingChanges).size(), 19);
    EXPECT_EQ(UIText(TUIText::kStatusDirectory), QString(QChar(0x76ee)) + QChar(0x5f55));
    EXPECT_EQ(UIText(TUIText::kPageHistory), "History");
}

}  // namespace
}  // namespace brimlow
