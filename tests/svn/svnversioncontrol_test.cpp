// The back end's command runner (console echo, line counting, prompt answers) and
// how it tells svn's errors and warnings from the rest of its output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/svnsandbox.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

// Records everything a back end reports.
struct TRecorder {
    // The lambdas set in the constructor capture this object's address, so a recorder must stay
    // where it was built: a copy's callbacks would still write into the original.
    TPlainCallback Callback;
    std::string Log;
    std::string Console;
    std::vector<float> Progress;
    TRecorder() {
        // One callback serves both outputs, and the flag picks the string. Pieces are appended
        // without a separator, so the tests can compare line breaks exactly.
        Callback.OnLog = [this](TPlainCallback*, std::string_view text, bool toConsole) {
            (toConsole ? Console : Log) += text;
        };
        Callback.OnProgress = [this](TPlainCallback*, const std::string& text, float fraction) {
            // Progress is expected without a text; a report that carries one fails whichever test
            // caused it.
            EXPECT_EQ(text, "");
            Progress.push_back(fraction);
        };
    }
};

// Runs the real command runner against a shell script in place of svn, and can also hand it pieces
// of output directly. Reports are collected in Rec.
class ProcessRunnerSvnTest : public ::testing::Test {
protected:
    ProcessRunnerSvnTest() {
        Vc.Callback = &Rec.Callback;
        Vc.SetProjectPath(Dir.Path());
    }
    // Each call writes the script anew and points SvnExe at it, so one test can run several
    // different scripts. The output is returned whether or not it is shown on the console.
    std::string Run(const std::string& script, const TSvnArgs& args, bool showOutput = true) {
        Vc.SvnExe = test::WriteScript(Dir.Path(), "fakesvn", script);
        std::string output;
        Vc.RunSvn(args, showOutput, output);
        return output;
    }
    // Feeds pieces of error output to the prompt handler; returns the replies.
    std::vector<std::string> Answers(const std::vector<std::string>& pieces) {
        std::vector<std::string> replies;
        for (const std::string& piece : pieces) {
            // Both flags start afresh for each piece, while Vc lives on and can remember text from
            // the piece before. That is what allows a prompt to be recognised in two halves.
            bool abort = false, answered = false;
            std::string reply;
            Vc.AnswerPrompt(piece, abort, answered, reply);
            // A "-" stands for a piece that got no answer, which keeps the replies aligned with
            // the pieces.
            replies.push_back(answered ? reply : "-");
        }
        return replies;
    }
    // Members are destroyed in reverse order, so Vc goes first, while the callback it points to
    // and the project folder still exist.
    test::TTempDir Dir;
    TRecorder Rec;
    TSVNVersionControl Vc;
};

TEST_F(ProcessRunnerSvnTest, ConstructionDefaults) {
    // A fresh object is needed, because the fixture has already given its own Vc a callback and a
    // project path.
    TSVNVersionControl vc;
    EXPECT_EQ(vc.Callback, nullptr);
    EXPECT_EQ(vc.ProjectPath, "");
    EXPECT_EQ(vc.SvnExe, "svn");
    EXPECT_EQ(vc.CredentialReply, "60718");
    EXPECT_FALSE(vc.AcceptUnverifiedCertificates);
    EXPECT_FALSE(vc.CountLines);
    EXPECT_EQ(vc.ChangeList, nullptr);
}

TEST_F(ProcessRunnerSvnTest, EchoesTheCommandAndShowsOutputOnlyWhenAsked) {
    TSvnArgs args("commit -m");
    args.OptionValue("fix it").Path("a b.txt");
    EXPECT_EQ(Run("echo out\n", args, true), "out\n");
    // The echo is the project path, then "svn" and the arguments, with those containing blanks in
    // quotes. It says "svn" although SvnExe is the script's path.
    EXPECT_EQ(Rec.Console, Dir.Path() + " svn commit -m \"fix it\" \"a b.txt\"\n\rout\n");
    Rec.Console.clear();
    EXPECT_EQ(Run("echo out\n", TSvnArgs("cleanup"), false), "out\n");
    // With showOutput off the command is still echoed; just its output is kept from the console.
    EXPECT_EQ(Rec.Console, Dir.Path() + " svn cleanup\n\r");
    EXPECT_TRUE(Rec.Progress.empty());
    EXPECT_EQ(Rec.Log, "");
}

TEST_F(ProcessRunnerSvnTest, WithoutCallbackNothingIsReported) {
    // Both the command run and the direct LogLine call have to cope with a null callback, and the
    // output must still come back.
    Vc.Callback = nullptr;
    EXPECT_EQ(Run("echo quiet\n", TSvnArgs("st")), "quiet\n");
    Vc.LogLine("nobody hears this");
}

TEST_F(ProcessRunnerSvnTest, CountsLineBreaksForProgress) {
    struct Case {
        std::string Piece;
        int Lines;
    };
    // A CR and LF next to each other, in either order, are one break, while two equal characters
    // are two: "a\r\nb\n" gives 2, "\n\r" gives 1 and "\n\n" gives 2.
    const Case cases[] = {
        {"a\r\nb\n", 2}, {"a\r\rb", 2}, {"\n\r", 1}, {"\n\n", 2}, {"no break", 0}, {"\r", 1},
    };
    for (const Case& c : cases) {
        Rec.Progress.clear();
        Vc.CountLines = true;
        Vc.TotalWeight = 4;
        Vc.LineCount = 0;
        bool abort = false, answered = false;
        std::string reply;
        // Called directly because a running process could deliver its output in pieces of other
        // sizes.
        Vc.OutputReceived(c.Piece, abort, answered, reply);
        EXPECT_EQ(Vc.LineCount, c.Lines) << testing::PrintToString(c.Piece);
        if (c.Lines > 0) {
            // One report per piece, not per line: two breaks at a weight of 4 give the single
            // value 0.5.
            EXPECT_EQ(Rec.Progress, std::vector<float>{c.Lines / 4.0f});
        } else {
            EXPECT_TRUE(Rec.Progress.empty());
        }
    }
}

TEST_F(ProcessRunnerSvnTest, NoCountingWhenOffOrWithoutWeight) {
    Vc.TotalWeight = 4;
    Run("printf 'a\\nb\\n'\n", TSvnArgs("update"));
    EXPECT_EQ(Vc.LineCount, 0);
    Vc.CountLines = true;
    // The weight is the divisor of the progress fraction, so with 0 nothing may be counted or
    // reported even though counting is on.
    Vc.TotalWeight = 0;
    Run("printf 'a\\nb\\n'\n", TSvnArgs("update"));
    EXPECT_EQ(Vc.LineCount, 0);
    EXPECT_TRUE(Rec.Progress.empty());
    EXPECT_THAT(Rec.Console, HasSubstr("a\nb\n"));
}

TEST_F(ProcessRunnerSvnTest, ProgressIsNotClamped) {
    Vc.CountLines = true;
    Vc.TotalWeight = 2;
    // Four lines against a weight of 2 end at 2.0. Only the last report is checked, as the output
    // may arrive in one or several pieces.
    Run("printf '1\\n2\\n3\\n4\\n'\n", TSvnArgs("update"));
    ASSERT_FALSE(Rec.Progress.empty());
    EXPECT_FLOAT_EQ(Rec.Progress.back(), 2.0f);
}

TEST_F(ProcessRunnerSvnTest, PromptsAreRecognisedAcrossPieces) {
    // Neither half is a prompt by itself; the reply comes with the piece that completes it.
    EXPECT_EQ(Answers({"User", "name: "}), (std::vector<std::string>{"-", "60718\n\r"}));
    // An answered prompt must not block the next one: the same question asked again gets its own
    // reply.
    EXPECT_EQ(Answers({"Authentication realm: x\nPassword for 'me': ", "Password for 'me': "}),
              (std::vector<std::string>{"60718\n\r", "60718\n\r"}));
    EXPECT_EQ(Answers({"password for", "Enter passphrase:"}), (std::vector<std::string>{"-", "-"}));
    const std::string certificate = "(R)eject, accept (t)emporarily or accept (p)ermanently? ";
    // A certificate that cannot be verified is rejected by default. With
    // AcceptUnverifiedCertificates set, the reply below is "t", which accepts it for this time
    // only.
    EXPECT_EQ(Answers({"Error validating server certificate\n", certificate}),
              (std::vector<std::string>{"-", "R\n\r"}));
    Vc.AcceptUnverifiedCertificates = true;
    Vc.CredentialReply = "other";
    EXPECT_EQ(Answers({certificate, "Username:"}),
              (std::vector<std::string>{"t\n\r", "other\n\r"}));
}

TEST_F(ProcessRunnerSvnTest, AnswersAPromptSplitAcrossTwoReadsOnce) {
    // The prompt arrives in two writes with a pause between them; each reply goes
    // to standard input (its trailing CR starts the next line read).
    std::string script =
        "printf 'User' >&2; sleep 0.3; printf 'name: ' >&2\n"
        "read -r answer; echo \"got:$answer\"\n"
        "printf 'Password for x: ' >&2; read -r a; echo \"pw:$a\" | tr -d '\\r'\n"
        "printf 'Password for x: ' >&2; read -r b; echo \"pw:$b\" | tr -d '\\r'\n";
    // The prompts do not show up in the result because the script writes them to standard error,
    // and only its standard output is expected here.
    std::string output = Run(script, TSvnArgs("st"));
    // The reply ends in LF CR, so each answer is one line and a lone CR line.
    EXPECT_EQ(output, "got:60718\npw:60718\npw:60718\n");
}

TEST(SvnDiagnosticsTest, ErrorsAndWarningsAreToldApart) {
    struct TCase {
        const char* Text;
        bool Error;       // IsSvnError of the whole error output
        bool Diagnostic;  // IsSvnDiagnosticLine of the text as one line
    };
    // A warning is a diagnostic but no error, yet one error line after a warning makes the whole
    // output an error. The message starting with a capital "Svn:" is neither, so the prefix has to
    // match in case.
    const TCase cases[] = {
        {"svn: E155007: '/tmp/x' is not a working copy\n", true, true},
        {"svn: warning: W155007: '/tmp/x' is not a working copy", false, true},
        {"svn: warning: W200005: x\nsvn: E200009: Could not add all targets\n", true, true},
        {"svn: E165001: Commit blocked by pre-commit hook (exit code 1)", true, true},
        {"Adding         new.txt", false, false},
        {"Svn: status list is empty. Probably specified directory is incorrect", false, false},
        {"", false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsSvnError(c.Text), c.Error) << c.Text;
        EXPECT_EQ(IsSvnDiagnosticLine(c.Text), c.Diagnostic) << c.Text;
    }
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

TEST(SvnDiagnosticsTest, TheReasonOfAFailureIsSvnsMostSpecificLine) {
    struct TCase {
        const char* ErrorOutput;
        const char* Reason;
    };
    // The expected reasons show the order of preference: the last line with an error code beats
    // the general one before it, an error beats a warning, and a warning or plain text counts when
    // there is nothing better. Output of a hook is joined to its line with a blank, and svn's hint
    // to run a cleanup is passed over.
    const TCase cases[] = {
        {"svn: E165001: Commit failed (details follow):\n"
         "svn: E165001: Commit blocked by pre-commit hook (exit code 1) with output:\n"
         "no commits today\n",
         "svn: E165001: Commit blocked by pre-commit hook (exit code 1) with output: no commits "
         "today"},
        {"svn: warning: W155007: '/tmp/x' is not a working copy\r\n",
         "svn: warning: W155007: '/tmp/x' is not a working copy"},
        {"svn: warning: W200005: x\nsvn: E200009: Could not add all targets\n",
         "svn: E200009: Could not add all targets"},
        {"svn: E155004: Working copy '/w' locked.\nsvn: E155004: '/w' is already locked.\n"
         "svn: run 'svn cleanup' to remove locks\n",
         "svn: E155004: '/w' is already locked."},
        {"Killed\n", "Killed"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SvnFailureReason(c.ErrorOutput), c.Reason) << c.ErrorOutput;
    }
    // Splitting removes the CR of each line end and drops blank lines, so three line ends leave
    // two entries.
    EXPECT_EQ(SvnErrorLines("a\r\n\r\nb\n"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace brimlow
