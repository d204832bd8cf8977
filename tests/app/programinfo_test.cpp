/*
 * Runs AnswerInfoOption over a table of argument lists and compares both the returned answer and
 * the text it printed. Each case gets a stream of its own, so output from one cannot hide in
 * another, and unanswered cases must print nothing at all.
 */
#include "app/programinfo.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(AnswerInfoOption, AnswersOnlyAFirstArgumentOfExactlyVersionOrHelp) {
    struct TCase {
        std::vector<const char*> Args;
        bool Answered;
        std::string Printed;
    };
    // Built from ProgramVersion() instead of a fixed text, so the table stays right when the
    // version changes.
    const std::string version = "prog " + std::string(ProgramVersion()) + "\n";
    const TCase cases[] = {
        {{"prog", "--version"}, true, version},
        {{"prog", "--help"}, true, "Usage: prog\n"},
        {{"prog", "--version", "folder"}, true, version},
        {{"prog"}, false, ""},
        {{"prog", "-debug", "--version"}, false, ""},
        {{"prog", "folder"}, false, ""},
        {{"prog", "-version"}, false, ""},
        {{"prog", "--Help"}, false, ""},
        {{"prog", "--help=all"}, false, ""},
    };
    for (const TCase& c : cases) {
        std::ostringstream out;
        bool answered =
            AnswerInfoOption(int(c.Args.size()), c.Args.data(), "prog", "Usage: prog\n", out);
        EXPECT_EQ(answered, c.Answered) << c.Args.back();
        EXPECT_EQ(out.str(), c.Printed) << c.Args.back();
    }
    // Without this an empty version would pass the table, since both sides would print "prog " and
    // a line end.
    EXPECT_FALSE(ProgramVersion().empty());
}

}  // namespace
}  // namespace brimlow
