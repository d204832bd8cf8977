#include "svn/workingcopylock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/svnsandbox.h"
#include "support/waituntil.h"

namespace brimlow {
namespace {

TEST(WorkingCopyCheckTest, ErrorCodesThatAskForACleanup) {
    const struct {
        const char* ErrorOutput;
        bool Cleanup;
        bool Busy;
    } cases[] = {
        {"", false, false},
        {"svn: E155004: Working copy '/wc' locked.\n", true, false},
        {"svn: E155037: Previous operation has not finished; run 'cleanup'\n", true, false},
        {"svn: E155009: Failed to run the WC DB work queue\n", true, false},
        {"svn: E200033: Another process is blocking the working copy database\n", false, true},
        {"svn: E155007: '/x' is not a working copy\n", false, false},
        {"svn: E155010: Pristine text not present\n", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaysCleanupNeeded(c.ErrorOutput), c.Cleanup) << c.ErrorOutput;
        EXPECT_EQ(SaysCopyBusy(c.ErrorOutput), c.Busy) << c.ErrorOutput;
    }
}

// A copy is in use while another process has its database open, also when
// asked about a folder below the copy's root.
TEST(WorkingCopyCheckTest, InUseWhileAnotherProcessHoldsTheDatabase) {
    test::TTempDir dir;
    std::filesystem::create_directories(dir.Path() + "/wc/.svn");
    std::filesystem::create_directories(dir.Path() + "/wc/sub");
    test::WriteFile(dir.Path() + "/wc/.svn/wc.db", "");
    EXPECT_FALSE(WorkingCopyInUse(dir.Path() + "/wc"));
    EXPECT_FALSE(WorkingCopyInUse(dir.Path()));  // no copy at all

    std::string ready = dir.Path() + "/ready";
    pid_t holder = ::fork();
    if (holder == 0) {
        // touch runs without the descriptor: it could otherwise outlive a holder
        // killed before its exec and keep the database open for a moment.
        std::string script =
            "exec 3<'" + dir.Path() + "/wc/.svn/wc.db'; touch '" + ready + "' 3<&-; exec sleep 30";
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(ready); }));
    EXPECT_TRUE(WorkingCopyInUse(dir.Path() + "/wc"));
    EXPECT_TRUE(WorkingCopyInUse(dir.Path() + "/wc/sub"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(WorkingCopyInUse(dir.Path() + "/wc"));
}

}  // namespace
}  // namespace brimlow
