/*
 * Cuts two changed versions of a text into chunks against their common base, lays those chunks out
 * as rows for three views, and joins them into one merged text. The constructor splits the three
 * texts into lines and then cuts, so a merge is ready for every other method once built. A chunk
 * holds one line range per text, and neighbouring chunks meet without gaps, so going through them
 * in order covers each text once. Conflicts are known by their order among the chunks, and the
 * settled texts must be handed back in that order.
 */
#include "comparer/threewaymerge.h"

#include <algorithm>

#include "comparer/linediff.h"

namespace brimlow {

namespace {

// For each line of `base`: the line of `other` it matches, or -1.
std::vector<int> MatchedLines(const std::string& base, const std::string& other) {
    TText baseText(base);
    TText otherText(other);
    std::vector<int> matched(std::size_t(baseText.Count()), -1);
    for (const TDiffRow& row : AlignLines(baseText, otherText).Rows) {
        // Rows of kind lcChanged also carry two indexes, but their lines are only alike. Taking
        // them as matches would settle differing lines as common ones.
        if (row.Change == TLineChange::lcSame && row.Left >= 0 && row.Right >= 0) {
            matched[std::size_t(row.Left)] = row.Right;
        }
    }
    return matched;
}

bool SameLines(const std::vector<std::string_view>& a, TLineRange ra,
               const std::vector<std::string_view>& b, TLineRange rb) {
    // The counts must agree first, since std::equal checks no end for `b`. Two empty ranges are
    // equal, which is how a side that inserted nothing counts as having kept the base.
    return ra.Count == rb.Count &&
           std::equal(a.begin() + ra.First, a.begin() + ra.First + ra.Count, b.begin() + rb.First);
}

// Appends `piece` to `text`, with `lineBreak` between them when `text` does
// not end a line.
void AppendLines(std::string& text, std::string_view piece, std::string_view lineBreak) {
    if (!text.empty() && !piece.empty() && text.back() != '\n') {
        text += lineBreak;
    }
    text += piece;
}

// What a side shows for one row of a chunk that side `changed` (or not).
TLineChange RowChange(TMergeKind kind, bool changed, int base, int side) {
    if (kind == TMergeKind::mkConflict) {
        return TLineChange::lcConflict;
    }
    if (!changed) {
        return TLineChange::lcSame;
    }
    return base < 0 ? TLineChange::lcAdded
                    : (side < 0 ? TLineChange::lcRemoved : TLineChange::lcChanged);
}

// Line `row` of `range`, or -1 past its end.
int LineOf(TLineRange range, int row) {
    return row < range.Count ? range.First + row : -1;
}

}  // namespace

TMergeRows AlignMerge(const TThreeWayMerge& merge) {
    TMergeRows rows;
    for (const TMergeChunk& chunk : merge.Chunks) {
        // The longest side sets the number of rows: counts of 1, 2 and 0 give two rows, with -1
        // where a side has run out. All three views get a row each time, so a row index means the
        // same place in each.
        const int count = std::max({chunk.Base.Count, chunk.Mine.Count, chunk.Theirs.Count});
        const TMergeKind kind = chunk.Kind;
        const bool mineChanged = kind == TMergeKind::mkMine || kind == TMergeKind::mkBoth;
        const bool theirsChanged = kind == TMergeKind::mkTheirs || kind == TMergeKind::mkBoth;
        if (kind == TMergeKind::mkConflict) {
            rows.ConflictRows.push_back(int(rows.Base.Rows.size()));
        }
        for (int row = 0; row < count; ++row) {
            const int base = LineOf(chunk.Base, row);
            const int mine = LineOf(chunk.Mine, row);
            const int theirs = LineOf(chunk.Theirs, row);
            rows.Mine.Rows.push_back({base, mine, RowChange(kind, mineChanged, base, mine)});
            rows.Theirs.Rows.push_back(
                {base, theirs, RowChange(kind, theirsChanged, base, theirs)});
            // The base view passes 0 as its base line, so it never shows lcAdded: in a chunk
            // changed without conflict, a row is lcChanged where the base has a line and lcRemoved
            // where it has none.
            rows.Base.Rows.push_back(
                {base, -1, RowChange(kind, kind != TMergeKind::mkSame, 0, base < 0 ? -1 : 0)});
        }
    }
    // Blocks mark conflicts only; chunks that one side changed start no block here.
    for (TSideBySide* side : {&rows.Mine, &rows.Base, &rows.Theirs}) {
        side->Blocks = rows.ConflictRows;
    }
    return rows;
}

std::vector<std::string_view> SplitLinesKeepingEnds(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // The "\n" stays with its line, so "a\nb" gives "a\n" and "b", and a final "\n" adds no
        // empty line.
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Expects lines ended by "\n" alone: a "\r" already there is kept, so "a\r\n" with "\r\n" becomes
// "a\r\r\n".
std::string WithLineBreak(std::string_view text, std::string_view lineBreak) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            result += lineBreak;
        } else {
            result += c;
        }
    }
    return result;
}

TThreeWayMerge::TThreeWayMerge(std::string base, std::string mine, std::string theirs)
    : BaseText(std::move(base)), MineText(std::move(mine)), TheirsText(std::move(theirs)) {
    // The lines are views into the member strings, so those must stay unchanged as long as the
    // views are used.
    Base = SplitLinesKeepingEnds(BaseText);
    Mine = SplitLinesKeepingEnds(MineText);
    Theirs = SplitLinesKeepingEnds(TheirsText);
    Cut();
}

// diff3's walk: lines of the base that both sides kept where they stand are
// settled; between two runs of them lies one chunk, named by which side
// changed it.
void TThreeWayMerge::Cut() {
    const std::vector<int> mineOf = MatchedLines(BaseText, MineText);
    const std::vector<int> theirsOf = MatchedLines(BaseText, TheirsText);
    const int bases = int(Base.size());
    int i = 0, j = 0, k = 0;
    while (i < bases || j < int(Mine.size()) || k < int(Theirs.size())) {
        TMergeChunk chunk{TMergeKind::mkSame, {i, 0}, {j, 0}, {k, 0}};
        while (i < bases && mineOf[i] == j && theirsOf[i] == k) {
            ++i, ++j, ++k;
        }
        if (i == chunk.Base.First) {
            int next = i;
            // An unmatched line has -1, which is below any j or k, so this stops at the next base
            // line that both sides still have ahead. With base a b c, mine a x c and theirs a b c,
            // the walk stands at 1, skips b and stops at c, leaving b against x as one chunk.
            while (next < bases && (mineOf[next] < j || theirsOf[next] < k)) {
                ++next;
            }
            i = next;
            // With no common line left, the rest of both sides joins the chunk. At least one of i,
            // j and k moves in each pass, which ends the loop.
            j = next < bases ? mineOf[next] : int(Mine.size());
            k = next < bases ? theirsOf[next] : int(Theirs.size());
        }
        chunk.Base.Count = i - chunk.Base.First;
        chunk.Mine.Count = j - chunk.Mine.First;
        chunk.Theirs.Count = k - chunk.Theirs.First;
        // Compared again with line ends, because matching works on lines without their "\n": a
        // last line "b" may match "b\n" and still be a change.
        const bool mineKept = SameLines(Mine, chunk.Mine, Base, chunk.Base);
        const bool theirsKept = SameLines(Theirs, chunk.Theirs, Base, chunk.Base);
        chunk.Kind = mineKept     ? (theirsKept ? TMergeKind::mkSame : TMergeKind::mkTheirs)
                     : theirsKept ? TMergeKind::mkMine
                     : SameLines(Mine, chunk.Mine, Theirs, chunk.Theirs) ? TMergeKind::mkBoth
                                                                         : TMergeKind::mkConflict;
        if (!Chunks.empty() && Chunks.back().Kind == chunk.Kind &&
            chunk.Kind == TMergeKind::mkSame) {
            // Adding the counts is enough, as the new chunk starts where the last one stopped in
            // all three texts.
            Chunks.back().Base.Count += chunk.Base.Count;
            Chunks.back().Mine.Count += chunk.Mine.Count;
            Chunks.back().Theirs.Count += chunk.Theirs.Count;
        } else {
            Chunks.push_back(chunk);
        }
    }
}

std::vector<int> TThreeWayMerge::Conflicts() const {
    std::vector<int> conflicts;
    for (int i = 0; i < int(Chunks.size()); ++i) {
        if (Chunks[std::size_t(i)].Kind == TMergeKind::mkConflict) {
            conflicts.push_back(i);
        }
    }
    return conflicts;
}

std::string TThreeWayMerge::Lines(const std::vector<std::string_view>& lines,
                                  TLineRange range) const {
    std::string text;
    for (int i = range.First; i < range.First + range.Count; ++i) {
        text += lines[std::size_t(i)];
    }
    return text;
}

std::string TThreeWayMerge::ChunkText(int chunk, TBlockChoice choice) const {
    const TMergeChunk& at = Chunks.at(std::size_t(chunk));
    // The choice matters for conflicts only. Other chunks give the side that changed, and mine
    // stands for both when the sides agree.
    if (at.Kind == TMergeKind::mkTheirs ||
        (at.Kind == TMergeKind::mkConflict && choice == TBlockChoice::bcTheirs)) {
        return Lines(Theirs, at.Theirs);
    }
    if (at.Kind != TMergeKind::mkConflict ||
        (choice != TBlockChoice::bcMineThenTheirs && choice != TBlockChoice::bcTheirsThenMine)) {
        return Lines(Mine, at.Mine);
    }
    const bool mineFirst = choice == TBlockChoice::bcMineThenTheirs;
    std::string text = Lines(mineFirst ? Mine : Theirs, mineFirst ? at.Mine : at.Theirs);
    AppendLines(text, Lines(mineFirst ? Theirs : Mine, mineFirst ? at.Theirs : at.Mine),
                LineBreak());
    return text;
}

std::string TThreeWayMerge::Result(const std::vector<std::string>& settled) const {
    std::string result;
    result.reserve(MineText.size() + TheirsText.size());
    std::size_t conflict = 0;
    for (int i = 0; i < int(Chunks.size()); ++i) {
        if (Chunks[std::size_t(i)].Kind == TMergeKind::mkConflict) {
            // A conflict without a settled text adds nothing to the result, and surplus settled
            // texts are ignored.
            AppendLines(result, conflict < settled.size() ? settled[conflict] : std::string(),
                        LineBreak());
            ++conflict;
        } else {
            AppendLines(result, ChunkText(i, TBlockChoice::bcMine), LineBreak());
        }
    }
    return result;
}

std::string TThreeWayMerge::LineBreak() const {
    for (const std::vector<std::string_view>* lines : {&Mine, &Theirs, &Base}) {
        // A first line without "\n" says nothing about the line break, so the next text is asked:
        // mine "a" and theirs "a\r\nb" give "\r\n".
        if (!lines->empty() && lines->front().ends_with('\n')) {
            return lines->front().ends_with("\r\n") ? "\r\n" : "\n";
        }
    }
    return "\n";
}

}  // namespace brimlow
