// brimlow-cli status end to end against a real working copy.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/json.h"
#include "runcli.h"
#include "support/scenarios.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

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
    box.Write(box.Local, "nl\nAdded localy\tforged", "x");
    box.Write(box.Local, "esc\x1B[31mred", "x");
    test::TCliRun run = test::RunBrimlowCli(box.Temp(), {"status", box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(test::Contains(run.Out, "Added localy\tnl\\nAdded localy\\tforged\n")) << run.Out;
    EXPECT_TRUE(test::Contains(run.Out, "Added localy\tesc\\x1B[31mred\n")) << run.Out;
    EXPECT_EQ(run.Out.find('\x1B'), std::string::npos);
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
        std::string line = JsonLine(path, box.Local + "/" + path, item.IsDirectory, item.State);
        EXPECT_NE(result.Out.find(line), std::string::npos) << line << "\n" << result.Out;
    }
    EXPECT_NE(result.Err.find("Svn reading list. done\r\n"), std::string::npos) << result.Err;
}

TEST(CliStatusTest, PlainListingOfTheCurrentFolder) {
    test::TSvnSandbox box;
    box.Write(box.Local, "a \"q\".txt", "x");
    test::TCliRun result = test::RunBrimlowCli(box.Local, {"status"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_NE(result.Out.find("Added localy\ta \"q\".txt\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("No Changes\treadme.txt\n"), std::string::npos) << result.Out;

    test::TCliRun json = test::RunBrimlowCli(box.Local, {"status", "--json"});
    EXPECT_NE(json.Out.find("\"path\":\"a \\\"q\\\".txt\""), std::string::npos) << json.Out;
}

TEST(CliStatusTest, ExitStatusForFailuresAndUsageErrors) {
    test::TTempDir dir;
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    };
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
        EXPECT_NE(result.Err.find(c.Err), std::string::npos) << result.Err;
    }
}

}  // namespace
}  // namespace brimlow
