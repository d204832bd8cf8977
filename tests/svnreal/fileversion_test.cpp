// The base version of a working-copy file and the client's version, read with
// the real svn client.
#include "svn/fileversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/svnsandbox.h"
#include "svn/svnclientversion.h"

namespace brimlow {
namespace {

using test::ReadFile;
using test::TSvnSandbox;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// What ReadBaseVersion gave: its result and the pieces joined.
struct TBaseRead {
    TBaseVersion Base;
    std::string Content;
    // Counts the calls of the sink, which tells content that arrived in parts from content handed
    // over at once.
    int Pieces = 0;
};

// Collects what ReadBaseVersion streams. The sink writes into the local `read` during the call and
// copies the piece at once, as a string_view does not own its characters.
TBaseRead ReadBase(const std::string& folder, const std::string& path,
                   const std::string& svn = "svn") {
    TBaseRead read;
    read.Base = ReadBaseVersion(folder, path, svn, [&read](std::string_view piece) {
        read.Content.append(piece);
        ++read.Pieces;
    });
    return read;
}

TEST(BaseVersionTest, TellsWhyThereIsNoBaseVersion) {
    TSvnSandbox box;
    // Taken before the edit below: afterwards this text can be had only from svn's base version.
    const std::string committed = ReadFile(box.Local + "/readme.txt");
    box.Write(box.Local, "readme.txt", "edited here\n");
    box.Write(box.Local, "added.txt", "new\n");
    box.Svn(box.Local, {"add", "-q", "added.txt"});
    box.Write(box.Local, "loose.txt", "not versioned\n");
    struct TCase {
        std::string Folder;
        std::string Path;
        TBaseResult Result;
        const char* ErrorOutput;  // a part of it
    };
    // Two rows share brNotVersioned: loose.txt is on disk but was not added, and gone.txt does not
    // exist at all. The two failures differ in their source: the temporary folder is there but is
    // no working copy, which svn answers with E155007, while the missing folder is reported in
    // words.
    const TCase cases[] = {
        {box.Local, "readme.txt", TBaseResult::brRead, ""},
        {box.Local, "added.txt", TBaseResult::brScheduledForAddition, "E200009"},
        {box.Local, "loose.txt", TBaseResult::brNotVersioned, "W200005"},
        {box.Local, "gone.txt", TBaseResult::brNotVersioned, "W200005"},
        {box.Temp(), "readme.txt", TBaseResult::brFailed, "E155007"},
        {box.Local + "/missing", "readme.txt", TBaseResult::brFailed, "no such folder"},
    };
    for (const TCase& c : cases) {
        TBaseRead read = ReadBase(c.Folder, c.Path);
        // EXPECT lets the remaining rows run after a mismatch, and the path in the message tells
        // which row it was.
        EXPECT_EQ(read.Base.Result, c.Result) << c.Path << ": " << read.Base.Reason;
        EXPECT_THAT(read.Base.Reason, HasSubstr(c.ErrorOutput)) << c.Path;
        if (c.Result == TBaseResult::brRead) {
            EXPECT_EQ(read.Content, committed);
        }
    }
}

TEST(BaseVersionTest, ContentLargerThanAPipeArrivesWholeInPieces) {
    TSvnSandbox box;
    std::string large;
    // The loop ends at the first line that brings the text to 3,000,000 bytes, about 45 times the
    // 64 KiB a Linux pipe usually holds. The numbers make the lines differ, so a lost or swapped
    // piece changes the text.
    for (int i = 0; large.size() < 3'000'000; ++i) {
        large += "line " + std::to_string(i) + "\n";
    }
    box.Write(box.Local, "large.txt", large);
    box.CommitAll(box.Local);
    // Overwritten after the commit, so the large text cannot come from the working file.
    box.Write(box.Local, "large.txt", "");
    TBaseRead read = ReadBase(box.Local, "large.txt");
    ASSERT_EQ(read.Base.Result, TBaseResult::brRead) << read.Base.Reason;
    EXPECT_EQ(read.Content, large);
    EXPECT_GT(read.Pieces, 1);
}

TEST(BaseVersionTest, AClientThatCannotStartIsAFailureNamingIt) {
    TSvnSandbox box;
    // Nothing exists at this path, so the failure comes from starting the program and not from
    // svn.
    TBaseRead read = ReadBase(box.Local, "readme.txt", box.Temp() + "/no-such-svn");
    EXPECT_EQ(read.Base.Result, TBaseResult::brFailed);
    EXPECT_THAT(read.Base.Reason, HasSubstr("no-such-svn"));
    EXPECT_EQ(read.Content, "");
}

// An empty setting is no program: both ways of reading run the svn in PATH.
TEST(BaseVersionTest, WithoutAChosenProgramTheReadsRunTheSvnInPath) {
    TSvnSandbox box;
    const std::string committed = ReadFile(box.Local + "/readme.txt");
    TBaseRead base = ReadBase(box.Local, "readme.txt", "");
    EXPECT_EQ(base.Base.Result, TBaseResult::brRead) << base.Base.Reason;
    EXPECT_EQ(base.Content, committed);
    // The second way of reading returns the content in its result instead of passing pieces to a
    // sink.
    TFileVersion version =
        ReadFileVersion(box.Local, "readme.txt", TVersionWhich::vwBase, 0, std::string());
    EXPECT_TRUE(version.Read) << version.Reason;
    EXPECT_EQ(version.Content, committed);
}

TEST(SvnClientVersionTest, TheClientTellsItsVersion) {
    // The name "svn" and an unset program must both lead to a client that answers.
    for (const std::string& svn : {std::string("svn"), std::string()}) {
        TSvnClientVersion client = QuerySvnClientVersion(svn);
        ASSERT_TRUE(client.Version.has_value()) << client.Reason;
        // MatchesRegex compares the whole string, so the final .* is what lets a suffix follow the
        // three numbers.
        EXPECT_THAT(*client.Version, MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+.*"));
        EXPECT_EQ(client.Reason, "");
    }
}

TEST(SvnClientVersionTest, NoVersionComesWithItsReason) {
    test::TTempDir dir;
    struct TCase {
        std::string Program;
        const char* Reason;
    };
    // Three ways to get no version, each with another source for the reason: the program cannot
    // start and is named, `false` runs silently and leaves only its exit status, and the script's
    // own error output is passed on.
    const TCase cases[] = {
        {dir.Path() + "/no-such-svn", "no-such-svn"},
        {"false", "printed no version and ended with exit status 1"},
        {test::WriteScript(dir.Path(), "complaining", "echo 'svn: E205000: no' >&2; exit 1\n"),
         "svn: E205000: no"},
    };
    for (const TCase& c : cases) {
        TSvnClientVersion client = QuerySvnClientVersion(c.Program);
        EXPECT_FALSE(client.Version.has_value()) << c.Program;
        EXPECT_THAT(client.Reason, HasSubstr(c.Reason)) << c.Program;
    }
}

}  // namespace
}  // namespace brimlow
