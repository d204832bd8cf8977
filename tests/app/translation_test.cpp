/*
 * Follows a translation from the user's locale to the displayed text: environment values give a
 * list of languages, the list picks a .po file, and its entries feed both the text table and the
 * translator for free texts. The first tests work on strings and small catalogs of their own. The
 * later ones load the German file from the build tree, so it has to be in place beside the test
 * program's folder. The table and the translator are shared by the whole process, which is why the
 * fixture resets them after each test.
 */
#include "app/translation.h"

#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/settingslocation.h"
#include "app/uitexttable.h"
#include "core/filestatus.h"
#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(LanguageCandidates, FollowGettextsChoice) {
    struct TCase {
        const char* LanguageList;
        const char* Locale;
        std::vector<std::string> Expected;
    };
    // Codeset and modifier are cut off, and the form with the country comes before the bare
    // language. Items of LANGUAGE go before the locale, empty items are skipped, and a language
    // already listed is not repeated: fr_CA:de with de_DE gives fr_CA, fr, de, de_DE.
    const TCase cases[] = {
        {"", "de_DE.UTF-8", {"de_DE", "de"}},
        {"", "de_AT.ISO-8859-1@euro", {"de_AT", "de"}},
        {"", "de", {"de"}},
        {"", "pt_BR.UTF-8", {"pt_BR", "pt"}},
        {"fr_CA:de", "de_DE.UTF-8", {"fr_CA", "fr", "de", "de_DE"}},
        {"::de", "fr_FR.UTF-8", {"de", "fr_FR", "fr"}},
        // English is built in: an English item ends the search.
        {"", "en_US.UTF-8", {}},
        {"en:de", "de_DE.UTF-8", {}},
        {"fr:en_GB:de", "de_DE.UTF-8", {"fr"}},
        // The C locale is untranslated whatever LANGUAGE says, as with gettext.
        {"de", "C", {}},
        {"de", "C.UTF-8", {}},
        {"de", "POSIX", {}},
        {"de", "", {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(LanguageCandidates(c.LanguageList, c.Locale), c.Expected)
            << "LANGUAGE=" << c.LanguageList << " locale=" << c.Locale;
    }
}

TEST(MessageLocale, TakesTheFirstSetOfLcAllLcMessagesAndLang) {
    test::TScopedEnv all("LC_ALL", "");
    test::TScopedEnv messages("LC_MESSAGES", "");
    test::TScopedEnv lang("LANG", "");
    // Variables that are set but empty count as not set. The steps below go from the lowest rank
    // to the highest, so each new value must win over those set before it.
    EXPECT_EQ(MessageLocale(), "");
    lang.Set("fr_FR.UTF-8");
    EXPECT_EQ(MessageLocale(), "fr_FR.UTF-8");
    messages.Set("de_DE.UTF-8");
    EXPECT_EQ(MessageLocale(), "de_DE.UTF-8");
    all.Set("C");
    EXPECT_EQ(MessageLocale(), "C");
}

TEST(TranslationFiles, AreFoundBesideTheExecutablesFolderByLanguage) {
    // The path is only joined, not resolved, so the ".." stays in it.
    EXPECT_EQ(TranslationFolderFor("/usr/bin"), "/usr/bin/../share/brimlow/locale");
    test::TTempDir dir;
    // Empty files are enough, since the lookup goes by name and does not read them.
    test::WriteFile(dir.Path() + "/de.po", "");
    test::WriteFile(dir.Path() + "/pt_BR.po", "");
    EXPECT_EQ(FindTranslationFile(dir.Path(), {"pt_BR", "pt"}), dir.Path() + "/pt_BR.po");
    EXPECT_EQ(FindTranslationFile(dir.Path(), {"de_AT", "de"}), dir.Path() + "/de.po");
    EXPECT_EQ(FindTranslationFile(dir.Path(), {"fr_FR", "fr"}), "");
    EXPECT_EQ(FindTranslationFile(dir.Path(), {}), "");
    EXPECT_EQ(TranslationLanguage(dir.Path() + "/pt_BR.po"), "pt_BR");
}

TTextTranslator Translator(const std::string& po) {
    return TTextTranslator(TPoCatalog::Parse(po));
}

TEST(TTextTranslator, TranslatesByEnglishWordingAndFillsPlaceholders) {
    // In a raw string \n stays a backslash and an n, as in a .po file on disk. Parsing turns it
    // into the line break that the cases use.
    TTextTranslator translator = Translator(R"po(
msgctxt "blstrings.kactionmenu"
msgid "Action"
msgstr "Aktion"

msgid "Cancel"
msgstr "Abbrechen"

#, fuzzy
msgid "Console"
msgstr "Konsole"

msgid "Commiting %1 file(s)"
msgstr "Commit von %1 Datei(en)"

msgid "Difference %1 of %2"
msgstr "%2 Unterschiede, dies ist Nummer %1"

msgid "svn could not read the base version of %1:\n%2"
msgstr "svn konnte die Basisversion von %1 nicht lesen:\n%2"
)po");
    struct TCase {
        const char* English;
        std::optional<std::string> Expected;
    };
    // A placeholder matches whatever stands in its place, even nothing or text with line breaks.
    // "Difference 2 of 7" gives %1 = 2 and %2 = 7, and the German wording puts them in the other
    // order. The pattern must cover the whole text, so an added " now" finds no translation.
    const TCase cases[] = {
        {"Cancel", "Abbrechen"},
        {"Action", std::nullopt},   // only its key names it
        {"Console", std::nullopt},  // fuzzy
        {"cancel", std::nullopt},
        {"Commiting 3 file(s)", "Commit von 3 Datei(en)"},
        {"Commiting  file(s)", "Commit von  Datei(en)"},
        {"Commiting 3 file(s) now", std::nullopt},
        {"Difference 2 of 7", "7 Unterschiede, dies ist Nummer 2"},
        {"svn could not read the base version of a b.txt:\nE1: no\nE2: none",
         "svn konnte die Basisversion von a b.txt nicht lesen:\nE1: no\nE2: none"},
        {"Commiting %1 file(s)", "Commit von %1 Datei(en)"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(translator.Translate(c.English), c.Expected) << c.English;
    }
    EXPECT_TRUE(TTextTranslator().Empty());
    EXPECT_EQ(TTextTranslator().Translate("Cancel"), std::nullopt);
}

// The start-up hook with the user's language: the shipped translation is found
// beside this test's folder (the build tree's share/brimlow/locale), exactly as
// an installed program finds it.
class TUserTranslationTest : public ::testing::Test {
protected:
    // Puts back the shared table and translator, or German texts would leak into later tests. The
    // destructor's body runs before the members are destroyed, so the environment is restored
    // after this.
    ~TUserTranslationTest() override {
        UITexts() = TUITextTable();
        SetTextTranslator({}, "");
    }

    // LANGUAGE, LC_ALL and LC_MESSAGES would each win over LANG. Emptying them keeps the settings
    // of whoever runs the tests from deciding the result.
    test::TScopedEnv LanguageList{"LANGUAGE", ""};
    test::TScopedEnv All{"LC_ALL", ""};
    test::TScopedEnv Messages{"LC_MESSAGES", ""};
    test::TScopedEnv Lang{"LANG", "de_DE.UTF-8"};
};

TEST_F(TUserTranslationTest, GermanLocaleGetsTheGermanTexts) {
    std::string file = GetTranslationFileName();
    EXPECT_EQ(file, TranslationFolderFor(ExecutableFolder()) + "/de.po");
    std::ostringstream messages;
    // This one call must set the language name, the table of keyed texts and the translator for
    // free texts. The checks below look at all three.
    TranslateUIText(file, messages);
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(UITexts().Text(TUIText::kStatusDirectory), "Ordner");
    EXPECT_EQ(UITexts().Text(TUIText::kActionDoIt), "Ausführen!");
    EXPECT_EQ(TranslateText("Changed localy"), "Lokal geändert");
    EXPECT_EQ(TranslateText("Commiting 2 file(s)"), "Commit von 2 Datei(en)");
    EXPECT_EQ(TranslateText("Svn list read, parsing. Items found 17"),
              "Svn-Liste gelesen, wird ausgewertet. Gefundene Elemente: 17");
    // A refused deletion's line and its reason are translated each on its own:
    // the back end fills the translated reason into the translated line.
    EXPECT_EQ(TranslateText("it is a folder"), "es ist ein Ordner");
    EXPECT_EQ(TranslateText("Svn: \"a.txt\" is not deleted: Permission denied."),
              "Svn: \"a.txt\" wird nicht gelöscht: Permission denied.");
    EXPECT_EQ(TranslateText("no such text"), "no such text");
}

TEST_F(TUserTranslationTest, EnglishOrCLocaleOrAMissingLanguageKeepTheDefaults) {
    // These end without a file for different reasons: the C forms and the empty locale are never
    // translated, English is built in, and for xx there is no .po file.
    for (const char* locale : {"C", "C.UTF-8", "en_GB.UTF-8", "xx_YY.UTF-8", ""}) {
        Lang.Set(locale);
        EXPECT_EQ(GetTranslationFileName(), "") << locale;
    }
    // An empty file name must be accepted and leave table and translator alone.
    TranslateUIText(GetTranslationFileName());
    EXPECT_EQ(CurrentLanguage(), "");
    EXPECT_EQ(UITexts().Text(TUIText::kStatusDirectory), "Directroy");
    EXPECT_EQ(TranslateText("Changed localy"), "Changed localy");
}

// Every shipped translation: complete for the text table and the item states and
// actions, the same placeholders as the English text, and stable when a
// translated text is met again (the window translates texts each time a widget
// appears).
TEST(ShippedTranslations, AreCompleteConsistentAndStable) {
    std::string file = TranslationFolderFor(ExecutableFolder()) + "/de.po";
    std::ostringstream messages;
    std::optional<TPoCatalog> catalog = LoadTranslationFile(file, messages);
    // Has to be an ASSERT, since the code below dereferences the catalog.
    ASSERT_TRUE(catalog) << file << ": " << messages.str();
    TTextTranslator translator(*catalog);
    // Table texts are looked up by key and English wording together. The state and action texts
    // further down have no key and go through the translator by wording alone.
    for (const TUITextEntry& entry : UITextEntries) {
        EXPECT_TRUE(catalog->Translate(entry.Key, entry.Default)) << entry.Key;
    }
    for (std::string_view text : FileStateTexts) {
        EXPECT_TRUE(translator.Translate(text)) << text;
    }
    for (std::string_view text : FileActionTexts) {
        EXPECT_TRUE(translator.Translate(text)) << text;
    }
    // Collects each '%' with the character after it. As a multiset it ignores the order, so "%2
    // ... %1" equals "%1 ... %2", but a placeholder that is missing or used twice shows.
    auto placeholders = [](const std::string& text) {
        std::multiset<std::string> found;
        for (std::size_t at = text.find('%'); at != std::string::npos;
             at = text.find('%', at + 1)) {
            found.insert(text.substr(at, 2));
        }
        return found;
    };
    for (const TPoEntry& entry : catalog->Entries()) {
        // The entry with the empty id is the header of a .po file and not a text to translate.
        if (entry.Id.empty()) {
            continue;
        }
        // Exactly one string means that the entry has no plural forms, so front() is the whole
        // translation.
        ASSERT_EQ(entry.Strings.size(), 1u) << entry.Id;
        const std::string& german = entry.Strings.front();
        EXPECT_FALSE(entry.Fuzzy || german.empty()) << entry.Id;
        EXPECT_EQ(placeholders(german), placeholders(entry.Id)) << entry.Id;
        std::optional<std::string> again = translator.Translate(german);
        // The failure text may dereference again, because the check can fail only when it holds a
        // value.
        EXPECT_TRUE(!again || *again == german) << german << " becomes " << *again;
    }
}

}  // namespace
}  // namespace brimlow
