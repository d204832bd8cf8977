// A scan without the repository, and operations the user cancels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "support/svnsandbox.h"
#include "support/waituntil.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Drives the back end over a sandbox working copy in two situations: the repository folder renamed
// away, and an svn command that hangs until it is cancelled. For the second, a test points
// Vc.SvnExe at a wrapper script, starts a thread that waits for the script's marker file and then
// calls Vc.Cancel(), and makes the blocking call on its own thread. The marker ties the two
// threads together, so that the cancel arrives while the command is running. Results are judged by
// the return value, the list and the text collected in Log.
class CancelOfflineTest : public ::testing::Test {
protected:
    CancelOfflineTest() {
        Callback.OnLog = [this](TPlainCallback*, std::string_view text, bool toConsole) {
            if (!toConsole) {
                Log += text;
            }
        };
        Vc.Callback = &Callback;
        Vc.SetProjectPath(Box.Local);
    }
    // svn itself, except that `command` announces itself in `marker` and then
    // waits for an answer nobody gives, like an unrecognised prompt.
    std::string HangingSvn(const std::string& command) {
        // Just the first argument is compared, so `command` must be the exact word the back end
        // passes first. The prompt is printed before the marker is created: once the marker
        // exists, the prompt has been written too.
        return test::WriteScript(Box.Temp(), "hangsvn",
                                 "if [ \"$1\" = " + command +
                                     " ]; then\n"
                                     "  printf 'Enter the PIN for the token: ' >&2\n"
                                     "  touch '" +
                                     Marker +
                                     "'; read answer; exit 1\n"
                                     "fi\nexec svn \"$@\"\n");
    }
    // Cancels the back end from another thread once the hanging command waits.
    std::thread CancelWhenWaiting() {
        // The thread uses members of the fixture, so a test must join it before it ends.
        return std::thread([this] {
            test::WaitUntil([this] { return std::filesystem::exists(Marker); });
            Vc.Cancel();
        });
    }

    test::TSvnSandbox Box;
    // Declared before Vc, which keeps a pointer to it: members are destroyed in reverse order, so
    // the callback outlives the back end.
    TPlainCallback Callback;
    TSVNVersionControl Vc;
    std::string Log;
    std::string Marker = Box.Temp() + "/waiting";
};

TEST_F(CancelOfflineTest, WithoutTheRepositoryTheLocalChangesStillShow) {
    Box.Write(Box.Local, "readme.txt", "changed here\n");
    Box.Write(Box.Local, "new.txt", "new\n");
    // The working copy still names the old place, so svn finds no repository there while the local
    // edits stay readable.
    std::filesystem::rename(Box.Temp() + "/repo", Box.Temp() + "/repo-unreachable");
    TFileStatusList list;
    ASSERT_TRUE(Vc.GetStatus(list)) << Log;
    EXPECT_THAT(Log, HasSubstr("Svn: repository not reachable, showing local changes only\r\n"));
    EXPECT_THAT(Log, HasSubstr("E170013")) << "svn's own reason is shown";
    std::map<std::string, TFileState> states;
    for (const auto& item : list) {
        states[item->Path] = item->State;
    }
    EXPECT_EQ(states["readme.txt"], TFileState::fsChangedLocally);
    EXPECT_EQ(states["new.txt"], TFileState::fsAddedLocally);
    EXPECT_EQ(states["."], TFileState::fsNoChanges);
}

TEST_F(CancelOfflineTest, ACancelledScanEndsWithItsMessage) {
    Vc.SvnExe = HangingSvn("st");
    std::thread canceller = CancelWhenWaiting();
    TFileStatusList list;
    // An EXPECT and not an ASSERT, because an early return here would destroy a thread not yet
    // joined, and that ends the whole program.
    EXPECT_FALSE(Vc.GetStatus(list));
    canceller.join();
    EXPECT_TRUE(list.empty());
    EXPECT_THAT(Log, HasSubstr("Svn: operation cancelled by the user\r\n"));
    // A cancelled command fails as well, and that failure must not be taken for a missing
    // repository.
    EXPECT_THAT(Log, Not(HasSubstr("repository not reachable")));
}

TEST_F(CancelOfflineTest, ACancelledLogEndsWithItsMessageAndAddsNothing) {
    Vc.SvnExe = HangingSvn("log");
    std::thread canceller = CancelWhenWaiting();
    TChangeLogList list;
    EXPECT_FALSE(Vc.GetLog(list));
    canceller.join();
    EXPECT_TRUE(list.empty());
    EXPECT_THAT(Log, HasSubstr("Svn: operation cancelled by the user\r\n"));
}

TEST_F(CancelOfflineTest, ACancelledApplyRunsNoFurtherCommand) {
    Box.Write(Box.Local, "new.txt", "new\n");
    TFileStatus item;
    item.Path = "new.txt";
    item.State = TFileState::fsAddedLocally;
    item.Action = TFileAction::faUpload;
    Vc.SvnExe = HangingSvn("add");
    std::thread canceller = CancelWhenWaiting();
    Vc.BeginChanges();
    Vc.AddChange(item);
    EXPECT_FALSE(Vc.ApplyChanges("must not be committed"));
    canceller.join();
    EXPECT_THAT(Log, HasSubstr("Svn: operation cancelled by the user\r\n"));
    EXPECT_THAT(Log, Not(HasSubstr("Svn operations complete.")));
    // Asked of the repository's URL, not through Vc, whose program is the wrapper. The sandbox
    // starts at revision 1, so a commit would have made this 2.
    EXPECT_EQ(Box.Svn(Box.Other, {"info", "--show-item", "revision", Box.RepoUrl}), "1\n")
        << "nothing was committed";
    EXPECT_TRUE(std::filesystem::exists(Box.Local + "/new.txt")) << "the local file stays";
}

}  // namespace
}  // namespace brimlow
