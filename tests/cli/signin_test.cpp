// brimlow-cli against repositories that want a sign-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "runcli.h"
#include "support/svnsandbox.h"
#include "support/svnservers.h"

namespace brimlow {
namespace {

using test::ServerPassword;
using test::ServerUser;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs brimlow-cli with `input` as its standard input.
test::TCliRun RunWithInput(const std::string& dir, const std::vector<std::string>& args,
                           const std::string& input) {
    test::TCliRun run;
    // Leaves the flags and the reply alone: the password travels through Input, not as an answer
    // to a prompt.
    TProcessTextEvent collect = [&run](std::string_view text, bool&, bool&, std::string&) {
        run.Err.append(text);
    };
    TProcessResult result = RunProcess({.WorkDir = dir,
                                        .Args = args,
                                        .Program = BRIMLOW_CLI_PATH,
                                        .OnPrompt = collect,
                                        .Input = input});
    run.Out = std::move(result.Output);
    run.Status = result.ExitStatus;
    return run;
}

// Inserts the options right after the command word, so {"log", "--json"} becomes log --username,
// the user, --password-from-stdin, --json. `args` must hold at least the command, as the insert
// position is one past its first element.
std::vector<std::string> SignedIn(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--username", ServerUser, "--password-from-stdin"});
    return args;
}

// Serves both as standard input and as the reply typed at the terminal, where the line break acts
// as Enter.
const std::string PasswordLine = std::string(ServerPassword) + "\n";

TEST(CliSignInTest, CommandsRunWithTheGivenCredentials) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    test::TCliRun status = RunWithInput(wc, SignedIn({"status"}), PasswordLine);
    EXPECT_EQ(status.Status, 0) << status.Err;
    EXPECT_THAT(status.Out, HasSubstr("readme.txt"));
    // Exit status 0 and a file name are not taken as proof that the server answered, so the
    // message about an unreachable server must be absent too.
    EXPECT_THAT(status.Err, Not(HasSubstr("not reachable")));
    test::TCliRun log = RunWithInput(wc, SignedIn({"log", "--json"}), PasswordLine);
    EXPECT_EQ(log.Status, 0) << log.Err;
    EXPECT_THAT(log.Out, HasSubstr("first"));
    // Set in the working copy without a commit, which is enough for props to have a value to show.
    test::RunSvnOk(wc, {"propset", "-q", "color", "blue", "readme.txt"});
    test::TCliRun props = RunWithInput(wc, SignedIn({"props", ".", "readme.txt"}), PasswordLine);
    EXPECT_EQ(props.Status, 0) << props.Err;
    EXPECT_THAT(props.Out, HasSubstr("blue"));

    test::WriteFile(wc + "/readme.txt", "mine\n");
    test::TCliRun apply =
        RunWithInput(wc, SignedIn({"apply", "--action", "upload", "-m", "cli", ".", "readme.txt"}),
                     PasswordLine);
    EXPECT_EQ(apply.Status, 0) << apply.Err;
    // A fresh checkout takes its content from the server, so it shows that the upload really
    // arrived there.
    std::string other = server.CheckOut("other");
    EXPECT_EQ(test::ReadFile(other + "/readme.txt"), "mine\n");
    // Neither output stream of the four runs may repeat the password.
    for (const auto* run : {&status, &log, &props, &apply}) {
        EXPECT_THAT(run->Out + run->Err, Not(HasSubstr(ServerPassword)));
    }
}

TEST(CliSignInTest, WithoutCredentialsSignInIsNeeded) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    test::TCliRun status = RunWithInput(wc, {"status"}, "");
    EXPECT_EQ(status.Status, 1);
    // The message has to name the server and must not blame the connection, since the server is
    // running and only the credentials are absent.
    EXPECT_THAT(status.Err, HasSubstr("sign-in needed for " + server.Server));
    EXPECT_THAT(status.Err, Not(HasSubstr("not reachable")));
    // A wrong password gets a different message from a missing one: refused, not needed.
    test::TCliRun wrong = RunWithInput(wc, SignedIn({"log"}), "wrong\n");
    EXPECT_EQ(wrong.Status, 1);
    EXPECT_THAT(wrong.Err, HasSubstr("sign-in refused"));
}

// Cancels a run that has not ended within `limit`: a test that waits for a
// terminal fails with what it saw instead of blocking the whole test run.
class TRunDeadline {
public:
    // wait_for returns the value of the predicate, so false means that `limit` passed with
    // Finished still unset, and then the token is cancelled. The predicate also sends the thread
    // back to waiting after a spurious wake-up.
    explicit TRunDeadline(std::chrono::seconds limit)
        : Watch([this, limit] {
              std::unique_lock lock(Guard);
              if (!Ended.wait_for(lock, limit, [this] { return Finished; })) {
                  Token.Cancel();
              }
          }) {}
    // Ends the watch at once instead of letting it sleep out the limit. The join is required, as
    // destroying a std::thread that is still joinable terminates the program.
    ~TRunDeadline() {
        {
            // Setting the flag under the lock keeps the watcher from missing it between testing
            // the predicate and going to sleep.
            std::lock_guard lock(Guard);
            Finished = true;
        }
        Ended.notify_all();
        Watch.join();
    }
    // The thread works through `this`, so the object must stay where it was built.
    TRunDeadline(const TRunDeadline&) = delete;
    TRunDeadline& operator=(const TRunDeadline&) = delete;

    TCancelToken Token;

private:
    std::mutex Guard;
    std::condition_variable Ended;
    bool Finished = false;
    std::thread Watch;  // last: starts once the rest is there
};

TEST(CliSignInTest, AsksOnTheTerminalWithoutEcho) {
    if (::access("/usr/bin/script", X_OK) != 0) {
        GTEST_SKIP() << "script (bsdutils) gives the command a terminal";
    }
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    // script runs brimlow-cli on a terminal of its own and copies what the
    // terminal shows to standard error, where the password is typed after the prompt.
    std::string command = std::string(BRIMLOW_CLI_PATH) + " log --username " + ServerUser;
    std::string shown;
    // The prompt stays in `shown` once it has arrived, so without this flag the password would be
    // sent again with every later piece of text.
    bool typed = false;
    TProcessTextEvent terminal = [&](std::string_view text, bool&, bool& answered,
                                     std::string& reply) {
        // The prompt may come in several pieces, so the search runs over everything shown so far.
        shown.append(text);
        if (!typed && ::testing::Value(
                          shown, HasSubstr("Password for " + std::string(ServerUser) + " at "))) {
            typed = answered = true;
            reply = PasswordLine;
        }
    };
    // Far inside ctest's own limit, and far beyond the second or two the run takes.
    TRunDeadline deadline(std::chrono::seconds(90));
    int status = -1;
    try {
        // The shell sees `command` as $0, and the quotes keep it one argument for script's -c.
        // exec puts script in the shell's place, -e passes on the exit status of the command, -q
        // drops script's own messages, and /dev/null takes the recording. 1>&2 sends the
        // terminal's text to where OnPrompt gets it.
        status = RunProcess({.WorkDir = wc,
                             .Args = {"-c", "exec script -qec \"$0\" /dev/null 1>&2", command},
                             .Program = "sh",
                             .OnPrompt = terminal,
                             .Cancel = &deadline.Token})
                     .ExitStatus;
    } catch (const EProcessCancelled&) {
        FAIL() << "no end within the deadline; the terminal showed:\n" << shown;
    }
    EXPECT_EQ(status, 0) << shown;
    EXPECT_TRUE(typed) << shown;
    EXPECT_THAT(shown, HasSubstr("first"));
    // With echo left on, the terminal would have copied the typed password into `shown`.
    EXPECT_THAT(shown, Not(HasSubstr(ServerPassword)));
}

TEST(CliSignInTest, PasswordFromStdinNeedsAUserName) {
    // No server or working copy is set up: the combination of options is refused as a usage error.
    test::TCliRun run = RunWithInput(".", {"status", "--password-from-stdin"}, PasswordLine);
    EXPECT_EQ(run.Status, 2);
    EXPECT_THAT(run.Err, HasSubstr("--password-from-stdin needs --username"));
}

TEST(CliSignInTest, AcceptedCertificateFailuresArePassedOn) {
    if (!test::TApacheServer::Available()) {
        GTEST_SKIP() << "Apache with mod_dav_svn is not installed (scripts/deps.sh)";
    }
    test::TApacheServer server;
    std::string wc = server.CheckOut("wc");
    // This run shows that the certificate fails by default, so the success of the next one comes
    // from the added option.
    test::TCliRun untrusted = RunWithInput(wc, SignedIn({"log"}), PasswordLine);
    EXPECT_EQ(untrusted.Status, 1);
    EXPECT_THAT(untrusted.Err, HasSubstr("is not trusted"));
    test::TCliRun trusted = RunWithInput(
        wc, SignedIn({"log", "--trust-server-cert-failures=unknown-ca,cn-mismatch"}), PasswordLine);
    EXPECT_EQ(trusted.Status, 0) << trusted.Err;
    EXPECT_THAT(trusted.Out, HasSubstr("first"));
}

}  // namespace
}  // namespace brimlow
