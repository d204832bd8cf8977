// Side-by-side alignment of two versions of a text file, line by line, for the
// comparison program. Standard C++ only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

enum class TLineChange : std::uint8_t { lcSame, lcChanged, lcRemoved, lcAdded };

// One row of the side-by-side view.
struct TDiffRow {
    int Left;   // line index in the base version, -1 when the row has none
    int Right;  // line index in the working file, -1 when the row has none
    TLineChange Change;
};

struct TSideBySide {
    std::vector<TDiffRow> Rows;
    // The first row of each run of differing rows, ascending.
    std::vector<int> Blocks;
};

// The lines of `text`, split after each "\n" (which is not kept); a last line
// without one counts too. A "\r" before the "\n" stays part of its line.
std::vector<std::string> SplitLines(std::string_view text);

// Aligns `base` with `working` by a shortest edit script: equal lines side by
// side; in each run of differences, removed and added lines that are alike
// (the same start and end over at least half the longer line) are paired, in
// order, as changed lines, or from the top when none are alike; the rest stand
// alone against an empty side.
TSideBySide AlignLines(const std::vector<std::string>& base,
                       const std::vector<std::string>& working);

// Whether `content` is better not shown as text: it holds a NUL byte within its
// first 8,000 bytes, as git and svn judge it.
bool LooksBinary(std::string_view content);

// The index of the first block that starts after `row`, or -1.
int NextBlock(const std::vector<int>& blocks, int row);
// The index of the last block that starts before `row`, or -1.
int PreviousBlock(const std::vector<int>& blocks, int row);

}  // namespace brimlow
