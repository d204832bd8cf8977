/*
 * Checks how child processes are started, fed, watched and stopped, mostly with small shell
 * scripts written into a temporary folder. RunProcess returns the output and exit status; a
 * program that cannot be started and a cancelled run come back as exceptions. Handlers see output
 * while the child still runs and can abort it or answer it, and a cancel token can end the run
 * from another thread. The debug sink is shared by the whole process, so a test that sets it must
 * remove it again.
 */
#include "base/processrunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "support/scopedenv.h"
#include "support/svnsandbox.h"
#include "support/waituntil.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteScript;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class ProcessRunnerTest : public ::testing::Test {
protected:
    // The script gets the same name each time, so a test that needs two scripts runs the first
    // before it writes the second.
    std::string Script(const std::string& body) { return WriteScript(Dir.Path(), "fake", body); }
    std::string Run(const std::string& program, std::vector<std::string> args = {},
                    int* status = nullptr) {
        // The exit status is handed out only when asked for; most tests care about the output
        // alone.
        TProcessResult result =
            RunProcess({.WorkDir = Dir.Path(), .Args = std::move(args), .Program = program});
        if (status != nullptr) {
            *status = result.ExitStatus;
        }
        return result.Output;
    }
    TTempDir Dir;
};

// The brackets make the limits of each argument visible: blanks, quotes and a line break stay
// inside one argument, and the empty one still arrives as [].
TEST_F(ProcessRunnerTest, EachArgumentArrivesWholeInTheWorkingFolder) {
    std::string fake = Script("pwd; for a in \"$@\"; do printf '[%s]' \"$a\"; done\n");
    std::string output = Run(fake, {"add", "a b.txt", "say \"hi\"\nthere", "", "-x"});
    EXPECT_EQ(output, Dir.Path() + "\n[add][a b.txt][say \"hi\"\nthere][][-x]");
}

TEST_F(ProcessRunnerTest, OutputIsReturnedWholeAndExitStatusReported) {
    // 3 MB with every byte value: more than a pipe holds, so it arrives in many pieces.
    std::string fake = Script(
        "i=0; while [ $i -lt 12 ]; do head -c 262144 /dev/zero | tr '\\0' 'x'; i=$((i+1)); "
        "done; printf 'end\\000\\377'; exit 3\n");
    int status = -1;
    std::string output = Run(fake, {}, &status);
    // 12 pieces of 262144 bytes are 3145728, and the ending adds 5: the three letters of "end", a
    // zero byte and the byte 0377. The zero byte must not cut the output short.
    EXPECT_EQ(output.size(), 12u * 262144u + 5u);
    EXPECT_EQ(output.substr(output.size() - 5), std::string("end\0\377", 5));
    EXPECT_EQ(status, 3);

    EXPECT_EQ(Run(Script("exit 0\n"), {}, &status), "");
    EXPECT_EQ(Run(Script("kill -9 $$\n"), {}, &status), "");
    // A child ended by a signal reports 128 plus the signal number, as shells do: 137 for SIGKILL.
    EXPECT_EQ(status, 128 + SIGKILL);
}

TEST_F(ProcessRunnerTest, MissingProgramOrFolderRaisesAClearError) {
    EXPECT_THAT([this] { Run(Dir.Path() + "/no-such-svn"); },
                ThrowsMessage<EProcessError>(HasSubstr("no-such-svn")));
    // The program "sh" can be found, so the missing working folder is what raises the error here.
    EXPECT_THROW(RunProcess(Dir.Path() + "/gone", {}, nullptr, nullptr, "sh"), EProcessError);
}

TEST_F(ProcessRunnerTest, ChildRunsInItsOwnSessionWithUtf8Characters) {
    // Field 6 of /proc/<pid>/stat is the session id. The fields are cut at blanks, which works as
    // long as the command name has none.
    std::string fake =
        Script("echo \"$$ $(cut -d' ' -f6 /proc/$$/stat)\"; echo \"LC_ALL=$LC_ALL\"\n");
    std::string output;
    {
        // The parent's locale is set to one without UTF-8, so that the value the child prints must
        // come from the runner.
        test::TScopedEnv locale("LC_ALL", "C");
        output = Run(fake);
    }

    std::string pid = output.substr(0, output.find(' '));
    // For "123 123" and a line break at position 7 the length is 7 - 3 - 1 = 3, which leaves just
    // the second number.
    std::string session = output.substr(output.find(' ') + 1, output.find('\n') - pid.size() - 1);
    EXPECT_EQ(pid, session) << "the child must lead its own session: " << output;
    EXPECT_THAT(output, HasSubstr("LC_ALL=C.UTF-8\n"));
}

// "xx_YY.UTF-8" names UTF-8 but is installed nowhere; C.UTF-8 is always there.
TEST(ProcessRunnerLocaleTest, Utf8IsTakenFromTheFirstSetVariableWhenItIsInstalled) {
    struct Case {
        const char* All;
        const char* Ctype;
        const char* Lang;
        bool Utf8;
    };
    const Case cases[] = {
        {"", "", "", false},
        {"C", "", "C.UTF-8", false},
        {"", "", "C.utf8", true},
        {"", "POSIX", "C.UTF-8", false},
        {"C.UTF-8", "", "", true},
        {"", "C.UTF-8", "C", true},
        {"", "en_GB.ISO-8859-1", "", false},
        {"", "", "xx_YY.UTF-8", false},
        {"xx_YY.utf8", "", "C.UTF-8", false},
    };
    for (const Case& c : cases) {
        // The first variable that is not empty decides alone: "C" in the first place hides
        // "C.UTF-8" in the last. Both spellings, "UTF-8" and "utf8", count, but only for a locale
        // the system can load.
        EXPECT_EQ(LocaleIsUtf8(c.All, c.Ctype, c.Lang), c.Utf8)
            << c.All << "|" << c.Ctype << "|" << c.Lang;
    }
}

TEST_F(ProcessRunnerTest, ALocaleThatIsNotInstalledGivesTheChildCUtf8) {
    std::string fake = Script("echo \"LC_ALL=$LC_ALL LANG=$LANG\"\n");
    test::TScopedEnv all("LC_ALL", "");
    test::TScopedEnv ctype("LC_CTYPE", "");
    test::TScopedEnv lang("LANG", "xx_YY.UTF-8");
    EXPECT_EQ(Run(fake), "LC_ALL=C.UTF-8 LANG=xx_YY.UTF-8\n");
    // With a locale that works, the child sees LC_ALL as empty as the parent has it.
    lang.Set("C.UTF-8");
    EXPECT_EQ(Run(fake), "LC_ALL= LANG=C.UTF-8\n") << "a usable locale is left alone";
}

TEST_F(ProcessRunnerTest, EndsWhenTheChildEndsEvenIfAnotherProcessHoldsItsPipes) {
    // The background sleep inherits the script's output pipe and keeps it open after the script
    // has ended. A runner waiting for the end of the pipe would hang here for ten minutes; it has
    // to go by the end of the child. The process id is saved so that the test can kill the sleep.
    std::string fake = Script("sleep 600 & echo $! > \"$1\"; echo done\n");
    std::string pidFile = Dir.Path() + "/held.pid";
    EXPECT_EQ(Run(fake, {pidFile}), "done\n");
    ::kill(std::stoi(ReadFile(pidFile)), SIGKILL);
}

TEST_F(ProcessRunnerTest, AbortStopsTheChild) {
    // With exec the sleep takes the place of the shell, so the signal hits the process that is
    // being waited for.
    std::string fake = Script("echo started; exec sleep 600\n");
    TProcessTextEvent stop = [](std::string_view, bool& abort, bool&, std::string&) {
        abort = true;
    };
    TProcessResult result = RunProcess({.WorkDir = Dir.Path(), .Program = fake, .OnOutput = stop});
    EXPECT_EQ(result.Output, "started\n");
    // The child is ended with SIGTERM, which gives 128 + 15 = 143, and the abort is a normal
    // result rather than an exception.
    EXPECT_EQ(result.ExitStatus, 128 + SIGTERM);
}

TEST_F(ProcessRunnerTest, ReplyToAChildThatAlreadyLeftDoesNotKillUs) {
    // The script closes its standard input before it prompts, so the reply goes to a pipe nobody
    // reads. Writing there raises SIGPIPE, which by default would end the test program itself.
    std::string fake = Script("exec 0<&-; printf 'Password for x: ' >&2; exit 0\n");
    TProcessTextEvent answer = [](std::string_view, bool&, bool& answered, std::string& reply) {
        answered = true;
        reply = "secret\n";
    };
    // The prompt went to standard error, which is not part of the returned output.
    EXPECT_EQ(RunProcess(Dir.Path(), {}, nullptr, answer, fake), "");
}

// Given input is all the child reads: its standard input is closed after it,
// so a child reading to the end (cat) ends.
TEST_F(ProcessRunnerTest, InputIsAllOfStandardInput) {
    // The empty input matters as well: cat must see the end at once instead of waiting for text.
    for (std::string_view input : {"one\ntwo", ""}) {
        TProcessResult result =
            RunProcess({.WorkDir = Dir.Path(), .Program = "cat", .Input = input});
        EXPECT_EQ(result.Output, input);
        EXPECT_EQ(result.ExitStatus, 0);
    }
}

TEST_F(ProcessRunnerTest, DebugSinkReceivesEveryOutputWhole) {
    std::vector<std::string> seen;
    SetProcessDebugSink([&seen](const std::string& output) { seen.push_back(output); });
    Run(Script("echo one\n"));
    // Removing the sink ends the reports, so the second run must not show up in seen. It also has
    // to happen before seen goes out of scope, because the sink holds a reference to it.
    SetProcessDebugSink(nullptr);
    Run(Script("echo two\n"));
    EXPECT_EQ(seen, std::vector<std::string>{"one\n"});
}

TEST_F(ProcessRunnerTest, UnkeptOutputReachesTheHandlerWholeAndInOrder) {
    // Small pieces with pauses, as svn prints a document, then more than a pipe holds.
    std::string fake = Script(
        "i=0; while [ $i -lt 40 ]; do printf 'line %d\\n' $i; sleep 0.003; i=$((i+1)); done\n"
        "head -c 3000000 /dev/zero | tr '\\0' 'x'\n");
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        expected += "line " + std::to_string(i) + "\n";
    }
    // 3000000 bytes after the 40 short lines, so both slow trickles and a full pipe pass through
    // the same handler.
    expected += std::string(3000000, 'x');
    std::string seen;
    TProcessTextEvent collect = [&seen](std::string_view text, bool&, bool&, std::string&) {
        seen.append(text);
    };
    // With KeepOutput off the result stays empty and the handler is the only one to get the text;
    // how the text is split into calls is left open, so the test compares the pieces joined
    // together.
    EXPECT_EQ(
        RunProcess(
            {.WorkDir = Dir.Path(), .Program = fake, .OnOutput = collect, .KeepOutput = false})
            .Output,
        "");
    EXPECT_EQ(seen, expected);

    std::vector<std::string> sunk;
    SetProcessDebugSink([&sunk](const std::string& output) { sunk.push_back(output); });
    seen.clear();
    // The pause makes it likely that the two words arrive separately, yet the sink must get them
    // as one entry.
    std::string twoPieces = Script("printf one; sleep 0.05; printf two\n");
    EXPECT_EQ(
        RunProcess(
            {.WorkDir = Dir.Path(), .Program = twoPieces, .OnOutput = collect, .KeepOutput = false})
            .Output,
        "");
    SetProcessDebugSink(nullptr);
    EXPECT_EQ(seen, "onetwo");
    // The sink gets the whole output once, even though the result does not keep it.
    EXPECT_EQ(sunk, std::vector<std::string>{"onetwo"});
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

// Whether process `pid` is gone (or only a zombie waiting for its parent).
bool ProcessGone(int pid) {
    // An empty text is taken to mean that the process no longer has an entry in /proc. In the stat
    // line the state letter follows the command name in parentheses, so ") Z " marks a zombie.
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    return stat.empty() || stat.find(") Z ") != std::string::npos;
}

TEST_F(ProcessRunnerTest, CancelStopsTheChildAndWhatItStartedFromAnotherThread) {
    std::string pidFile = Dir.Path() + "/grandchild.pid";
    // The script saves the id of its background sleep before it prints "started", so the file is
    // complete once output has been seen. The wait keeps the script alive until the cancel comes.
    std::string fake = Script("sleep 600 & echo $! > \"$1\"; echo started; wait\n");
    TCancelToken token;
    // Set by the output handler and read by the cancelling thread, hence atomic.
    std::atomic<bool> started{false};
    TProcessTextEvent onOutput = [&started](std::string_view, bool&, bool&, std::string&) {
        started = true;
    };
    std::thread canceller([&] {
        // Cancelling before the script has printed could stop it before the sleep exists, and the
        // test would have nothing to check.
        test::WaitUntil([&] { return started.load(); });
        token.Cancel();
    });
    EXPECT_THROW(RunProcess({.WorkDir = Dir.Path(),
                             .Args = {pidFile},
                             .Program = fake,
                             .OnOutput = onOutput,
                             .Cancel = &token}),
                 EProcessCancelled);
    // The thread uses the token and the flag by reference, so it must end before they go out of
    // scope.
    canceller.join();
    int grandchild = std::stoi(ReadFile(pidFile));
    // The sleep is a child of the script, not of the test, and may vanish a moment after
    // RunProcess has thrown; therefore it is polled.
    EXPECT_TRUE(test::WaitUntil([&] { return ProcessGone(grandchild); }))
        << "the child's own children are stopped too";
}

// A child deaf to SIGTERM (it ignores it, and so does what it starts) is killed
// after the grace period, so a cancel always ends.
TEST_F(ProcessRunnerTest, CancelKillsAChildThatIgnoresSigterm) {
    std::string pidFile = Dir.Path() + "/child.pid";
    std::string fake = Script(
        "trap '' TERM\necho $$ > \"$1\"\necho started\n"
        "while :; do sleep 1; done\n");
    TCancelToken token;
    // Here the cancel comes from inside the handler, in the middle of the run it stops. The trap
    // is already set by then, because the script prints only after it.
    TProcessTextEvent onOutput = [&token](std::string_view, bool&, bool&, std::string&) {
        token.Cancel();
    };
    EXPECT_THROW(RunProcess({.WorkDir = Dir.Path(),
                             .Args = {pidFile},
                             .Program = fake,
                             .OnOutput = onOutput,
                             .Cancel = &token}),
                 EProcessCancelled);
    // No polling this time: by the time the exception arrives the child itself must already be
    // dead.
    EXPECT_TRUE(ProcessGone(std::stoi(ReadFile(pidFile))));
}

TEST_F(ProcessRunnerTest, ACancelledTokenStartsNothing) {
    std::string marker = Dir.Path() + "/ran";
    TCancelToken token;
    // The token stays cancelled, so a run given it later is refused as well.
    token.Cancel();
    EXPECT_THROW(RunProcess({.WorkDir = Dir.Path(),
                             .Program = Script("touch '" + marker + "'\n"),
                             .Cancel = &token}),
                 EProcessCancelled);
    // The exception alone would not prove that nothing ran; the missing marker file does.
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace brimlow
