/*
 * Checks the reader of PO translation files in the order its data flows. Parse turns text into a
 * list of entries or throws EPoError naming the line; Translate then searches those entries for
 * one interface text; Load does the same from a file and puts the path in front of the error. The
 * lookup test shows which entries count as translations at all, since Parse also keeps fuzzy,
 * plural and untranslated ones.
 */
#include "base/pocatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Starts with a byte order mark, as some editors save it.
constexpr const char* Sample =
    "\xEF\xBB\xBF"
    R"po(# Translator comment
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"

#: blstrings.kpagehistory
msgid "History"
msgstr "Verlauf"

msgctxt "blstrings.kactionmenu"
msgid "Action"
msgstr ""
"Akt"
"ion"

#. extracted comment
#, fuzzy, c-format
msgid "Refresh"
msgstr "Neu laden"

msgid "Tab\there"
msgstr "\"quoted\" \\ back\x41\101\n"
msgid "Back to back"
msgstr "ohne Leerzeile"

msgid "One file"
msgid_plural "%d files"
msgstr[0] "Eine Datei"
msgstr[1] "%d Dateien"

#~ msgid "Old"
#~ msgstr "Alt"
)po";

TEST(TPoCatalog, ReadsEntriesWithContextsContinuationsEscapesAndFlags) {
    TPoCatalog catalog = TPoCatalog::Parse(Sample);
    const std::vector<TPoEntry>& entries = catalog.Entries();
    // Seven entries: the header with its empty id, then History, Action, Refresh, the one with the
    // tab, Back to back and the plural one. The "#~" lines at the end add none. Later checks use
    // these positions, so a new entry in the middle of Sample shifts them.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].Id, "");
    // Strings on following lines are joined with nothing between them; the line breaks seen here
    // come from the escapes in the strings.
    EXPECT_THAT(entries[0].Strings[0], HasSubstr("charset=UTF-8\nLanguage: de\n"));
    EXPECT_THAT(entries[1].References, ElementsAre("blstrings.kpagehistory"));
    EXPECT_EQ(entries[2].Context, "blstrings.kactionmenu");
    EXPECT_THAT(entries[2].Strings, ElementsAre("Aktion"));
    EXPECT_TRUE(entries[3].Fuzzy);
    // The fuzzy flag belongs to the next entry only and must not leak into the one after it.
    EXPECT_FALSE(entries[4].Fuzzy);
    EXPECT_EQ(entries[4].Id, "Tab\there");
    // The hexadecimal \x41 and the octal \101 both stand for the letter A.
    EXPECT_THAT(entries[4].Strings, ElementsAre("\"quoted\" \\ backAA\n"));
    // No blank line separates this entry from the one before: a msgid after a finished msgstr is
    // enough to start a new entry.
    EXPECT_EQ(entries[5].Id, "Back to back");
    EXPECT_EQ(entries[6].IdPlural, "%d files");
    EXPECT_THAT(entries[6].Strings, ElementsAre("Eine Datei", "%d Dateien"));
}

TEST(TPoCatalog, DecodesEscapes) {
    // Left is the literal as it stands in the file, right the bytes expected. Octal escapes give
    // single bytes, so \303\251 together make one UTF-8 character, and \0 is kept as a byte rather
    // than ending the text.
    std::pair<const char*, std::string> cases[] = {
        {R"("a\nb")", "a\nb"},
        {R"("\t\r\a\b\f\v")", "\t\r\a\b\f\v"},
        {R"("\\ \" \' \?")", "\\ \" ' ?"},
        {R"("\101\x42")", "AB"},
        {R"("\303\251")", "\xC3\xA9"},
        {R"("\0")", std::string(1, '\0')},
        {R"("a" "b")", "ab"},
    };
    for (const auto& [literal, expected] : cases) {
        std::string text = std::string("msgid \"x\"\nmsgstr ") + literal + "\n";
        EXPECT_EQ(TPoCatalog::Parse(text).Entries().at(0).Strings.at(0), expected) << literal;
    }
}

TEST(TPoCatalog, TranslatesByKeyThenByDefaultText) {
    // "Status" appears twice, so that a match by reference can be seen to win over a match by text
    // that comes earlier in the file. The reference is in capitals because its case must not
    // matter.
    TPoCatalog catalog = TPoCatalog::Parse(R"po(
msgid "Status"
msgstr "Zustand (by text)"

#: BLSTRINGS.KSTATUSSTATUS
msgid "Status"
msgstr "Zustand (by reference)"

msgctxt "blstrings.kactionmenu"
msgid "Action"
msgstr "Aktionsmenue"

msgid "Date"
msgstr ""

#, fuzzy
msgid "Message"
msgstr "Nachricht"

msgid "Version"
msgid_plural "Versions"
msgstr[0] "Fassung"
msgstr[1] "Fassungen"
)po");
    // No value means that the default stays in use. That is also the answer for entries that exist
    // but do not count: an empty msgstr, a fuzzy one and one with plural forms.
    struct TCase {
        const char* Key;
        const char* Default;
        std::optional<std::string> Expected;
    } cases[] = {
        {"blstrings.kstatusstatus", "Status", "Zustand (by reference)"},
        {"blstrings.kother", "Status", "Zustand (by text)"},
        {"blstrings.kactionmenu", "Action", "Aktionsmenue"},
        // A context names one key only; it does not translate the same text elsewhere.
        {"blstrings.kstatusaction", "Action", std::nullopt},
        {"blstrings.khistorydate", "Date", std::nullopt},
        {"blstrings.khistorymessage", "Message", std::nullopt},
        {"blstrings.khistoryfileversion", "Version", std::nullopt},
        {"blstrings.kmissing", "Missing", std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(catalog.Translate(c.Key, c.Default), c.Expected) << c.Key;
    }
}

// A msgstr needs a msgid before it and may come once; with msgid_plural the indexed forms are
// required and start at 0, so msgstr[1] as the first is refused. A declared character set other
// than UTF-8 is refused too, named in small letters in the message.
TEST(TPoCatalog, RejectsMalformedTextNamingTheLine) {
    struct TCase {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"open\n", "line 2: the string has no closing quote"},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", "line 2: unknown escape"},
        {"msgid \"a\" x\nmsgstr \"\"\n", "line 1: unexpected text after the closing quote"},
        {"\"stray\"\n", "line 1: a string without"},
        {"msgid \"a\"\n", "msgid \"a\" has no msgstr"},
        {"msgid \"a\"\nmsgid \"b\"\n", "line 2: unexpected \"msgid\""},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "line 3: unexpected \"msgstr\""},
        {"msgstr \"b\"\n", "line 1: unexpected \"msgstr\""},
        {"msgfoo \"b\"\n", "line 1: unexpected \"msgfoo\""},
        {"msgid \"a\"\nmsgstr\n", "line 2: a quoted string was expected"},
        {"msgctxt \"k\"\n", "msgctxt without msgid"},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n", "line 3: unexpected \"msgstr[1]\""},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"c\"\n", "line 3: unexpected \"msgstr\""},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
         "character set \"iso-8859-1\""},
    };
    for (const TCase& c : cases) {
        // Only part of the message is compared, so its wording around that part may change; the
        // type must be EPoError.
        EXPECT_THAT([&] { TPoCatalog::Parse(c.Text); },
                    ThrowsMessage<EPoError>(HasSubstr(c.Message)))
            << c.Text;
    }
}

TEST(TPoCatalog, LoadTellsMissingFromUnreadable) {
    test::TTempDir dir;
    // A missing file is an ordinary answer without a catalog, so a caller can go on without a
    // translation.
    EXPECT_FALSE(TPoCatalog::Load(dir.Path() + "/missing.po").has_value());
    // The folder exists but cannot be read as a file, which is an error and not the same as
    // missing.
    EXPECT_THROW(TPoCatalog::Load(dir.Path()), EPoError);
    test::WriteFile(dir.Path() + "/bad.po", "msgid \"a\"\nnonsense\n");
    // Parse knows only the line; the path in front of it is what lets a user find the file.
    EXPECT_THAT([&] { TPoCatalog::Load(dir.Path() + "/bad.po"); },
                ThrowsMessage<EPoError>(HasSubstr(dir.Path() + "/bad.po: line 2")));
}

}  // namespace
}  // namespace brimlow
