// A refresh or a batch while another svn works on the same copy, and copies
// left locked by an svn that was killed: svn's cleanup runs only where svn says
// the copy needs it, and never under another svn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <thread>

#include "base/processrunner.h"
#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "support/waituntil.h"

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

class WorkingCopyLockTest : public ::testing::Test {
protected:
    WorkingCopyLockTest() : Marker(Box.Temp() + "/in-hook") {
        // The commit's svn waits in the hook, its locks held and its new
        // pristine text not yet recorded; the hook names that svn's process.
        test::WriteScript(Box.Temp() + "/repo/hooks", "pre-commit",
                          "echo $PPID > '" + Marker + ".tmp'\nmv '" + Marker + ".tmp' '" + Marker +
                              "'\nsleep 2\nexit 0\n");
    }
    // Starts a terminal `svn commit` of a new file in Local and returns once it
    // waits in the hook.
    void StartCommit(const std::string& name) {
        Box.Write(Box.Local, name, "content only " + name + " has\n");
        Box.Svn(Box.Local, {"add", "-q", name});
        std::filesystem::remove(Marker);
        Committer = std::thread([this] {
            CommitStatus = RunProcess({.WorkDir = Box.Local,
                                       .Args = {"commit", "-q", "-m", "from a terminal"},
                                       .Program = "svn"})
                               .ExitStatus;
        });
        ASSERT_TRUE(test::WaitUntil([this] { return std::filesystem::exists(Marker); }));
    }
    void FinishCommit() { Committer.join(); }
    // Kills the waiting commit's svn, which leaves its locks behind.
    void KillCommit() {
        ::kill(std::stoi(test::ReadFile(Marker)), SIGKILL);
        FinishCommit();
    }
    // The copy works for svn: a change of `name` shows in svn diff and commits.
    void ExpectCopyWorks(const std::string& name) {
        Box.Write(Box.Local, name, "changed afterwards\n");
        EXPECT_THAT(Box.Svn(Box.Local, {"diff"}), HasSubstr("+changed afterwards"));
        EXPECT_NO_THROW(Box.Svn(Box.Local, {"commit", "-q", "-m", "afterwards"}));
    }
    TFileStatusList Scan(TRecordingBackEnd& backEnd, bool expected = true) {
        TFileStatusList list;
        EXPECT_EQ(backEnd.Vc.GetStatus(list), expected) << backEnd.Log;
        return list;
    }

    TSvnSandbox Box;
    std::string Marker;
    std::thread Committer;
    int CommitStatus = -1;
};

TEST_F(WorkingCopyLockTest, ARefreshDuringAnotherSvnsCommitLeavesItAlone) {
    StartCommit("new.txt");
    TRecordingBackEnd backEnd(Box.Local);
    Scan(backEnd);
    FinishCommit();
    EXPECT_EQ(CommitStatus, 0);
    EXPECT_THAT(backEnd.Log, HasSubstr(BusyMessage));
    EXPECT_THAT(backEnd.Console, Not(HasSubstr(" svn cleanup")));
    ExpectCopyWorks("new.txt");
}

TEST_F(WorkingCopyLockTest, ABatchDuringAnotherSvnsCommitRunsNothing) {
    Box.Write(Box.Local, "mine.txt", "mine\n");
    StartCommit("new.txt");
    TRecordingBackEnd backEnd(Box.Local);
    TFileStatus mine;
    mine.Path = "mine.txt";
    mine.State = TFileState::fsAddedLocally;
    mine.Action = TFileAction::faUpload;
    backEnd.Vc.BeginChanges();
    backEnd.Vc.AddChange(mine);
    EXPECT_FALSE(backEnd.Vc.ApplyChanges("c"));
    FinishCommit();
    EXPECT_EQ(CommitStatus, 0);
    EXPECT_THAT(backEnd.Log, HasSubstr(BusyMessage));
    EXPECT_THAT(backEnd.Console, Not(HasSubstr("*** svn")));
    EXPECT_EQ(Box.Svn(Box.Local, {"status", "mine.txt"}), "?       mine.txt\n");
    ExpectCopyWorks("new.txt");
}

TEST_F(WorkingCopyLockTest, ACopyLeftLockedIsCleanedUpByTheScan) {
    StartCommit("new.txt");
    KillCommit();
    EXPECT_THROW(Box.Update(Box.Local), std::exception);  // svn: E155004
    TRecordingBackEnd backEnd(Box.Local);
    TFileStatusList list = Scan(backEnd);
    EXPECT_THAT(backEnd.Log, HasSubstr("Svn cleaning up\r\n"));
    EXPECT_THAT(backEnd.Log, Not(HasSubstr(BusyMessage)));
    EXPECT_FALSE(list.empty());
    EXPECT_NO_THROW(Box.Update(Box.Local));
}

TEST_F(WorkingCopyLockTest, ACopyLeftLockedIsCleanedUpBeforeABatch) {
    StartCommit("new.txt");
    KillCommit();
    TRecordingBackEnd backEnd(Box.Local);
    TFileStatus file;
    file.Path = "readme.txt";
    file.State = TFileState::fsChangedLocally;
    file.Action = TFileAction::faUpload;
    Box.Write(Box.Local, "readme.txt", "mine\n");
    backEnd.Vc.BeginChanges();
    backEnd.Vc.AddChange(file);
    EXPECT_TRUE(backEnd.Vc.ApplyChanges("c"));
    EXPECT_THAT(backEnd.Log, HasSubstr("Cleaning up old svn operations.\r\n"));
    EXPECT_EQ(test::RunSvnOk(Box.Temp(), {"cat", Box.RepoUrl + "/readme.txt"}), "mine\n");
}

// svn's cleanup fails on a name it cannot convert and then leaves the copy
// locked: a scan of a copy that needed no cleanup must not lock it.
TEST_F(WorkingCopyLockTest, AScanNeverLeavesALockBehind) {
    Box.Write(Box.Local, "bad\xFF.txt", "x\n");
    TRecordingBackEnd backEnd(Box.Local);
    Scan(backEnd, false);
    std::filesystem::remove(Box.Local + "/bad\xFF.txt");
    EXPECT_NO_THROW(Box.Update(Box.Local));
    EXPECT_EQ(Box.Svn(Box.Local, {"status"}), "");
}

// A terminal `svn update` of the copy, started as Brimlow's scan starts its
// svn: both end, the update brings every incoming change, the local change
// survives, and a scan that had to stop says so with svn's own words.
TEST_F(WorkingCopyLockTest, ATerminalUpdateDuringARefreshLosesNothing) {
    Box.Update(Box.Other);
    for (int i = 0; i < 40; ++i) {
        Box.Write(Box.Other, "incoming/f" + std::to_string(i) + ".txt", "from the other copy\n");
    }
    Box.Svn(Box.Other, {"add", "-q", "incoming"});
    Box.CommitAll(Box.Other, "files from the other copy");
    Box.Write(Box.Local, "readme.txt", "my own edit\n");
    TRecordingBackEnd backEnd(Box.Local);
    std::thread updater;
    int updateStatus = -1;
    std::string updateErrors;
    auto record = backEnd.Callback.OnLog;
    backEnd.Callback.OnLog = [&](TPlainCallback* callback, std::string_view text, bool console) {
        record(callback, text, console);
        if (console && !updater.joinable() && text.find(" svn st") != std::string_view::npos) {
            updater = std::thread([&] {
                updateStatus = RunProcess({.WorkDir = Box.Local,
                                           .Args = {"update", "-q"},
                                           .Program = "svn",
                                           .OnPrompt = [&](std::string_view text, bool&, bool&,
                                                           std::string&) { updateErrors += text; }})
                                   .ExitStatus;
            });
        }
    };
    TFileStatusList list;
    const bool scanned = backEnd.Vc.GetStatus(list);
    ASSERT_TRUE(updater.joinable()) << backEnd.Console;
    updater.join();
    EXPECT_EQ(updateStatus, 0) << updateErrors;
    if (!scanned) {
        EXPECT_TRUE(backEnd.Log.find(BusyMessage) != std::string::npos ||
                    backEnd.Log.find("svn: E") != std::string::npos)
            << backEnd.Log;
    }
    // The scan may see the update's lock and clean up once the update has ended;
    // that no cleanup runs while another svn works is shown by the tests above,
    // which hold the other svn in a hook.
    EXPECT_EQ(test::ReadFile(Box.Local + "/readme.txt"), "my own edit\n");
    EXPECT_EQ(test::ReadFile(Box.Local + "/incoming/f39.txt"), "from the other copy\n");
    EXPECT_EQ(Box.Svn(Box.Local, {"status"}), "M       readme.txt\n");
    TRecordingBackEnd after(Box.Local);
    TFileStatusList now = Scan(after);
    for (const auto& record : now) {
        EXPECT_TRUE(record->Path == "readme.txt" ? record->State == TFileState::fsChangedLocally
                                                 : record->State == TFileState::fsNoChanges)
            << record->Path;
    }
    ExpectCopyWorks("incoming/f0.txt");
}

}  // namespace
}  // namespace brimlow
