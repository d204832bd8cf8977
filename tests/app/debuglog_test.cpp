/*
 * Checks the debug log from the command line to the file: how launch arguments are parsed, how the
 * date is written, how entries are appended, and how the switch connects process runs to the log.
 * The log tests share a fixture that points the configuration folder into a temporary directory
 * and sets the C locale, so that the path and the header are predictable. Failures are provoked by
 * a plain file standing where the configuration folder should be.
 */
#include "app/debuglog.h"

#include <filesystem>
#include <latch>
#include <regex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/atomicfile.h"
#include "base/processrunner.h"
#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TScopedEnv;
using test::TTempDir;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The first argument is the program's name and is skipped, so -debug in that place switches
// nothing on. Of the rest, the first that is not exactly -debug becomes the folder, even -x, and
// later ones are dropped: /wc, -debug, -x gives /wc.
TEST(ParseLaunchArguments, TheExactSwitchAnywhereEverythingElseIsTheFolder) {
    struct TCase {
        std::vector<const char*> Args;
        bool Debug;
        const char* Folder;
    } cases[] = {
        {{"brimlow", "-debug"}, true, ""},
        {{"brimlow", "/wc", "-debug", "-x"}, true, "/wc"},
        {{"brimlow", "-debug", "/wc"}, true, "/wc"},
        {{"brimlow", "-debug", "-debug"}, true, ""},
        {{"brimlow", "-x", "-debug"}, true, "-x"},
        {{"brimlow"}, false, ""},
        {{"-debug"}, false, ""},
        {{"brimlow", "-DEBUG"}, false, "-DEBUG"},
        {{"brimlow", "-Debug", "-debug"}, true, "-Debug"},
        {{"brimlow", "--debug"}, false, "--debug"},
        {{"brimlow", "-debug=1"}, false, "-debug=1"},
        {{"brimlow", "debug"}, false, "debug"},
        {{"brimlow", " -debug"}, false, " -debug"},
        {{"brimlow", "wc one", "wc two"}, false, "wc one"},
        {{"brimlow", ""}, false, ""},
    };
    for (const TCase& c : cases) {
        TLaunchArguments launch =
            ParseLaunchArguments(static_cast<int>(c.Args.size()), c.Args.data());
        std::string shown =
            ::testing::PrintToString(std::vector<std::string>(c.Args.begin(), c.Args.end()));
        EXPECT_EQ(launch.Debug, c.Debug) << shown;
        EXPECT_EQ(launch.Folder, c.Folder) << shown;
    }
}

TEST(ShortDateText, UsesTheLocaleShortDate) {
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so 124, 4 and 7 mean 7 May 2024, written
    // 05/07/24.
    date.tm_year = 2024 - 1900;
    date.tm_mon = 4;
    date.tm_mday = 7;
    EXPECT_EQ(ShortDateText(date, std::locale::classic()), "05/07/24");
    TScopedEnv lcAll("LC_ALL", "C.UTF-8");
    EXPECT_EQ(ShortDateText(date, UserLocale()), "05/07/24");
}

class TDebugLogTest : public ::testing::Test {
protected:
    // The switch acts on the whole process; left on, it would make later tests write logs.
    void TearDown() override { ApplyDebugSwitch(false); }

    TTempDir Dir;
    // The config folder does not exist yet, so the first entry has to create it.
    TScopedEnv Xdg{"XDG_CONFIG_HOME", Dir.Path() + "/config"};
    TScopedEnv Locale{"LC_ALL", "C"};
    std::string LogPath = Dir.Path() + "/config/brimlow/debug.txt";
};

// A header as the C locale writes it: the date as MM/DD/YY, then LF CR.
const std::string Header = "debug launch: [0-9]{2}/[0-9]{2}/[0-9]{2}\n\r";

TEST_F(TDebugLogTest, EmptyOutputCreatesTheFolderAndAnEmptyFile) {
    EXPECT_EQ(DebugLogFileName(), LogPath);
    DebugLog("");
    ASSERT_TRUE(fs::exists(LogPath));
    EXPECT_EQ(fs::file_size(LogPath), 0u);
}

TEST_F(TDebugLogTest, EntriesFollowEachOtherAfterEarlierContent) {
    test::WriteFile(LogPath, "from an earlier run\n");
    DebugLog("first\n");
    DebugLog("second");
    // Empty output adds not even a header: the expected text ends with the second entry.
    DebugLog("");
    std::string log = ReadFile(LogPath);
    EXPECT_TRUE(std::regex_match(
        log, std::regex("from an earlier run\n" + Header + "first\n" + Header + "second")))
        << log;
}

TEST_F(TDebugLogTest, TwoThreadsWriteWholeEntries) {
    const int perThread = 3000;
    const std::string bodyA = std::string(100, 'A') + "\n";
    const std::string bodyB = std::string(100, 'B') + "\n";
    std::latch start(2);  // both threads log at the same time, not one after the other
    auto writer = [perThread, &start](const std::string& body) {
        start.arrive_and_wait();
        for (int i = 0; i < perThread; ++i) {
            DebugLog(body);
        }
    };
    std::thread a(writer, bodyA);
    std::thread b(writer, bodyB);
    a.join();
    b.join();

    std::string log = ReadFile(LogPath);
    std::regex entry(Header + "(A{100}|B{100})\n");
    int countA = 0;
    int countB = 0;
    std::smatch match;
    auto from = log.cbegin();
    // match_continuous lets an entry match only at `from`, so the loop stops at the first byte
    // that does not begin a whole entry. Had two writes mixed, `from` would stay short of the end.
    while (
        std::regex_search(from, log.cend(), match, entry, std::regex_constants::match_continuous)) {
        (match[1].str()[0] == 'A' ? countA : countB)++;
        from = match[0].second;
    }
    EXPECT_EQ(from, log.cend()) << "mixed entry at byte " << (from - log.cbegin());
    EXPECT_EQ(countA, perThread);
    EXPECT_EQ(countB, perThread);
}

TEST_F(TDebugLogTest, FailureReachesTheCaller) {
    test::WriteFile(Dir.Path() + "/blocked", "a file where the folder should be");
    // Replaces the fixture's value for this test; no folder can be created below a plain file.
    TScopedEnv blocked("XDG_CONFIG_HOME", Dir.Path() + "/blocked");
    EXPECT_THAT([] { DebugLog("output"); }, ThrowsMessage<EFileError>(HasSubstr("debug.txt")));
}

// Returns the script's standard output; the callbacks leave the text alone.
std::string RunShell(const std::string& script) {
    TProcessTextEvent ignore = [](std::string_view, bool&, bool&, std::string&) {};
    return RunProcess("", {"-c", script}, ignore, ignore, "/bin/sh");
}

TEST_F(TDebugLogTest, SwitchSendsEveryRunsStandardOutputToTheLog) {
    RunShell("echo before");
    EXPECT_FALSE(fs::exists(LogPath));

    ApplyDebugSwitch(true);
    EXPECT_TRUE(DebugEnabled());
    // Only the first echo is expected in the log, as standard error is not copied there.
    RunShell("echo out; echo err >&2");
    EXPECT_TRUE(std::regex_match(ReadFile(LogPath), std::regex(Header + "out\n")));

    ApplyDebugSwitch(false);
    EXPECT_FALSE(DebugEnabled());
    RunShell("echo after");
    // The same single entry as before shows that the run after switching off added nothing.
    EXPECT_TRUE(std::regex_match(ReadFile(LogPath), std::regex(Header + "out\n")));
}

TEST_F(TDebugLogTest, ALogThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    ApplyDebugSwitch(true);
    test::WriteFile(Dir.Path() + "/blocked", "a file where the folder should be");
    TScopedEnv blocked("XDG_CONFIG_HOME", Dir.Path() + "/blocked");
    ::testing::internal::CaptureStderr();
    // The run still returns its output; the failure appears as a message on standard error.
    EXPECT_EQ(RunShell("echo out"), "out\n");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("the debug log cannot be written"));
}

}  // namespace
}  // namespace brimlow
