// The marker rule on the texts svn writes (update, merge, preserved
// extensions, Windows line breaks) and on texts that only look like them.
#include <gtest/gtest.h>

#include "svn/conflictmarkers.h"

namespace brimlow {
namespace {

// Name is used only in the failure message, to tell which text was misjudged.
struct TMarkerCase {
    const char* Name;
    const char* Content;
    bool Holds;
};

// A text holds markers when a start line, a separator line and an end line follow each other in
// that order; the base section may be absent. Leaving one out, changing the order, or adding words
// to the separator line makes the answer false. "Title\n=======\n" therefore passes as plain text:
// its underline looks like a separator but has no start or end around it.
const TMarkerCase MarkerCases[] = {
    {"update", "one\n<<<<<<< .mine\nA\n||||||| .r1\nb\n=======\nC\n>>>>>>> .r2\nthree\n", true},
    {"update without base section", "<<<<<<< .mine\nA\n=======\nC\n>>>>>>> .r2\n", true},
    {"merge",
     "<<<<<<< .working\nA\n||||||| .merge-left.r3\nb\n=======\nC\n"
     ">>>>>>> .merge-right.r5\n",
     true},
    {"preserved extension",
     "<<<<<<< .mine.txt\nA\n||||||| .r2.txt\nb\n=======\nC\n"
     ">>>>>>> .r3.txt\n",
     true},
    {"windows line breaks", "x\r\n<<<<<<< .mine\r\nA\r\n=======\r\nC\r\n>>>>>>> .r2\r\n", true},
    {"last line without break", "<<<<<<< .mine\nA\n=======\nC\n>>>>>>> .r2", true},
    {"merged", "one\nA\nC\nthree\n", false},
    {"empty", "", false},
    {"start only", "<<<<<<< .mine\nA\n", false},
    {"no separator", "<<<<<<< .mine\nA\n>>>>>>> .r2\n", false},
    {"end before separator", "<<<<<<< .mine\n>>>>>>> .r2\n=======\n", false},
    {"separator with text", "<<<<<<< .mine\n======= x\n>>>>>>> .r2\n", false},
    {"markers inside lines", "a <<<<<<< .mine\n=======\nb >>>>>>> .r2\n", false},
    {"heading underline", "Title\n=======\n", false},
    {"start without blank", "<<<<<<<.mine\n=======\n>>>>>>> .r2\n", false},
};

TEST(ConflictMarkersTest, JudgesEachText) {
    for (const TMarkerCase& item : MarkerCases) {
        // EXPECT rather than ASSERT lets the loop go on, so one run reports each misjudged text.
        EXPECT_EQ(HoldsConflictMarkers(item.Content), item.Holds) << item.Name;
    }
}

}  // namespace
}  // namespace brimlow
