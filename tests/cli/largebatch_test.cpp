// A batch naming more files than one command line can hold: the paths reach
// svn through a targets file, one commit stays one commit, and the file goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "runcli.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TSvnSandbox;

TEST(CliLargeBatch, LongNamesBeyondTheArgumentLimitGoInOneCommit) {
    TSvnSandbox box;
    const std::string temp = box.Temp() + "/tmp";
    fs::create_directory(temp);
    // With a 512 KiB stack the system allows 128 KiB of arguments to a new
    // program, the least Linux ever allows; these names take about 165 KiB.
    const int count = 800;
    const std::string stem(200, 'n');
    for (int i = 0; i < count; ++i) {
        test::WriteFile(box.Local + "/" + stem + std::to_string(i) + ".txt", "x\n");
    }
    const std::string before =
        box.Svn(box.Temp(), {"info", "--show-item", "revision", box.RepoUrl});

    test::TCliRun run;
    TProcessTextEvent collect = [&run](std::string_view text, bool&, bool&, std::string&) {
        run.Err.append(text);
    };
    run.Status =
        RunProcess(
            {.WorkDir = box.Temp(),
             .Args = {"-c",
                      "export TMPDIR=\"$1\"; ulimit -s 512 && exec \"$0\" apply -m many \"$2\"",
                      BRIMLOW_CLI_PATH, temp, box.Local},
             .Program = "/bin/sh",
             .OnPrompt = collect})
            .ExitStatus;
    ASSERT_EQ(run.Status, 0) << run.Err.substr(run.Err.size() > 2000 ? run.Err.size() - 2000 : 0);
    EXPECT_EQ(std::stoi(box.Svn(box.Temp(), {"info", "--show-item", "revision", box.RepoUrl})),
              std::stoi(before) + 1);
    std::istringstream listing(box.Svn(box.Temp(), {"list", box.RepoUrl}));
    int listed = 0;
    for (std::string line; std::getline(listing, line);) {
        listed += line.rfind(stem, 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(listed, count);
    EXPECT_TRUE(fs::is_empty(temp)) << "the targets file is left behind";
}

}  // namespace
}  // namespace brimlow
