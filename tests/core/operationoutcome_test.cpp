/*
 * Checks how the steps of an operation add up to one outcome. Fail, FailItem, LeaveOut and Cancel
 * are called in the order things happen, and the outcome keeps a kind, the latest reason given in
 * words, and lists of the items concerned. Cancelling outranks failing, whichever comes first.
 */
#include "core/operationoutcome.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(TOperationOutcomeTest, StepsDecideTheKindAndKeepEveryReason) {
    struct TCase {
        const char* Name;
        // A plain function pointer is enough because the lambdas capture nothing; each gets a
        // fresh outcome, so no case depends on another.
        void (*Steps)(TOperationOutcome&);
        TOutcomeKind Kind;
        std::string Reason;
        std::size_t Problems;
    };
    const TCase cases[] = {
        {"nothing happened", [](TOperationOutcome&) {}, TOutcomeKind::okDone, "", 0},
        {"a failure", [](TOperationOutcome& o) { o.Fail("svn: E1: no", {"svn: E1: no"}); },
         TOutcomeKind::okFailed, "svn: E1: no", 0},
        {"a later failure without words keeps the reason",
         [](TOperationOutcome& o) {
             o.Fail("first");
             o.Fail("");
         },
         TOutcomeKind::okFailed, "first", 0},
        {"an item failed and one was left out",
         [](TOperationOutcome& o) {
             // Failed and left-out items both count as problems, hence 2, whereas a Fail without
             // an item counts as none.
             o.LeaveOut("a.txt", "locked by anna");
             o.FailItem("b.txt", "svn: E165001: hook said no");
         },
         TOutcomeKind::okFailed, "svn: E165001: hook said no", 2},
        {"cancelled after a failure",
         [](TOperationOutcome& o) {
             o.FailItem("b.txt", "refused");
             // Cancel changes the kind but leaves the reason and the problem count as they were.
             o.Cancel();
         },
         TOutcomeKind::okCancelled, "refused", 1},
        {"a failure after the cancel leaves it cancelled",
         [](TOperationOutcome& o) {
             o.Cancel();
             o.Fail("the command was stopped");
         },
         TOutcomeKind::okCancelled, "the command was stopped", 0},
    };
    for (const TCase& c : cases) {
        TOperationOutcome outcome;
        c.Steps(outcome);
        EXPECT_EQ(outcome.Kind, c.Kind) << c.Name;
        EXPECT_EQ(outcome.Reason, c.Reason) << c.Name;
        EXPECT_EQ(outcome.ProblemCount(), c.Problems) << c.Name;
    }
}

TEST(TOperationOutcomeTest, ItemsKeepTheirPathsAndReasonsInOrder) {
    TOperationOutcome outcome;
    outcome.Fail("svn: E1: one", {"svn: E1: one", "detail"});
    outcome.FailItem("x y.txt", "svn: E2: two");
    outcome.LeaveOut("z", "a link");
    ASSERT_EQ(outcome.FailedItems.size(), 1u);
    EXPECT_EQ(outcome.FailedItems[0].Path, "x y.txt");
    EXPECT_EQ(outcome.FailedItems[0].Reason, "svn: E2: two");
    ASSERT_EQ(outcome.LeftOut.size(), 1u);
    EXPECT_EQ(outcome.LeftOut[0].Path, "z");
    // Only the lines handed to Fail are kept here; the item's "svn: E2: two" is not added to them.
    EXPECT_EQ(outcome.ErrorLines, (std::vector<std::string>{"svn: E1: one", "detail"}));
    // Leaving an item out replaces the reason too, even after two failures.
    EXPECT_EQ(outcome.Reason, "a link");
}

}  // namespace
}  // namespace brimlow
