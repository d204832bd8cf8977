// Telling svn's errors and warnings from the rest of its output.
#include <gtest/gtest.h>

#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

// A warning is a diagnostic but not an error, so the two answers differ for it. The third row has
// a warning followed by an error and counts as an error, so the search may not stop at the first
// line.
TEST(SvnDiagnosticsTest, ErrorsAndWarningsAreToldApart) {
    struct TCase {
        const char* Text;
        bool Error;       // IsSvnError of the whole error output
        bool Diagnostic;  // IsSvnDiagnosticLine of the text as one line
    };
    // The row starting with a capital Svn: is not taken for svn's own output, since the prefix
    // compares exactly.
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

// In these rows the last line with an error code wins, because svn goes from the general to the
// specific. The hint to run cleanup has no code and is passed over.
TEST(SvnDiagnosticsTest, TheReasonOfAFailureIsSvnsMostSpecificLine) {
    struct TCase {
        const char* ErrorOutput;
        const char* Reason;
    };
    // The hook row ends in a colon after "with output", so the hook's own line is joined on with a
    // blank. Where svn wrote no diagnostic, as with Killed, the plain text is the reason.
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
    // Carriage returns are stripped before empty lines are dropped; otherwise the middle line
    // would remain as a lone carriage return.
    EXPECT_EQ(SvnErrorLines("a\r\n\r\nb\n"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace brimlow
