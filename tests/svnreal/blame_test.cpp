// Blame against real repositories: authors and revisions, moved and deleted
// lines, local edits, ranges, renames, binary files and failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recordingbackend.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using ::testing::HasSubstr;

// Checks the line-by-line result of Blame against Subversion repositories with a known history.
// The fixture commits three states of code.txt under different authors; a test then points a
// TRecordingBackEnd at the working copy and calls Vc.Blame with a path and, where needed, a
// revision, peg or force flag. ExpectLines compares the returned lines with a table of revision,
// author and text, in which revision 0 stands for a line credited to no revision. The text the
// back end records shows which commands ran and what was logged.
struct TExpectedLine {
    std::int32_t Revision;
    const char* Author;
    const char* Text;
};

// r2 alice adds code.txt; r3 bob changes line 2, deletes "five" and appends
// "seven"; r4 carol moves "one" to the end.
class BlameTest : public ::testing::Test {
protected:
    // The order of these commits fixes the revision numbers the tests spell out: the sandbox
    // already holds r1, so they become r2, r3 and r4. A commit added before them shifts the
    // numbers in the expected tables.
    void SetUp() override {
        Commit("code.txt", "one\ntwo\nthree\nfour\nfive\nsix\n", "alice", "add code", true);
        Commit("code.txt", "one\nTWO\nthree\nfour\nsix\nseven\n", "bob", "bob's change");
        Commit("code.txt", "TWO\nthree\nfour\nsix\nseven\none\n", "carol", "move one\ndown");
    }
    void Commit(const std::string& file, const std::string& content, const std::string& author,
                const std::string& message, bool add = false) {
        Box.Write(Box.Local, file, content);
        if (add) {
            Box.Svn(Box.Local, {"add", "-q", file});
        }
        Box.Svn(Box.Local, {"commit", "-q", "-m", message, "--username", author});
        // A commit raises only what it committed to the new revision; the update brings the folder
        // around it along, so the next step starts from a copy at one revision.
        Box.Update(Box.Local);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run.
    void ExpectLines(const TBlameResult& result, const std::vector<TExpectedLine>& expected) {
        ASSERT_TRUE(result.Outcome.Done()) << result.Outcome.ErrorText();
        // Stops before the loop, which would otherwise index past the end of a shorter result.
        ASSERT_EQ(result.Lines.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(result.Lines[i].Revision, expected[i].Revision) << "line " << i + 1;
            EXPECT_EQ(result.Lines[i].Author, expected[i].Author) << "line " << i + 1;
            EXPECT_EQ(result.Lines[i].Text, expected[i].Text) << "line " << i + 1;
            // A date has to be present exactly when the line has a revision; a line with revision
            // 0 carries neither author nor date.
            EXPECT_EQ(result.Lines[i].Date.empty(), expected[i].Revision == 0);
        }
    }
    TSvnSandbox Box;
};

// The r4 state line by line. A moved line counts as deleted and added again, so "one" belongs to
// carol's r4 although alice wrote it in r2, while "three", "four" and "six" kept their r2 through
// both later commits.
const std::vector<TExpectedLine> NewestLines = {
    {3, "bob", "TWO"},   {2, "alice", "three"}, {2, "alice", "four"},
    {2, "alice", "six"}, {3, "bob", "seven"},   {4, "carol", "one"},
};

TEST_F(BlameTest, NamesTheLastChangeOfEveryLineWithItsLogInOneCommand) {
    TRecordingBackEnd backEnd(Box.Local);
    TBlameResult result = backEnd.Vc.Blame({.Path = "code.txt"});
    ExpectLines(result, NewestLines);
    // True although nothing was edited here: it tells that this blame covers the working file, so
    // a line without a revision would be a local edit.
    EXPECT_TRUE(result.LocalEdits());
    // Six lines share three revisions, r2, r3 and r4, and each is held once.
    ASSERT_EQ(result.Revisions.size(), 3u);
    const TChangeLog* moved = result.Revision(4);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Author, "carol");
    EXPECT_EQ(moved->Message, "move one\ndown");
    // Each changed path is an action sign, a space and the path, closed by a carriage return: "*"
    // for the modified file here, "+" for the added one in r2.
    EXPECT_EQ(moved->Paths, "* /code.txt\r");
    EXPECT_EQ(result.Revision(2)->Paths, "+ /code.txt\r");
    EXPECT_EQ(result.Revision(1), nullptr);  // no line of readme's revision
    // One blame and one log, whatever the number of lines and revisions.
    std::size_t logs = 0;
    // Counts the log commands in the recorded console text; searching on from one past the last
    // hit counts each of them once.
    for (std::size_t at = backEnd.Console.find("log --xml"); at != std::string::npos;
         at = backEnd.Console.find("log --xml", at + 1)) {
        ++logs;
    }
    EXPECT_EQ(logs, 1u) << backEnd.Console;
}

TEST_F(BlameTest, LocalEditsAreLinesWithoutARevision) {
    Box.Write(Box.Local, "code.txt", "TWO\nthree\nFOUR here\nsix\nseven\none\nnew end");
    TRecordingBackEnd backEnd(Box.Local);
    TBlameResult result = backEnd.Vc.Blame({.Path = "code.txt"});
    ExpectLines(result, {{3, "bob", "TWO"},
                         {2, "alice", "three"},
                         {0, "", "FOUR here"},
                         {2, "alice", "six"},
                         {3, "bob", "seven"},
                         {4, "carol", "one"},
                         {0, "", "new end"}});
    EXPECT_TRUE(result.LocalEdits());
    // The state before the local edits.
    ExpectLines(backEnd.Vc.Blame({.Path = "code.txt", .Revision = "BASE"}), NewestLines);
}

TEST_F(BlameTest, ARevisionShowsThatStateAndARangeLooksBackNoFurther) {
    TRecordingBackEnd backEnd(Box.Local);
    // In r3 "one" still stands first with alice's r2, since carol's move only came with r4.
    ExpectLines(backEnd.Vc.Blame({.Path = "code.txt", .Revision = "3"}), {{2, "alice", "one"},
                                                                          {3, "bob", "TWO"},
                                                                          {2, "alice", "three"},
                                                                          {2, "alice", "four"},
                                                                          {2, "alice", "six"},
                                                                          {3, "bob", "seven"}});
    TBlameResult range = backEnd.Vc.Blame({.Path = "code.txt", .Revision = "3:4"});
    // The lines from r2 are older than the start of the range, so they come back with revision 0
    // and no author, just as a local edit would.
    ExpectLines(range, {{3, "bob", "TWO"},
                        {0, "", "three"},
                        {0, "", "four"},
                        {0, "", "six"},
                        {3, "bob", "seven"},
                        {4, "carol", "one"}});
    // Tells the two meanings of revision 0 apart: in a blame of a range such a line is older than
    // the range, not edited locally.
    EXPECT_FALSE(range.LocalEdits());
    EXPECT_EQ(range.Revisions.size(), 2u);
}

TEST_F(BlameTest, ARenamedFileKeepsTheRevisionsOfItsFormerName) {
    // svn mv is a copy with history plus a delete; that link is what lets blame follow the file
    // back to code.txt.
    Box.Svn(Box.Local, {"mv", "-q", "code.txt", "renamed.txt"});
    Box.Svn(Box.Local, {"commit", "-q", "-m", "rename", "--username", "dave"});  // r5
    Box.Update(Box.Local);
    TRecordingBackEnd backEnd(Box.Local);
    // The rename made r5 but changed no text, so no line is credited to dave and the table stays
    // the same.
    ExpectLines(backEnd.Vc.Blame({.Path = "renamed.txt"}), NewestLines);
    // The state before bob's change, under the old name.
    ExpectLines(backEnd.Vc.Blame({.Path = "renamed.txt", .Revision = "2"}), {{2, "alice", "one"},
                                                                             {2, "alice", "two"},
                                                                             {2, "alice", "three"},
                                                                             {2, "alice", "four"},
                                                                             {2, "alice", "five"},
                                                                             {2, "alice", "six"}});
    // A repository path as the history names it, in the revision of the rename.
    TBlameResult fromHistory =
        backEnd.Vc.Blame({.Path = "/renamed.txt", .Peg = 5, .Revision = "5"});
    ExpectLines(fromHistory, NewestLines);
    // The log entry of r3 has to be found too, although the file was still called code.txt in that
    // revision.
    ASSERT_NE(fromHistory.Revision(3), nullptr);
    EXPECT_EQ(fromHistory.Revision(3)->Message, "bob's change");
}

TEST_F(BlameTest, ABinaryFileIsRefusedUnlessForced) {
    // The length is given because the data contains NUL bytes, at the first of which a plain
    // literal would end. Such bytes also make svn add mark the file as binary.
    Box.Write(Box.Local, "image.bin", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\xff", 18));
    Box.Svn(Box.Local, {"add", "-q", "image.bin"});
    Box.Svn(Box.Local, {"commit", "-q", "-m", "image", "--username", "erin"});
    TRecordingBackEnd backEnd(Box.Local);
    TBlameResult refused = backEnd.Vc.Blame({.Path = "image.bin"});
    EXPECT_TRUE(refused.Binary);
    EXPECT_TRUE(refused.Outcome.Failed());
    EXPECT_FALSE(refused.Outcome.Reason.empty());
    EXPECT_TRUE(refused.Lines.empty());
    TBlameResult forced = backEnd.Vc.Blame({.Path = "image.bin", .Force = true});
    ASSERT_TRUE(forced.Outcome.Done()) << forced.Outcome.ErrorText();
    // The flag reports a refusal for binary content, not the content itself, so it is false once
    // Force got the lines.
    EXPECT_FALSE(forced.Binary);
    // Lines end at LF, CR LF and CR alike, as svn counts them.
    ASSERT_EQ(forced.Lines.size(), 4u);
    EXPECT_EQ(forced.Lines[0].Author, "erin");
    EXPECT_EQ(forced.Lines[0].Text, "\x89PNG");
    // Compared through a string with a length, as NUL bytes have to survive in the line text. The
    // 18 bytes split after CR LF, LF and CR, which makes this the third line.
    EXPECT_EQ(forced.Lines[2].Text, std::string("\0\0\0", 3));
    EXPECT_EQ(forced.Lines[3].Text, "IHDR" + std::string("\0\xff", 2));
}

TEST_F(BlameTest, FailuresAndCancelSayWhy) {
    TRecordingBackEnd backEnd(Box.Local);
    TBlameResult missing = backEnd.Vc.Blame({.Path = "no such file.txt"});
    EXPECT_TRUE(missing.Outcome.Failed());
    // An ordinary failure must stay distinct from the refusal of a binary file, which can be
    // overcome with Force.
    EXPECT_FALSE(missing.Binary);
    EXPECT_THAT(missing.Outcome.ErrorText(), HasSubstr("W155010"));
    // The back end's outcome, which the window and the command line read, is the blame's.
    EXPECT_THAT(backEnd.Vc.Outcome.ErrorText(), HasSubstr("W155010"));
    EXPECT_THAT(backEnd.Log, HasSubstr("Svn: no blame of no such file.txt"));
    // The newest revision is r4, so 99 exists nowhere in this repository.
    TBlameResult unknownRevision = backEnd.Vc.Blame({.Path = "code.txt", .Revision = "99"});
    EXPECT_TRUE(unknownRevision.Outcome.Failed());
    EXPECT_THAT(unknownRevision.Outcome.Reason, HasSubstr("E160006"));

    // The request comes before the blame starts and must still end it, as cancelled and without
    // lines.
    backEnd.Vc.Cancel();
    TBlameResult cancelled = backEnd.Vc.Blame({.Path = "code.txt"});
    EXPECT_TRUE(cancelled.Outcome.Cancelled());
    EXPECT_TRUE(cancelled.Lines.empty());
}

}  // namespace
}  // namespace brimlow
