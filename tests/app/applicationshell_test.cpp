/*
 * Starts the application shell on a temporary configuration folder and checks what it sets up: the
 * settings store, the svn program, the prompt answers and the debug log. The store and the prompt
 * defaults are reached through free functions, so the tests also check what these give while a
 * shell lives and, for the store, after it has gone.
 */
#include "app/applicationshell.h"

#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/debuglog.h"
#include "base/processrunner.h"
#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TScopedEnv;
using test::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

class TApplicationShellTest : public ::testing::Test {
protected:
    // The prompt defaults are shared by the whole process, and a shell loads them from a test's
    // file; resetting them keeps one test's reply out of the next.
    void TearDown() override { SetDefaultPromptSettings(TSvnPromptSettings()); }

    test::TTempDir Dir;
    // Declared after Dir, whose path it uses; members are built in this order.
    TScopedEnv Xdg{"XDG_CONFIG_HOME", Dir.Path()};
    std::string Folder = Dir.Path() + "/brimlow";
    std::string SettingsPath = Folder + "/brimlow.cfg";
    std::ostringstream Messages;
};

TEST_F(TApplicationShellTest, FirstStartOpensAnEmptyStoreAndWritesNothing) {
    const char* argv[] = {"brimlow", "/some/wc"};
    {
        TApplicationShell shell(2, argv, Messages);
        EXPECT_EQ(&SettingsIni(), &shell.Settings());
        EXPECT_EQ(SettingsIni().FileName(), SettingsPath);
        EXPECT_FALSE(DebugEnabled());
        EXPECT_EQ(DefaultPromptSettings().CredentialReply, "60718");
        EXPECT_FALSE(DefaultPromptSettings().AcceptUnverifiedCertificates);
        // A second shell is refused while the first one lives.
        EXPECT_THROW(TApplicationShell(2, argv, Messages), std::logic_error);
        EXPECT_TRUE(fs::is_directory(Folder));
    }
    EXPECT_FALSE(fs::exists(SettingsPath));
    EXPECT_THROW(SettingsIni(), std::logic_error);
    EXPECT_TRUE(Messages.str().empty());
}

TEST_F(TApplicationShellTest, SvnProgramIsSvnExeInTheCommonSection) {
    WriteFile(SettingsPath, "[COMMON]\nsvnexe=/opt/svn/bin/svn\n");
    TSettingsIni settings(SettingsPath, Messages);
    EXPECT_EQ(ReadSvnProgram(settings), "/opt/svn/bin/svn");
    WriteSvnProgram(settings, "/usr/bin/svn");
    // A new store reads the file again, which shows that the write reached it.
    EXPECT_EQ(ReadSvnProgram(TSettingsIni(SettingsPath, Messages)), "/usr/bin/svn");
    fs::remove(SettingsPath);
    EXPECT_EQ(ReadSvnProgram(TSettingsIni(SettingsPath, Messages)), "svn");
    EXPECT_EQ(ReadSvnProgram(TSettingsIni(SettingsPath, Messages), "svn1.14"), "svn1.14");
}

TEST_F(TApplicationShellTest, PromptAnswersComeFromTheCommonSection) {
    WriteFile(SettingsPath, "[common]\ncredentialreply=s3cret\nAcceptUnverifiedCertificates=1\n");
    const char* argv[] = {"brimlow"};
    TApplicationShell shell(1, argv, Messages);
    TSVNVersionControl backEnd;
    EXPECT_EQ(backEnd.CredentialReply, "s3cret");
    EXPECT_TRUE(backEnd.AcceptUnverifiedCertificates);
    // The reply is a secret and must not turn up in the start-up messages.
    EXPECT_THAT(Messages.str(), Not(HasSubstr("s3cret")));
}

TEST_F(TApplicationShellTest, DebugSwitchLogsWhileTheShellLives) {
    const char* argv[] = {"brimlow", "-debug"};
    TProcessTextEvent ignore = [](std::string_view, bool&, bool&, std::string&) {};
    {
        TApplicationShell shell(2, argv, Messages);
        EXPECT_TRUE(DebugEnabled());
        RunProcess("", {"-c", "echo during"}, ignore, ignore, "/bin/sh");
    }
    // The shell has gone, so this run must leave no trace in the log.
    RunProcess("", {"-c", "echo after"}, ignore, ignore, "/bin/sh");
    std::string log = ReadFile(Folder + "/debug.txt");
    EXPECT_THAT(log, HasSubstr("during\n"));
    EXPECT_THAT(log, Not(HasSubstr("after")));
}

TEST_F(TApplicationShellTest, UnreadableSettingsDoNotStopTheStart) {
    // A folder in the file's place makes reading fail. The first write then moves it aside to .bad
    // and creates a proper file.
    fs::create_directories(SettingsPath);
    const char* argv[] = {"brimlow"};
    TApplicationShell shell(1, argv, Messages);
    EXPECT_THAT(Messages.str(), HasSubstr(SettingsPath));
    EXPECT_EQ(DefaultPromptSettings().CredentialReply, "60718");
    SettingsIni().WriteBool("Common", "ShowCommitForm", true);
    EXPECT_TRUE(fs::is_directory(SettingsPath + ".bad"));
    EXPECT_EQ(ReadFile(SettingsPath), "[Common]\nShowCommitForm=1\n");
}

}  // namespace
}  // namespace brimlow
