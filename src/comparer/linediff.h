// Side-by-side alignment of two versions of a text file, line by line, for the
// comparison program. Standard C++ only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

// lcConflict: a line of a piece both sides of a merge changed differently.
enum class TLineChange : std::uint8_t { lcSame, lcChanged, lcRemoved, lcAdded, lcConflict };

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

// One version of a file: its content, held once, and where its lines lie in
// it. The lines are split after each "\n" (which is not part of the line); a
// last line without one counts too; a "\r" before the "\n" stays part of its
// line. Content longer than MaxSize is not split (it has no lines).
class TText {
public:
    static constexpr std::size_t MaxSize = 0xFFFFFFF0u;

    TText() = default;
    explicit TText(std::string content);

    int Count() const { return Starts.empty() ? 0 : int(Starts.size()) - 1; }
    // Line `index` (0 <= index < Count()); valid while this text lives.
    std::string_view Line(int index) const {
        return std::string_view(Content).substr(Starts[index],
                                                Starts[index + 1] - 1 - Starts[index]);
    }

private:
    std::string Content;
    // Starts[i]: where line i begins; Starts[Count()]: one past the end of
    // the last line's "\n", where that line has one.
    std::vector<std::uint32_t> Starts;
};

// Aligns `base` with `working` by a shortest edit script (for inputs whose
// differences are too many to search fully, by a short one, as GNU diff does):
// equal lines side by side; in each run of differences, removed and added lines
// that are alike (the same start and end over at least half the longer line)
// are paired, in order, as changed lines, or from the top when none are alike;
// the rest stand alone against an empty side. Time about linear in the lines
// for files whose differences are few or lines that occur in one version only.
TSideBySide AlignLines(const TText& base, const TText& working);

// Whether `content` is better not shown as text: it holds a NUL byte within its
// first 8,000 bytes, as git and svn judge it.
bool LooksBinary(std::string_view content);

// The index of the first block that starts after `row`, or -1.
int NextBlock(const std::vector<int>& blocks, int row);
// The index of the last block that starts before `row`, or -1.
int PreviousBlock(const std::vector<int>& blocks, int row);

}  // namespace brimlow
