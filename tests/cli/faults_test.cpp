// What the user sees when svn fails in every way we know of, and that nothing of
// theirs is lost: a fake svn plays what real svn cannot be made to do on demand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "runcli.h"
#include "support/svnsandbox.h"
#include "support/waituntil.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TSvnSandbox;
using ::testing::HasSubstr;

// What svn 1.14 prints when another process holds the working copy's lock.
const std::string LockedError =
    "printf \"svn: E155004: Run 'svn cleanup' to remove locks (type 'svn help cleanup' for "
    "details)\\nsvn: E155004: Working copy '%s' locked.\\nsvn: E155004: '%s' is already "
    "locked.\\n\" \"$PWD\" \"$PWD\" >&2\nexit 1\n";

// A fake svn: `command` runs in place of svn for the subcommand `subcommand`
// ("" for every one); everything else goes to the real svn.
std::string FakeBody(const std::string& subcommand, const std::string& command) {
    if (subcommand.empty()) {
        return command;
    }
    return "if [ \"$1\" = " + subcommand + " ]; then\n" + command + "fi\nexec svn \"$@\"\n";
}

// A working copy with a local change and a new file, which no fault may touch.
class CliFaultTest : public ::testing::Test {
protected:
    CliFaultTest() {
        Box.Write(Box.Local, "readme.txt", "mine\n");
        Box.Write(Box.Local, "new.txt", "new\n");
    }
    std::string Fake(const std::string& subcommand, const std::string& command) {
        return test::WriteScript(Box.Temp(), "fakesvn" + std::to_string(++Fakes),
                                 FakeBody(subcommand, command));
    }
    // The local change and the new file are as they were, and svn still sees them.
    void ExpectNothingLost() {
        EXPECT_EQ(test::ReadFile(Box.Local + "/readme.txt"), "mine\n");
        EXPECT_EQ(test::ReadFile(Box.Local + "/new.txt"), "new\n");
        test::TCliRun status = RunBrimlowCli(Box.Temp(), {"status", Box.Local});
        EXPECT_EQ(status.Status, 0) << status.Err;
        EXPECT_THAT(status.Out, HasSubstr("Changed localy\treadme.txt\n"));
        EXPECT_THAT(status.Out, HasSubstr("Added localy\tnew.txt\n"));
    }

    TSvnSandbox Box;
    int Fakes = 0;
};

TEST_F(CliFaultTest, AFailingScanSaysWhyAndLosesNothing) {
    struct TCase {
        const char* Fault;
        std::string Program;
        std::vector<std::string> Messages;  // on standard error, in this order
    };
    const std::string missing = Box.Temp() + "/no-svn-here";
    const TCase cases[] = {
        {"program missing",
         missing,
         {"Svn: Error while recieveing the list\r\n",
          "Cannot run \"" + missing + "\": No such file or directory"}},
        {"exit 1 with only an error message",
         Fake("", "echo \"svn: E155007: '$PWD' is not a working copy\" >&2\nexit 1\n"),
         {"svn: E155007: '" + Box.Local + "' is not a working copy",
          "Svn: status list is empty. Probably specified directory is incorrect\r\n"}},
        {"garbage output",
         Fake("st", "printf '\\000\\377\\376 <<<&&& not a document'\nexit 0\n"),
         {"Error while reading list: "}},
        {"truncated document",
         Fake("st", "svn \"$@\" | head -c 300\nexit 1\n"),
         {"Error while reading list: "}},
        {"killed by a signal mid-output",
         Fake("st", "svn \"$@\" | head -c 300\nkill -KILL $$\n"),
         {"Error while reading list: "}},
        {"working copy locked by another process",
         Fake("", LockedError),
         {"svn: E155004: Working copy '" + Box.Local + "' locked.",
          "Svn: status list is empty. Probably specified directory is incorrect\r\n"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fault);
        test::TCliRun run = RunBrimlowCli(Box.Temp(), {"status", "--svn", c.Program, Box.Local});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        std::size_t at = 0;
        for (const std::string& message : c.Messages) {
            at = run.Err.find(message, at);
            EXPECT_NE(at, std::string::npos) << message << "\n" << run.Err;
        }
        ExpectNothingLost();
    }
}

// A document of about 200 MB: 500,000 entries of about 400 bytes, each a new file
// at the root, generated as svn would stream it.
TEST_F(CliFaultTest, A200MegabyteDocumentIsReadWhole) {
    const int entries = 500000;
    std::string awk =
        "awk 'BEGIN {\n"
        "  pad = sprintf(\"%0180d\", 0)\n"
        "  printf \"<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?>\\n<status>\\n"
        "<target path=\\\".\\\">\\n\"\n"
        "  for (i = 0; i < " +
        std::to_string(entries) +
        "; i++)\n"
        "    printf \"<entry path=\\\"f%07d-%s.txt\\\">\\n<wc-status item=\\\"unversioned\\\" "
        "props=\\\"none\\\">\\n<commit revision=\\\"1\\\"><author>someone</author>"
        "<date>2024-01-01T00:00:00.000000Z</date></commit>\\n</wc-status>\\n</entry>\\n\", "
        "i, pad\n"
        "  printf \"</target>\\n</status>\\n\"\n"
        "}'\nexit 0\n";
    test::TCliRun run = RunBrimlowCli(Box.Temp(), {"status", "--svn", Fake("st", awk), Box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err.substr(0, 2000);
    EXPECT_THAT(run.Err, HasSubstr("Items found " + std::to_string(entries) + "\r\n"));
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), entries);
    // Value keeps a failure short: EXPECT_THAT would print all 500,000 lines.
    EXPECT_TRUE(::testing::Value(run.Out, HasSubstr("Added localy\tf0499999-")))
        << run.Out.substr(0, 200);
    ExpectNothingLost();
}

// Holds the working copy's database in another process the way a running svn
// does, until destroyed.
class THeldDatabase {
public:
    explicit THeldDatabase(const std::string& wc) : Ready(wc + "/../held") {
        Pid = ::fork();
        if (Pid == 0) {
            ::setsid();
            std::string script =
                "(echo 'BEGIN EXCLUSIVE;'; echo \"SELECT 'held';\"; sleep 600) "
                "| sqlite3 '" +
                wc + "/.svn/wc.db' > '" + Ready + "'";
            ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~THeldDatabase() {
        ::kill(-Pid, SIGKILL);
        ::waitpid(Pid, nullptr, 0);
    }
    bool WaitUntilHeld() const {
        return test::WaitUntil(
            [this] { return ::testing::Value(test::ReadFile(Ready), HasSubstr("held")); });
    }

private:
    std::string Ready;
    pid_t Pid;
};

TEST_F(CliFaultTest, ARealWorkingCopyHeldByAnotherProcess) {
    {
        THeldDatabase held(Box.Local);
        ASSERT_TRUE(held.WaitUntilHeld());
        test::TCliRun run = RunBrimlowCli(Box.Temp(), {"status", Box.Local});
        EXPECT_EQ(run.Status, 1);
        EXPECT_THAT(run.Err, HasSubstr("svn: E200033: Another process is blocking the working copy "
                                       "database"));
        EXPECT_THAT(run.Err, HasSubstr("Error while reading list: "));
    }
    ExpectNothingLost();
}

// A million nested elements in a log message or a property value.
TEST_F(CliFaultTest, DeeplyNestedOutputIsReadWithoutCrashing) {
    const std::string nested =
        "awk 'BEGIN { for (i = 0; i < 1000000; i++) printf \"<b>\"; printf \"deep\"; "
        "for (i = 0; i < 1000000; i++) printf \"</b>\" }'\n";
    std::string log =
        Fake("log", "printf '<?xml version=\"1.0\"?><log><logentry revision=\"1\"><msg>'\n" +
                        nested + "printf '</msg></logentry></log>'\nexit 0\n");
    test::TCliRun logRun = RunBrimlowCli(Box.Temp(), {"log", "--svn", log, Box.Local});
    EXPECT_EQ(logRun.Status, 0) << logRun.Err.substr(0, 2000);
    EXPECT_TRUE(::testing::Value(logRun.Out, HasSubstr("\ndeep\n"))) << logRun.Out.substr(0, 2000);
    std::string props =
        Fake("proplist",
             "printf '<?xml version=\"1.0\"?><properties><target path=\"readme.txt\">"
             "<property name=\"p\">'\n" +
                 nested + "printf '</property></target></properties>'\nexit 0\n");
    test::TCliRun propsRun =
        RunBrimlowCli(Box.Temp(), {"props", "--svn", props, Box.Local, "readme.txt"});
    EXPECT_EQ(propsRun.Status, 0) << propsRun.Err.substr(0, 2000);
    EXPECT_EQ(propsRun.Out, "p=deep\n");
    ExpectNothingLost();
}

// brimlow-cli's peak memory in kB, from what --times printed.
long PeakMemoryKb(const std::string& err) {
    std::size_t at = err.find("self-hwm-kb=");
    return at == std::string::npos ? -1 : std::stol(err.substr(at + 12));
}

// Output that never ends, cut off here at a few hundred MB so that the test
// ends too: the memory held stays far below it.
// AddressSanitizer adds shadow memory and keeps freed blocks in quarantine: its
// builds get twice the room, still far below what unbounded buffers would take.
#ifdef __SANITIZE_ADDRESS__
constexpr long SanitizerRoom = 2;
#else
constexpr long SanitizerRoom = 1;
#endif

TEST_F(CliFaultTest, OutputThatNeverEndsIsNotHeld) {
    struct TCase {
        const char* Fault;
        std::string Program;
        int Status;
        const char* Message;
        long LimitKb;
    };
    const std::string statusHead = "printf '<?xml version=\"1.0\"?><status><target path=\".\">'\n";
    const std::string locked =
        "<entry path=\".\"><wc-status item=\"normal\" props=\"none\" wc-locked=\"true\"/>"
        "</entry>";
    const TCase cases[] = {
        {"an entry that never closes",
         Fake("st", statusHead + "printf '<entry path=\"x\">'\n"
                                 "yes '<x>never closed</x>' | head -c 400000000\nexit 0\n"),
         1, "longer than", 250 * 1024},
        {"endless error output",
         Fake("st", "yes 'svn: warning: W000000: something odd' | head -c 50000000 >&2\n"), 0,
         "Items found", 40 * 1024},
        {"a cleanup printing without end",
         test::WriteScript(Box.Temp(), "cleanupfake",
                           "[ \"$1\" = cleanup ] && { head -c 100000000 /dev/zero | tr '\\0' x; "
                           "exit 0; }\n" +
                               statusHead + "printf '" + locked + "</target></status>'\nexit 0\n"),
         0, "Svn cleaning up", 40 * 1024},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fault);
        test::TCliRun run =
            RunBrimlowCli(Box.Temp(), {"status", "--times", "--svn", c.Program, Box.Local});
        EXPECT_EQ(run.Status, c.Status) << run.Err.substr(0, 2000);
        EXPECT_TRUE(::testing::Value(run.Err, HasSubstr(c.Message))) << run.Err.substr(0, 2000);
        long peak = PeakMemoryKb(run.Err);
        EXPECT_GT(peak, 0) << run.Err.substr(0, 2000);
        EXPECT_LT(peak, c.LimitKb * SanitizerRoom);
    }
    ExpectNothingLost();
}

TEST_F(CliFaultTest, AFailingCommitInTheBatchIsShownAndKeepsTheChange) {
    struct TCase {
        const char* Fault;
        std::string Commit;
        std::string Message;
        std::string Reason;  // svn's last, most specific line
    };
    const TCase cases[] = {
        {"working copy locked by another process", LockedError,
         "svn: E155004: Working copy '" + Box.Local + "' locked.",
         "svn: E155004: '" + Box.Local + "' is already locked."},
        {"killed by a signal mid-output",
         "echo 'Sending        readme.txt'\necho 'svn: E000004: interrupted' >&2\nkill -KILL $$\n",
         "svn: E000004: interrupted", "svn: E000004: interrupted"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Fault);
        test::TCliRun run = RunBrimlowCli(
            Box.Temp(), {"apply", "--svn", Fake("commit", c.Commit), Box.Local, "readme.txt"});
        EXPECT_EQ(run.Status, 1) << "svn refused the commit\n" << run.Err;
        EXPECT_THAT(run.Err, HasSubstr("  readme.txt: " + c.Reason)) << "the item and svn's line";
        std::size_t commit = run.Err.find("Svn performing: commit\r\n");
        EXPECT_NE(commit, std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find(c.Message, commit), std::string::npos) << run.Err;
        ExpectNothingLost();
    }
}

}  // namespace
}  // namespace brimlow
