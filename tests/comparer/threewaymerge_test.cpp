// The three-way merge of a conflicted file: which pieces conflict, and the
// file each way of settling them gives.
#include <gtest/gtest.h>

#include "comparer/threewaymerge.h"

namespace brimlow {
namespace {

using K = TMergeKind;
using C = TBlockChoice;

// Reduces a merge to the order of its kinds; the text inside the pieces is left to the tests
// below.
std::vector<K> Kinds(const TThreeWayMerge& merge) {
    std::vector<K> kinds;
    for (const TMergeChunk& chunk : merge.Chunks) {
        kinds.push_back(chunk.Kind);
    }
    return kinds;
}

// Neighbouring lines of one kind form one piece: in "apart" mine changes only a and theirs only e,
// so b, c and d come out as a single mkSame between them. The same change on both sides is mkBoth,
// not a conflict, while deleting a line the other side edited is one.
TEST(ThreeWayMergeTest, CutsIntoPiecesBySide) {
    struct TCase {
        const char* Name;
        const char* Base;
        const char* Mine;
        const char* Theirs;
        std::vector<K> Kinds;
    };
    const TCase cases[] = {
        {"same line",
         "a\nb\nc\n",
         "a\nB1\nc\n",
         "a\nB2\nc\n",
         {K::mkSame, K::mkConflict, K::mkSame}},
        {"apart",
         "a\nb\nc\nd\ne\n",
         "A\nb\nc\nd\ne\n",
         "a\nb\nc\nd\nE\n",
         {K::mkMine, K::mkSame, K::mkTheirs}},
        {"alike", "a\nb\n", "a\nX\n", "a\nX\n", {K::mkSame, K::mkBoth}},
        {"unchanged", "a\nb\n", "a\nb\n", "a\nb\n", {K::mkSame}},
        {"both append", "a\n", "a\nm\n", "a\nt\n", {K::mkSame, K::mkConflict}},
        {"all new", "", "m\n", "t\n", {K::mkConflict}},
        {"delete against edit",
         "a\nb\nc\n",
         "a\nc\n",
         "a\nB\nc\n",
         {K::mkSame, K::mkConflict, K::mkSame}},
    };
    for (const TCase& item : cases) {
        TThreeWayMerge merge(item.Base, item.Mine, item.Theirs);
        EXPECT_EQ(Kinds(merge), item.Kinds) << item.Name;
    }
}

TEST(ThreeWayMergeTest, EachChoiceGivesItsFile) {
    // Mine changes a and c, theirs changes c and e, so only c conflicts. A and E are expected in
    // each result below although no choice is given for them.
    TThreeWayMerge merge("a\nb\nc\nd\ne\n", "A\nb\nmine\nd\ne\n", "a\nb\ntheirs\nd\nE\n");
    ASSERT_EQ(merge.Conflicts().size(), 1u);
    // A position among all the pieces, not among the conflicts: here 2, after the pieces for A and
    // b. ChunkText takes the same numbering.
    const int conflict = merge.Conflicts()[0];
    struct TCase {
        C Choice;
        const char* Result;
    };
    const TCase cases[] = {
        {C::bcMine, "A\nb\nmine\nd\nE\n"},
        {C::bcTheirs, "A\nb\ntheirs\nd\nE\n"},
        {C::bcMineThenTheirs, "A\nb\nmine\ntheirs\nd\nE\n"},
        {C::bcTheirsThenMine, "A\nb\ntheirs\nmine\nd\nE\n"},
    };
    for (const TCase& item : cases) {
        EXPECT_EQ(merge.Result({merge.ChunkText(conflict, item.Choice)}), item.Result);
    }
    EXPECT_EQ(merge.Result({"by hand\n"}), "A\nb\nby hand\nd\nE\n");
    // An empty text drops the piece whole, leaving no blank line between b and d.
    EXPECT_EQ(merge.Result({""}), "A\nb\nd\nE\n");
}

TEST(ThreeWayMergeTest, KeepsTheFilesLineBreaks) {
    TThreeWayMerge merge("a\r\nb\r\n", "a\r\nm\r\n", "a\r\nt\r\n");
    EXPECT_EQ(merge.LineBreak(), "\r\n");
    EXPECT_EQ(merge.Result({merge.ChunkText(1, C::bcMineThenTheirs)}), "a\r\nm\r\nt\r\n");
    EXPECT_EQ(WithLineBreak("x\ny\n", merge.LineBreak()), "x\r\ny\r\n");
    // both sides end without a line break: joined, they get one between them
    TThreeWayMerge open("a\n", "a\nm", "a\nt");
    EXPECT_EQ(open.Result({open.ChunkText(1, C::bcTheirsThenMine)}), "a\nt\nm");
}

}  // namespace
}  // namespace brimlow
