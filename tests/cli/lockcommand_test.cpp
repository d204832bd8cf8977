// brimlow-cli lock and unlock: bob on svnserve signed in from the command line,
// alice's lock stolen and broken only with --yes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runcli.h"
#include "support/svnsandbox.h"
#include "support/svnservers.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Checks locking between two users of one svnserve repository, each with a working copy of their
// own. Commands under test go through AsBob, while alice's locks are set with svn directly through
// the server helper. RepositoryLock then reads the result from the repository, so a test does not
// rely on what brimlow-cli reports about itself. The usage cases at the end need no server and run
// in a plain sandbox.
class CliLockTest : public testing::Test {
protected:
    void SetUp() override {
        Alice = Server.CheckOut("alice");
        Bob = Server.CheckOut("bob");
    }
    // brimlow-cli in Bob's copy, signed in as bob.
    test::TCliRun AsBob(std::vector<std::string> args) {
        // The sign-in options go right after the command name, so args must hold at least that
        // name: {"lock", Bob, ...} becomes lock --username ... --password-from-stdin Bob ...
        args.insert(args.begin() + 1, {"--username", test::OtherUser, "--password-from-stdin"});
        test::TCliRun run;
        TProcessTextEvent collect = [&run](std::string_view text, bool&, bool&, std::string&) {
            run.Err.append(text);
        };
        // RunProcess is called directly so that the password can be fed to standard input, ended
        // by a line break.
        TProcessResult result = RunProcess({.WorkDir = Server.Temp(),
                                            .Args = args,
                                            .Program = BRIMLOW_CLI_PATH,
                                            .OnPrompt = collect,
                                            .Input = std::string(test::OtherPassword) + "\n"});
        run.Out = std::move(result.Output);
        run.Status = result.ExitStatus;
        return run;
    }
    // Asking at HEAD makes svn query the repository; a plain info would show just the lock token
    // kept in the working copy.
    std::string RepositoryLock() {
        return Server.SignedInSvn(Alice, {"info", "-r", "HEAD", "readme.txt"});
    }

    test::TSvnServeServer Server;
    std::string Alice;
    std::string Bob;
};

TEST_F(CliLockTest, BobLocksWithACommentAndUnlocks) {
    // The comment starts with a dash to prove that it reaches svn as the value of -m and is not
    // parsed as an option.
    test::TCliRun lock = AsBob({"lock", "-m", "-looks like an option", Bob, "readme.txt"});
    ASSERT_EQ(lock.Status, 0) << lock.Err;
    EXPECT_THAT(RepositoryLock(), HasSubstr("Lock Owner: bob"));
    EXPECT_THAT(RepositoryLock(), HasSubstr("-looks like an option"));
    test::TCliRun unlock = AsBob({"unlock", Bob, "readme.txt"});
    ASSERT_EQ(unlock.Status, 0) << unlock.Err;
    EXPECT_THAT(RepositoryLock(), Not(HasSubstr("Lock Owner")));
}

TEST_F(CliLockTest, StealAndBreakNeedYesAndNameTheOwner) {
    Server.SignedInSvn(Alice, {"lock", "-q", "-m", "final mix", "readme.txt"});
    test::TCliRun plain = AsBob({"lock", Bob, "readme.txt"});
    EXPECT_EQ(plain.Status, 1);
    EXPECT_THAT(plain.Err, HasSubstr("readme.txt is locked by alice since"));
    EXPECT_THAT(plain.Err, HasSubstr(": final mix"));

    // Without --yes the steal only names the owner and fails, and alice keeps the lock.
    test::TCliRun asked = AsBob({"lock", "--steal", Bob, "readme.txt"});
    EXPECT_EQ(asked.Status, 1);
    EXPECT_THAT(asked.Err, HasSubstr("locked by alice since"));
    EXPECT_THAT(asked.Err, HasSubstr("needs --yes"));
    EXPECT_THAT(RepositoryLock(), HasSubstr("Lock Owner: alice"));

    test::TCliRun stolen = AsBob({"lock", "--steal", "--yes", "-m", "mine", Bob, "readme.txt"});
    ASSERT_EQ(stolen.Status, 0) << stolen.Err;
    EXPECT_THAT(RepositoryLock(), HasSubstr("Lock Owner: bob"));

    // Bob holds the lock after the steal, so alice needs --force to take it back before the unlock
    // half.
    Server.SignedInSvn(Alice, {"lock", "-q", "--force", "-m", "back", "readme.txt"});
    test::TCliRun refused = AsBob({"unlock", "--break", Bob, "readme.txt"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr(": back"));
    EXPECT_THAT(RepositoryLock(), HasSubstr("Lock Owner: alice"));
    test::TCliRun broken = AsBob({"unlock", "--break", "--yes", Bob, "readme.txt"});
    ASSERT_EQ(broken.Status, 0) << broken.Err;
    EXPECT_THAT(RepositoryLock(), Not(HasSubstr("Lock Owner")));
}

TEST(CliLockUsageTest, OptionsOfOtherCommandsAndMissingPathsAreUsageErrors) {
    test::TSvnSandbox box;
    struct TCase {
        std::vector<std::string> Args;
        const char* Says;
    };
    const TCase cases[] = {
        {{"lock"}, "needs the paths"},
        {{"unlock", "--steal", "readme.txt"}, "--steal belongs to lock"},
        {{"lock", "--break", "readme.txt"}, "--break belongs to unlock"},
        {{"unlock", "-m", "x", "readme.txt"}, "-m belongs to apply, branch, tag and lock"},
        {{"status", "--yes"}, "--yes belongs to"},
    };
    for (const TCase& c : cases) {
        test::TCliRun run = test::RunBrimlowCli(box.Local, c.Args);
        EXPECT_EQ(run.Status, 2) << c.Args[0];
        EXPECT_THAT(run.Err, HasSubstr(c.Says));
    }
}

}  // namespace
}  // namespace brimlow
