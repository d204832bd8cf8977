/*
 * Checks the table of user interface texts, from its built-in defaults to a loaded translation.
 * One test pins the identifier, key and default of each entry. The fixture then writes a small PO
 * file into its temporary folder, hands the path to Translate and compares the texts that moved
 * away from their defaults. A malformed file is expected to show up as text in the message stream,
 * not as an exception. The last test goes through the shared table that UITexts returns once the
 * start-up hook has run.
 */
#include "app/uitexttable.h"

#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

// Translation files name the texts by these keys and defaults, so they must not
// drift; the spelling slips in two defaults are part of that.
TEST(UITextEntries, KeysAndDefaultsInIdentifierOrder) {
    // Rows stand in the order of the identifiers, because the loop below pairs row i with entry i.
    // A new text needs its row at the same position here.
    const std::pair<const char*, const char*> expected[] = {
        {"blstrings.kpageworkingchanges", "Current Changes"},
        {"blstrings.kpageprojectview", "Project View"},
        {"blstrings.kpagehistory", "History"},
        {"blstrings.kstatusstatus", "Status"},
        {"blstrings.kstatusdirectory", "Directroy"},
        {"blstrings.kstatusaction", "Action"},
        {"blstrings.kstatusextension", "Extension"},
        {"blstrings.kstatusfilename", "File Name"},
        {"blstrings.kstatususername", "User"},
        {"blstrings.kfilepath", "File path:"},
        {"blstrings.kpropsdochange", "Change properties"},
        {"blstrings.kpropsdochangerec", "Change recursvly"},
        {"blstrings.khistorymessage", "Message"},
        {"blstrings.khistorydate", "Date"},
        {"blstrings.khistoryfileversion", "Version"},
        {"blstrings.kactionmenu", "Action"},
        {"blstrings.kactionrefresh", "Refresh"},
        {"blstrings.kactionremotetolocal", "Remote -> Local"},
        {"blstrings.kactionremovefromproject", "Remove from Project"},
        {"blstrings.kactionlocaltoremote", "Local -> Remote"},
        {"blstrings.kactiondeletefromlocal", "Delete from Local"},
        {"blstrings.kactioncomparefiles", "Compare Files"},
        {"blstrings.kactiondoit", "Do It!"},
        {"blstrings.klblcurrentproject", "Current project:"},
    };
    // The sizes must agree before the loop starts: it runs over UITextEntries and indexes expected
    // with the same i, so a shorter list would be read past its end.
    ASSERT_EQ(std::size(expected), UITextEntries.size());
    TUITextTable table;
    for (std::size_t i = 0; i < UITextEntries.size(); ++i) {
        const TUITextEntry& entry = UITextEntries[i];
        // The identifier's numeric value is also the entry's position in the array.
        EXPECT_EQ(static_cast<std::size_t>(entry.Id), i);
        EXPECT_EQ(entry.Key, expected[i].first);
        EXPECT_EQ(entry.Default, expected[i].second);
        // A table that was never translated answers with the defaults.
        EXPECT_EQ(table.Text(entry.Id), expected[i].second);
    }
}

class TUITextTableTest : public ::testing::Test {
protected:
    std::string Write(const std::string& content) {
        std::string path = Dir.Path() + "/brimlow.de.po";
        test::WriteFile(path, content);
        return path;
    }
    // Every text that differs from its default.
    std::map<std::string, std::string> Changed() const {
        // Keyed by the entry's key, so the result can be compared as a whole: an extra changed
        // text fails a test just as a missing one does.
        std::map<std::string, std::string> changed;
        for (const TUITextEntry& entry : UITextEntries) {
            if (Table.Text(entry.Id) != entry.Default) {
                changed[std::string(entry.Key)] = Table.Text(entry.Id);
            }
        }
        return changed;
    }

    test::TTempDir Dir;
    TUITextTable Table;
    std::ostringstream Messages;
};

TEST_F(TUITextTableTest, TranslatesOnlyTheEntriesTheFileCovers) {
    Table.Translate(Write(R"po(
msgctxt "blstrings.kpageworkingchanges"
msgid "Current Changes"
msgstr "Aktuelle Änderungen"

#: blstrings.kstatusdirectory
msgid "Directroy"
msgstr "Ordner"

msgid "Action"
msgstr "Aktion"

msgid "History"
msgstr ""

#, fuzzy
msgid "Refresh"
msgstr "Auffrischen"
)po"),
                    Messages);
    // "Action" is the default of two entries; a translation by text serves both.
    std::map<std::string, std::string> expected = {
        {"blstrings.kpageworkingchanges", "Aktuelle Änderungen"},
        {"blstrings.kstatusdirectory", "Ordner"},
        {"blstrings.kstatusaction", "Aktion"},
        {"blstrings.kactionmenu", "Aktion"},
    };
    // The comparison also covers what must stay: "History" has an empty msgstr and "Refresh" is
    // marked fuzzy, so neither appears in the map and both keep their defaults.
    EXPECT_EQ(Changed(), expected);
    EXPECT_TRUE(Messages.str().empty());
}

TEST_F(TUITextTableTest, MissingOrMalformedFileChangesNothing) {
    // No file name and a file that does not exist are ordinary cases, so neither leaves a message.
    Table.Translate("", Messages);
    Table.Translate(Dir.Path() + "/missing.po", Messages);
    EXPECT_TRUE(Messages.str().empty());

    std::string bad = Write("msgid \"History\"\nmsgstr \"Verlauf\"\nmsgid \"Date\n");
    Table.Translate(bad, Messages);
    EXPECT_TRUE(Changed().empty());
    EXPECT_THAT(Messages.str(), HasSubstr(bad + ": line 3"));
}

TEST(UITexts, StartUpHookKeepsTheDefaultsWithoutAUserLanguage) {
    // The variables are emptied so that the language of the machine running the test has no say;
    // "C.UTF-8" names a character set but no language, which gives an empty file name.
    test::TScopedEnv languageList("LANGUAGE", "");
    test::TScopedEnv all("LC_ALL", "");
    test::TScopedEnv messages("LC_MESSAGES", "");
    test::TScopedEnv lang("LANG", "C.UTF-8");
    EXPECT_EQ(GetTranslationFileName(), "");
    TranslateUIText(GetTranslationFileName());
    EXPECT_EQ(UITexts().Text(TUIText::kStatusDirectory), "Directroy");
}

}  // namespace
}  // namespace brimlow
