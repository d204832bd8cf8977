/*
 * Checks the pieces that turn svn's URLs, listings and messages into what a user reads and types.
 * LocateLine splits a URL below the repository root into kind, name, project folder and sub path,
 * and LineCandidates uses that result to build the URLs a typed word may mean. The other tests
 * give fixed text to the escaping, listing, refusal and summary functions. All input is text, so
 * no repository or working copy is needed.
 */
#include "svn/repositoryline.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "svn/svnbranches.h"

namespace brimlow {
namespace {

constexpr const char* Root = "svn://host/repo";

// What stands before the line folder is the project folder, and what follows the name is the sub
// path. From "a/b/branches/x%20y/c" come "a/b", the branch "x y" and "c".
TEST(RepositoryLineTest, WhereTheCopyIs) {
    struct Case {
        std::string Url;
        TLineKind Kind;
        std::string Name;
        // Stays escaped as in the URL, while Name and Text() are decoded: "my%20project" is kept
        // here and shown as "/my project".
        std::string ProjectFolder;
        std::string SubPath;
        std::string Text;
    };
    const Case cases[] = {
        {"svn://host/repo/trunk", TLineKind::Trunk, "", "", "", "trunk"},
        {"svn://host/repo/trunk/src/lib", TLineKind::Trunk, "", "", "src/lib", "trunk"},
        {"svn://host/repo/branches/1.0", TLineKind::Branch, "1.0", "", "", "branches/1.0"},
        {"svn://host/repo/tags/v2/doc", TLineKind::Tag, "v2", "", "doc", "tags/v2"},
        {"svn://host/repo/proj/trunk", TLineKind::Trunk, "", "proj", "", "trunk"},
        {"svn://host/repo/a/b/branches/x%20y/c", TLineKind::Branch, "x y", "a/b", "c",
         "branches/x y"},
        // A branches folder itself is no line; neither is a name that only starts alike.
        {"svn://host/repo/branches", TLineKind::Other, "", "branches", "", "/branches"},
        {"svn://host/repo/trunks/x", TLineKind::Other, "", "trunks/x", "", "/trunks/x"},
        {"svn://host/repo/my%20project", TLineKind::Other, "", "my%20project", "", "/my project"},
        {"svn://host/repo", TLineKind::Other, "", "", "", "/"},
        // Outside the repository root (and a root that is only a prefix of a name).
        {"svn://host/repository/trunk", TLineKind::Other, "", "", "", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url);
        TRepositoryLine line = LocateLine(c.Url, Root);
        EXPECT_EQ(line.Kind, c.Kind);
        EXPECT_EQ(line.Name, c.Name);
        EXPECT_EQ(line.ProjectFolder, c.ProjectFolder);
        EXPECT_EQ(line.SubPath, c.SubPath);
        EXPECT_EQ(line.Text(), c.Text);
    }
}

// A bare name may be a branch or a tag, so "1.0" gives both URLs, the branch first, each with the
// copy's sub path "src" added. A word with its folder, such as "tags/v 1", gives one URL, and its
// blank is escaped to "%20".
TEST(RepositoryLineTest, UrlsOfTheLinesAUserNames) {
    struct Case {
        std::string CopyUrl;
        std::string Word;
        // Compared with their order. An empty list means that the word names no line for this
        // copy.
        std::vector<std::string> Urls;
    };
    const Case cases[] = {
        {"svn://host/repo/trunk", "trunk", {"svn://host/repo/trunk"}},
        {"svn://host/repo/trunk/src",
         "1.0",
         {"svn://host/repo/branches/1.0/src", "svn://host/repo/tags/1.0/src"}},
        {"svn://host/repo/p/branches/b", "tags/v 1", {"svn://host/repo/p/tags/v%201"}},
        {"svn://host/repo/p/tags/v1", "branches/b", {"svn://host/repo/p/branches/b"}},
        {"svn://host/repo/p/tags/v1", "trunk", {"svn://host/repo/p/trunk"}},
        {"svn://host/repo/trunk", "^/odd/place", {"svn://host/repo/odd/place"}},
        {"svn://host/repo/trunk", "file:///x/y", {"file:///x/y"}},
        // A bare name means nothing on a non-standard path; a path still does.
        {"svn://host/repo/main", "b", {}},
        {"svn://host/repo/main", "^/other", {"svn://host/repo/other"}},
        {"svn://host/repo/trunk", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.CopyUrl + " " + c.Word);
        // The line comes from LocateLine, so a mistake there can make this test fail as well.
        EXPECT_EQ(LineCandidates(c.Word, Root, LocateLine(c.CopyUrl, Root)), c.Urls);
    }
}

TEST(RepositoryLineTest, EscapesAndDecodesPaths) {
    // The percent sign has to be escaped itself, or decoding could take it for the start of an
    // escape; the slash and "@" stay as they are.
    EXPECT_EQ(EscapeUrlPath("a b/c@2x%.txt"), "a%20b/c@2x%25.txt");
    // Escaping works byte by byte, so one character of two UTF-8 bytes becomes two escapes.
    EXPECT_EQ(EscapeUrlPath("\xC3\xA4"), "%C3%A4");
    EXPECT_EQ(DecodeUrlPath("a%20b/c%25%C3%A4"), "a b/c%\xC3\xA4");
    // A percent sign without two hex digits after it is kept as plain text and is not an error.
    EXPECT_EQ(DecodeUrlPath("100%"), "100%");
    EXPECT_EQ(DecodeUrlPath("%zz%4"), "%zz%4");
}

TEST(RepositoryListTest, ReadsEntriesWithTheirLastChange) {
    const char* document = R"(<?xml version="1.0" encoding="UTF-8"?>
<lists><list path="file:///r/branches">
<entry kind="dir"><name>b1</name><commit revision="3"><author>ann</author>
<date>2026-12-16T11:17:14.601831Z</date></commit></entry>
<entry kind="file"><name>note &amp; more.txt</name><size>42</size>
<commit revision="5"><author>bob</author><date>d</date></commit></entry>
</list></lists>)";
    std::vector<TRepositoryEntry> entries = ReadRepositoryList(document);
    // ASSERT ends the test here, because the lines below would otherwise read past the end of a
    // shorter list.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "b1");
    EXPECT_EQ(entries[0].Kind, TEntryKind::ekDir);
    EXPECT_EQ(entries[0].Commit.Revision, 3);
    EXPECT_EQ(entries[0].Commit.Author, "ann");
    EXPECT_EQ(entries[1].Name, "note & more.txt");
    EXPECT_EQ(entries[1].Kind, TEntryKind::ekFile);
    EXPECT_EQ(entries[1].Size, 42);
    // No entries is a valid answer, while a foreign root element or a cut-off document throws. A
    // caller can thus tell an empty folder from a failed read.
    EXPECT_TRUE(ReadRepositoryList("<lists/>").empty());
    EXPECT_THROW(ReadRepositoryList("<log/>"), ESvnXmlError);
    EXPECT_THROW(ReadRepositoryList("<lists><list>"), ESvnXmlError);
}

TEST(RepositoryListTest, RefusalsSvnGivesAReasonFor) {
    // Only a fragment of the explanation is compared, so the wording around it may change.
    EXPECT_THAT(*RefusalMeaning("svn: E195020: Cannot merge into mixed-revision working copy"),
                ::testing::HasSubstr("Update the project first"));
    EXPECT_THAT(*RefusalMeaning("svn: E195016: Cannot merge into a working copy that has local "
                                "modifications"),
                ::testing::HasSubstr("local changes"));
    // An error without a known explanation gives no value, not an empty text, so a caller has to
    // check before using the result.
    EXPECT_FALSE(RefusalMeaning("svn: E170013: Unable to connect").has_value());
    EXPECT_FALSE(RefusalMeaning("").has_value());
}

// Empty lines at the start are skipped and the carriage return of a Windows break is dropped:
// "first\r\nsecond" gives "first". A message of nothing but breaks gives an empty summary.
TEST(RepositoryListTest, MessageSummaryIsTheFirstLineThatHasText) {
    const std::pair<const char*, const char*> cases[] = {
        {"one line", "one line"},
        {"first\nsecond", "first"},
        {"first\r\nsecond", "first"},
        {"\n\nafter blank lines\nmore", "after blank lines"},
        {"", ""},
        {"\r\n", ""},
    };
    for (const auto& [message, summary] : cases) {
        EXPECT_EQ(MessageSummary(message), summary) << message;
    }
}

}  // namespace
}  // namespace brimlow
