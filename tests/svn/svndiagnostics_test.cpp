// Telling svn's errors and warnings from the rest of its output.
#include <gtest/gtest.h>

#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

TEST(SvnDiagnosticsTest, ErrorsAndWarningsAreToldApart) {
    struct TCase {
        const char* Text;
        bool Error;       // IsSvnError of the whole error output
        bool Diagnostic;  // IsSvnDiagnosticLine of the text as one line
    };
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
