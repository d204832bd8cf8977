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

// Runs status on sandbox working copies and checks its text and JSON listings, its progress
// messages and its exit statuses. JsonLine builds the full record expected for a path, using the
// program's own JsonString, FileStateName and FileStateText, so the tests check the record's
// layout and state rather than the wording of those functions. The closing brace comes right after
// stateText, so a record with further members would not match. The scenario builder supplies the
// paths and states that the JSON listing is compared with.
std::string JsonLine(const std::string& path, const std::string& fullPath, bool isDirectory,
                     TFileState state) {
    return "{\"path\":" + JsonString(path) + ",\"fullPath\":" + JsonString(fullPath) +
           ",\"isDirectory\":" + (isDirectory ? "true" : "false") + ",\"state\":\"" +
           std::string(FileStateName(state)) + "\",\"stateText\":\"" +
           std::string(FileStateText(state)) + "\"}";
}

// A name with a line break cannot forge a record line, and one with an escape
// sequence does not reach the terminal as one.
TEST(CliStatusTest, TextFormEscapesControlCharactersOfNames) {
    test::TSvnSandbox box;
    // Printed raw, this name would add a second line reading "Added localy", a tab and "forged",
    // just like a real record.
    box.Write(box.Local, "nl\nAdded localy\tforged", "x");
    box.Write(box.Local, "esc\x1B[31mred", "x");
    test::TCliRun run = test::RunBrimlowCli(box.Temp(), {"status", box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("Added localy\tnl\\nAdded localy\\tforged\n"));
    EXPECT_THAT(run.Out, HasSubstr("Added localy\tesc\\x1B[31mred\n"));
    EXPECT_THAT(run.Out, Not(HasSubstr("\x1B")));
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 4) << run.Out;  // 2 + root, readme
}

TEST(CliStatusTest, JsonAgreesWithTheScanForEveryState) {
    test::TSvnSandbox box;
    auto expected = test::BuildEveryStateScenario(box);
    test::TCliRun result = test::RunBrimlowCli(box.Temp(), {"status", "--json", box.Local});
    ASSERT_EQ(result.Status, 0) << result.Err;
    // The listing is one array, with its closing bracket on a line of its own.
    EXPECT_EQ(result.Out.front(), '[');
    EXPECT_EQ(result.Out.substr(result.Out.size() - 3), "\n]\n");
    for (const auto& [path, item] : expected) {
        std::string line = JsonLine(path, box.Local + "/" + path, item.IsDirectory, item.State);
        EXPECT_THAT(result.Out, HasSubstr(line)) << line << "\n" << result.Out;
    }
    // Progress goes to standard error, which leaves standard output as pure JSON even while both
    // are in use.
    EXPECT_THAT(result.Err, HasSubstr("Svn reading list. done\r\n"));
}

TEST(CliStatusTest, PlainListingOfTheCurrentFolder) {
    test::TSvnSandbox box;
    // Quotes stay as they are in the text form but need a backslash in JSON.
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
    // The temporary folder is no working copy, and the --svn path names a program that does not
    // exist; both fail while running and give 1. Mistakes in the command line give 2, including an
    // empty one.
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
