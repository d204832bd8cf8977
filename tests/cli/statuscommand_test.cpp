// brimlow-cli status end to end against a real working copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/json.h"
#include "runcli.h"
#include "support/scenarios.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The record line of `path` in the output; empty when there is none.
std::string RecordLine(const std::string& out, const std::string& path) {
    // The closing quote and comma are part of the search, so looking for "sub" does not stop at
    // the record of "sub/s.txt".
    std::string start = "{\"path\":" + JsonString(path) + ",";
    std::size_t at = out.find(start);
    if (at == std::string::npos) {
        return {};
    }
    // If no line break follows, the count becomes huge and substr simply stops at the end of the
    // text.
    std::string line = out.substr(at, out.find('\n', at) - at);
    // Records are separated by commas and the last has none, so the comma is dropped to give both
    // the same form.
    return line.ends_with(',') ? line.substr(0, line.size() - 1) : line;
}

// The start of a record line: its own members and its state; svn's facts follow.
std::string JsonLine(const std::string& path, const std::string& fullPath, bool isDirectory,
                     TFileState state) {
    // Ends in an open "item" member, so a StartsWith match also fixes what follows stateText while
    // leaving its value free.
    return "{\"path\":" + JsonString(path) + ",\"fullPath\":" + JsonString(fullPath) +
           ",\"isDirectory\":" + (isDirectory ? "true" : "false") + ",\"state\":\"" +
           std::string(FileStateName(state)) + "\",\"stateText\":\"" +
           std::string(FileStateText(state)) + "\",\"item\":";
}

// A name with a line break cannot forge a record line, and one with an escape
// sequence does not reach the terminal as one.
TEST(CliStatusTest, TextFormEscapesControlCharactersOfNames) {
    test::TSvnSandbox box;
    // The name imitates the listing's own layout, state then tab then name, so only escaping keeps
    // it to one line.
    box.Write(box.Local, "nl\nAdded localy\tforged", "x");
    box.Write(box.Local, "esc\x1B[31mred", "x");
    test::TCliRun run = test::RunBrimlowCli(box.Temp(), {"status", box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("Added localy\tnl\\nAdded localy\\tforged\n"));
    EXPECT_THAT(run.Out, HasSubstr("Added localy\tesc\\x1B[31mred\n"));
    EXPECT_THAT(run.Out, Not(HasSubstr("\x1B")));
    // One raw line break from a name would raise the count to 5.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 4) << run.Out;  // 2 + root, readme
}

TEST(CliStatusTest, JsonAgreesWithTheScanForEveryState) {
    test::TSvnSandbox box;
    auto expected = test::BuildEveryStateScenario(box);
    test::TCliRun result = test::RunBrimlowCli(box.Temp(), {"status", "--json", box.Local});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Out.front(), '[');
    EXPECT_EQ(result.Out.substr(result.Out.size() - 3), "\n]\n");
    for (const auto& [path, item] : expected) {
        std::string line = RecordLine(result.Out, path);
        // Anchoring at the record's start ties path, folder flag and state to the same item. A
        // missing record gives an empty line, which fails here as well.
        EXPECT_THAT(line, ::testing::StartsWith(JsonLine(path, box.Local + "/" + path,
                                                         item.IsDirectory, item.State)));
    }
    EXPECT_THAT(result.Err, HasSubstr("Svn reading list. done\r\n"));
}

// svn's facts ride along as members: a move's two sides, a copy, a changelist,
// and locks held here and elsewhere.
TEST(CliStatusTest, JsonCarriesWhatSvnSaysOfEachItem) {
    test::TSvnSandbox box;
    box.Write(box.Other, "theirs.txt", "t\n");
    box.Write(box.Other, "mine.txt", "m\n");
    box.CommitAll(box.Other, "two");
    // Local needs both new files before it can lock one and put it on a changelist.
    box.Update(box.Local);
    // svn keeps a lock's token in the working copy that took it. This token is in Other, so Local
    // must report the lock with "here" false, whoever the user is.
    box.Svn(box.Other, {"lock", "-q", "-m", "not yours", "theirs.txt"});
    box.Svn(box.Local, {"lock", "-q", "-m", "my turn", "mine.txt"});
    // svn records a move as a copy with history plus a deletion, which is why the new name is
    // expected as added and copied, and the old name points to the new one.
    box.Svn(box.Local, {"mv", "-q", "readme.txt", "moved.txt"});
    box.Svn(box.Local, {"changelist", "-q", "review", "mine.txt"});
    test::TCliRun result = test::RunBrimlowCli(box.Temp(), {"status", "--json", box.Local});
    ASSERT_EQ(result.Status, 0) << result.Err;
    std::string moved = RecordLine(result.Out, "moved.txt");
    EXPECT_THAT(moved, HasSubstr("\"item\":\"added\""));
    EXPECT_THAT(moved, HasSubstr("\"copied\":true"));
    EXPECT_THAT(moved, HasSubstr("\"movedFrom\":\"readme.txt\""));
    // An item without a lock has no such member at all. The matches above already rule out an
    // empty line, on which this check would pass for nothing.
    EXPECT_THAT(moved, Not(HasSubstr("\"lock\"")));
    EXPECT_THAT(RecordLine(result.Out, "readme.txt"), HasSubstr("\"movedTo\":\"moved.txt\""));
    std::string theirs = RecordLine(result.Out, "theirs.txt");
    // The pattern stops before the owner's value, so the test does not depend on the account it
    // runs under.
    EXPECT_THAT(theirs, HasSubstr("\"lock\":{\"owner\":"));
    EXPECT_THAT(theirs, HasSubstr("\"comment\":\"not yours\""));
    EXPECT_THAT(theirs, HasSubstr("\"here\":false}"));
    // Unlike the lock, this flag is written out even when false.
    EXPECT_THAT(theirs, HasSubstr("\"treeConflict\":false"));
    std::string mine = RecordLine(result.Out, "mine.txt");
    EXPECT_THAT(mine, HasSubstr("\"comment\":\"my turn\""));
    EXPECT_THAT(mine, HasSubstr("\"here\":true}"));
    EXPECT_THAT(mine, HasSubstr("\"changelist\":\"review\""));
    // mine.txt has no properties and nothing newer in the repository, so both values are "none".
    // The pattern ends at the name reposProps and leaves its value open.
    EXPECT_THAT(mine, HasSubstr("\"props\":\"none\",\"reposItem\":\"none\",\"reposProps\""));
}

// Each item names the author of its last change, however the authors of
// neighbouring items alternate, escaped as JSON.
TEST(CliStatusTest, JsonNamesTheAuthorOfEachItemsLastChange) {
    test::TSvnSandbox box;
    // ann returns after each other author, so a name carried over from a neighbouring record would
    // show. The quote in b"ob tests the escaping.
    const std::pair<std::string, std::string> changes[] = {
        {"a.txt", "ann"}, {"b.txt", "bob"}, {"c.txt", "ann"}, {"d.txt", "b\"ob"}, {"e.txt", "ann"}};
    for (const auto& [file, author] : changes) {
        box.Write(box.Other, file, "x\n");
        box.Svn(box.Other, {"add", "-q", file});
        // A revision has a single author, so each file needs its own commit.
        box.Svn(box.Other, {"commit", "-q", "-m", "by", "--username", author, file});
    }
    box.Update(box.Local);
    test::TCliRun result = test::RunBrimlowCli(box.Temp(), {"status", "--json", box.Local});
    ASSERT_EQ(result.Status, 0) << result.Err;
    for (const auto& [file, author] : changes) {
        EXPECT_THAT(RecordLine(result.Out, file),
                    HasSubstr(",\"commitAuthor\":" + JsonString(author)))
            << file;
    }
}

// The rest of svn's facts: a switched folder, a tree conflict, property
// changes here and in the repository, and when a lock was taken.
TEST(CliStatusTest, JsonCarriesSwitchesTreeConflictsPropertyStatusAndLockDates) {
    test::TSvnSandbox box;
    box.Write(box.Other, "sub/s.txt", "s\n");
    box.Write(box.Other, "sub2/s.txt", "s2\n");
    box.Write(box.Other, "gone.txt", "g\n");
    box.Write(box.Other, "plain.txt", "p\n");
    box.CommitAll(box.Other, "base");
    box.Update(box.Local);
    box.Svn(box.Other, {"rm", "-q", "gone.txt"});
    box.Svn(box.Other, {"commit", "-q", "-m", "gone"});
    // The edit must come before the update: the incoming deletion then meets a changed file, which
    // makes a tree conflict, where an unchanged file would just be removed.
    box.Write(box.Local, "gone.txt", "edited\n");
    // postpone leaves the conflict in place instead of asking how to settle it.
    box.Svn(box.Local, {"update", "-q", "--accept", "postpone"});
    // sub and sub2 were added separately and share no history, and svn refuses such a switch
    // without --ignore-ancestry.
    box.Svn(box.Local, {"switch", "-q", "--ignore-ancestry", box.RepoUrl + "/sub2", "sub"});
    // Done after the switch, so the changed property belongs to the file that came from sub2.
    box.Svn(box.Local, {"propset", "-q", "color", "blue", "sub/s.txt"});
    box.Svn(box.Local, {"lock", "-q", "-m", "mine", "readme.txt"});
    // Committed after Local's last update, so the change exists in the repository alone and shows
    // up as reposProps. Another update of Local after this would take it away.
    box.Svn(box.Other, {"propset", "-q", "color", "red", "plain.txt"});
    box.Svn(box.Other, {"commit", "-q", "-m", "red"});
    test::TCliRun result = test::RunBrimlowCli(box.Temp(), {"status", "--json", box.Local});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_THAT(RecordLine(result.Out, "sub"), HasSubstr("\"switched\":true"));
    EXPECT_THAT(RecordLine(result.Out, "gone.txt"), HasSubstr("\"treeConflict\":true"));
    EXPECT_THAT(RecordLine(result.Out, "sub/s.txt"), HasSubstr("\"props\":\"modified\""));
    EXPECT_THAT(RecordLine(result.Out, "plain.txt"), HasSubstr("\"reposProps\":\"modified\""));
    std::string readme = RecordLine(result.Out, "readme.txt");
    // MatchesRegex has to match the whole line, hence the .* at both ends. The time itself is
    // unknown, so just its form is checked: a date, T, a time and Z.
    EXPECT_THAT(readme, ::testing::MatchesRegex(".*\"created\":\"20[0-9-]+T[0-9:.]+Z\".*"));
    EXPECT_THAT(readme, HasSubstr("\"here\":true}"));
}

TEST(CliStatusTest, PlainListingOfTheCurrentFolder) {
    test::TSvnSandbox box;
    // The same name is listed twice below, plain in the text form and with escaped quotes in JSON.
    box.Write(box.Local, "a \"q\".txt", "x");
    test::TCliRun result = test::RunBrimlowCli(box.Local, {"status"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_THAT(result.Out, HasSubstr("Added localy\ta \"q\".txt\n"));
    EXPECT_THAT(result.Out, HasSubstr("No Changes\treadme.txt\n"));

    test::TCliRun json = test::RunBrimlowCli(box.Local, {"status", "--json"});
    EXPECT_THAT(json.Out, HasSubstr("\"path\":\"a \\\"q\\\".txt\""));
}

TEST(CliStatusTest, ExitStatusForFailuresAndUsageErrors) {
    test::TTempDir dir;
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    };
    // Status 1 covers runs that start and then fail: a folder that is no working copy, and an svn
    // program that is not there. Status 2 covers command lines that cannot be understood. The
    // messages are compared letter for letter, so changing their wording means changing them here
    // too.
    const Case cases[] = {
        {{"status", dir.Path()}, 1, "Probably specified directory is incorrect"},
        {{"status", "--svn", dir.Path() + "/nosvn", dir.Path()}, 1, "Error while recieveing"},
        {{"status", "a", "b"}, 2, "usage: brimlow-cli"},
        {{"status", "--bogus"}, 2, "unknown option --bogus"},
        {{"frobnicate"}, 2, "usage: brimlow-cli"},
        {{}, 2, "usage: brimlow-cli"},
    };
    for (const Case& c : cases) {
        test::TCliRun result = test::RunBrimlowCli(dir.Path(), c.Args);
        EXPECT_EQ(result.Status, c.Status) << testing::PrintToString(c.Args);
        EXPECT_THAT(result.Err, HasSubstr(c.Err));
    }
}

}  // namespace
}  // namespace brimlow
