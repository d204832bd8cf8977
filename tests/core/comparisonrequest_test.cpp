/*
 * Checks how a comparison request is written as arguments and read back, and which comparison a
 * file state calls for. ComparisonArguments and ParseComparisonArguments are tested as a pair, so
 * the exact wording matters less than that both agree on it. Argument lists that make no sense
 * must give no request instead of a default one.
 */
#include "core/comparisonrequest.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

using K = TComparisonKind;

TEST(ComparisonRequestTest, EveryRequestReadsBackFromItsArguments) {
    const TComparisonRequest requests[] = {{K::ckLocal, 0},      {K::ckIncoming, 0},
                                           {K::ckBaseToHead, 0}, {K::ckConflict, 0},
                                           {K::ckRevision, 1},   {K::ckRevision, 2147483647}};
    for (const TComparisonRequest& request : requests) {
        EXPECT_EQ(ParseComparisonArguments(ComparisonArguments(request)), request)
            << int(request.Kind) << " " << request.Revision;
    }
    // A local comparison is written as no arguments at all, so together with the loop above this
    // means an empty list reads back as ckLocal.
    EXPECT_TRUE(ComparisonArguments({K::ckLocal, 0}).empty());
}

// A number must be used up whole, so "12x" is not read as 12, and 99999999999 is refused because
// it exceeds 2147483647, the largest revision tried above. An empty argument is not the same as an
// empty list.
TEST(ComparisonRequestTest, ArgumentsNotUnderstoodGiveNone) {
    const std::vector<std::vector<std::string>> bad = {{"--revision=0"},
                                                       {"--revision=-3"},
                                                       {"--revision=12x"},
                                                       {"--revision="},
                                                       {"--revision=99999999999"},
                                                       {"--incoming", "--base-head"},
                                                       {"incoming"},
                                                       {""}};
    for (const auto& extra : bad) {
        EXPECT_FALSE(ParseComparisonArguments(extra).has_value()) << extra[0];
    }
}

// The two conflict states have an incoming side yet open as ckLocal, so neither answer can be
// derived from the other.
TEST(ComparisonRequestTest, IncomingStatesCompareWithTheNewestVersion) {
    using S = TFileState;
    struct TRow {
        S State;
        K Kind;
        bool Incoming;
    } rows[] = {
        {S::fsNoChanges, K::ckLocal, false},
        {S::fsChangedRemotely, K::ckIncoming, true},
        {S::fsChangedLocally, K::ckLocal, false},
        {S::fsConflict, K::ckLocal, true},
        {S::fsPropsChangedRemotely, K::ckIncoming, true},
        {S::fsPropsChangedLocally, K::ckLocal, false},
        {S::fsPropsConflict, K::ckLocal, true},
        {S::fsAddedRemotely, K::ckIncoming, true},
        {S::fsAddedLocally, K::ckLocal, false},
        {S::fsRemovedRemotely, K::ckIncoming, true},
        {S::fsDeletedLocally, K::ckLocal, false},
    };
    for (const TRow& row : rows) {
        EXPECT_EQ(ComparisonFor(row.State), row.Kind) << int(row.State);
        EXPECT_EQ(HasIncomingSide(row.State), row.Incoming) << int(row.State);
    }
}

}  // namespace
}  // namespace brimlow
