// A three-way merge of a conflicted text file: the user's version and the
// incoming one, each compared with their common base, cut into pieces that
// one side changed, both changed alike, or both changed differently (a
// conflict the user settles). Standard C++ only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comparer/linediff.h"

namespace brimlow {

enum class TMergeKind : std::uint8_t {
    mkSame,     // neither side changed these lines
    mkMine,     // only the user's version changed them
    mkTheirs,   // only the incoming version changed them
    mkBoth,     // both changed them alike
    mkConflict  // both changed them, differently
};

// A range of lines of one version.
struct TLineRange {
    int First = 0;
    int Count = 0;
};

struct TMergeChunk {
    TMergeKind Kind = TMergeKind::mkSame;
    TLineRange Base;
    TLineRange Mine;
    TLineRange Theirs;
};

// How the user settled one conflict.
enum class TBlockChoice : std::uint8_t {
    bcOpen,            // not yet
    bcMine,            // the user's lines
    bcTheirs,          // the incoming lines
    bcMineThenTheirs,  // both, the user's first
    bcTheirsThenMine,  // both, the incoming first
    bcEdited           // text the user wrote
};

class TThreeWayMerge {
public:
    // Compares `mine` and `theirs` with `base` line by line.
    TThreeWayMerge(std::string base, std::string mine, std::string theirs);
    // The lines point into the texts it holds.
    TThreeWayMerge(const TThreeWayMerge&) = delete;
    TThreeWayMerge& operator=(const TThreeWayMerge&) = delete;

    // The three versions' lines, each with its line end ("\n" or "\r\n";
    // none for a last line without one).
    std::vector<std::string_view> Base, Mine, Theirs;
    std::vector<TMergeChunk> Chunks;

    // The indexes of the conflicting chunks, in order.
    std::vector<int> Conflicts() const;
    // The text of chunk `chunk` as `choice` settles it (a chunk that is no
    // conflict has one text whatever the choice; bcOpen and bcEdited give the
    // user's lines). Lines joined end to end get the file's line break between
    // them.
    std::string ChunkText(int chunk, TBlockChoice choice) const;
    // The whole result: every chunk's text, a conflict's from `settled` (one
    // text per conflict, in order).
    std::string Result(const std::vector<std::string>& settled) const;
    // The file's line break: "\r\n" when the user's version's first line ends
    // so, "\n" otherwise.
    std::string LineBreak() const;

private:
    std::string BaseText, MineText, TheirsText;
    std::string Lines(const std::vector<std::string_view>& lines, TLineRange range) const;
    void Cut();
};

// The three versions in common rows, for panes side by side: each chunk takes
// as many rows as its longest version. Mine and Theirs pair the base's lines
// (Left) with that side's (Right), marked where that side changed them; Base
// marks the base's lines wherever either side changed them. Lines of a
// conflict are lcConflict in all three.
struct TMergeRows {
    TSideBySide Mine;
    TSideBySide Base;
    TSideBySide Theirs;
    std::vector<int> ConflictRows;  // the first row of each conflict
};
TMergeRows AlignMerge(const TThreeWayMerge& merge);

// `text` split after each "\n", each line keeping it; a last line without one
// counts too.
std::vector<std::string_view> SplitLinesKeepingEnds(std::string_view text);

// `text` (lines ending in "\n", as a text box gives them) with the line break
// `lineBreak` instead.
std::string WithLineBreak(std::string_view text, std::string_view lineBreak);

}  // namespace brimlow
