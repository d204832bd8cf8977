// How svn's error output of a base-version read is understood.
#include "svn/fileversion.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(CatFailureTest, TellsWhySvnCouldNotReadTheBaseVersion) {
    struct TCase {
        const char* ErrorOutput;
        TBaseResult Result;
    };
    // E200009 occurs in two cases with different results, so that code alone cannot decide: the
    // first is settled by the warning before it, the third by its missing pristine version. Output
    // that fits no known reason, including none at all, has to end as brFailed and not as a guess.
    const TCase cases[] = {
        {"svn: warning: W200005: '/w/u.txt' is not under version control\n"
         "svn: E200009: Could not cat all targets because some targets are not versioned\n",
         TBaseResult::brNotVersioned},
        {"svn: warning: W155010: The node '/w/x' was not found.\n", TBaseResult::brNotVersioned},
        {"svn: E200009: '/w/added.txt' has no pristine version until it is committed\n",
         TBaseResult::brScheduledForAddition},
        {"svn: E155007: '/tmp/x.txt' is not a working copy\n", TBaseResult::brFailed},
        {"", TBaseResult::brFailed},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ClassifyCatFailure(c.ErrorOutput), c.Result) << c.ErrorOutput;
    }
}

}  // namespace
}  // namespace brimlow
