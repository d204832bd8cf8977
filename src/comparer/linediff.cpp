#include "comparer/linediff.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace brimlow {

namespace {

// Lines less alike than this are not shown as one changed line.
constexpr double MinSimilarity = 0.5;
// Runs whose removed times added lines exceed this are paired from the top.
constexpr std::int64_t MaxPairingCells = 250000;

// How alike two lines are, from 0 to 1: the share of the longer line that its
// common start and common end cover. Cheap, and it catches the usual edit in
// the middle of a line.
double Similarity(std::string_view a, std::string_view b) {
    std::size_t longest = std::max(a.size(), b.size());
    if (longest == 0) {
        return 1;
    }
    std::size_t shortest = std::min(a.size(), b.size());
    std::size_t prefix = 0;
    while (prefix < shortest && a[prefix] == b[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < shortest - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
        ++suffix;
    }
    return double(prefix + suffix) / double(longest);
}

// Which removed line pairs with which added line, as positions in `removed`
// and `added`, ascending: the most similar lines, in order, when such pairs
// exist; otherwise the lines from the top. Long runs are paired from the top.
std::vector<std::pair<int, int>> PairLines(const TText& base, const TText& working,
                                           const std::vector<int>& removed,
                                           const std::vector<int>& added) {
    const int r = int(removed.size());
    const int a = int(added.size());
    std::vector<std::pair<int, int>> pairs;
    if (std::int64_t(r) * a <= MaxPairingCells) {
        // best[i][j]: the best total similarity of the first i removed and j added lines
        std::vector<std::vector<double>> best(r + 1, std::vector<double>(a + 1, 0));
        auto pairScore = [&](int i, int j) {
            double similarity = Similarity(base.Line(removed[i]), working.Line(added[j]));
            return similarity >= MinSimilarity ? similarity : -1;
        };
        for (int i = 1; i <= r; ++i) {
            for (int j = 1; j <= a; ++j) {
                double score = pairScore(i - 1, j - 1);
                best[i][j] = std::max(
                    {best[i - 1][j], best[i][j - 1], score < 0 ? 0 : best[i - 1][j - 1] + score});
            }
        }
        for (int i = r, j = a; i > 0 && j > 0;) {
            if (best[i][j] == best[i - 1][j]) {
                --i;
            } else if (best[i][j] == best[i][j - 1]) {
                --j;
            } else {
                pairs.emplace_back(--i, --j);
            }
        }
        std::reverse(pairs.begin(), pairs.end());
    }
    if (pairs.empty()) {
        for (int i = 0; i < std::min(r, a); ++i) {
            pairs.emplace_back(i, i);
        }
    }
    return pairs;
}

// The rows of one run of differences: `removed` and `added` hold line indexes.
void AddChangeRun(const TText& base, const TText& working, const std::vector<int>& removed,
                  const std::vector<int>& added, TSideBySide& result) {
    if (removed.empty() && added.empty()) {
        return;
    }
    result.Blocks.push_back(int(result.Rows.size()));
    int i = 0;
    int j = 0;
    auto standAlone = [&](int toRemoved, int toAdded) {
        for (; i < toRemoved; ++i) {
            result.Rows.push_back({removed[i], -1, TLineChange::lcRemoved});
        }
        for (; j < toAdded; ++j) {
            result.Rows.push_back({-1, added[j], TLineChange::lcAdded});
        }
    };
    for (auto [pairedRemoved, pairedAdded] : PairLines(base, working, removed, added)) {
        standAlone(pairedRemoved, pairedAdded);
        result.Rows.push_back({removed[i++], added[j++], TLineChange::lcChanged});
    }
    standAlone(int(removed.size()), int(added.size()));
}

// Numbers lines so that equal lines, and only they, get equal numbers (from 0
// up): an open-addressing hash table over the lines themselves.
class TLineNumbering {
public:
    explicit TLineNumbering(std::size_t lines) {
        std::size_t capacity = 16;
        while (capacity < 2 * lines) {
            capacity *= 2;
        }
        Slots.assign(capacity, 0);
    }

    int Of(std::string_view line) {
        std::size_t hash = std::hash<std::string_view>{}(line);
        for (std::size_t slot = hash & (Slots.size() - 1);;
             slot = (slot + 1) & (Slots.size() - 1)) {
            std::uint32_t entry = Slots[slot];  // number + 1, 0 for a free slot
            if (entry == 0) {
                Lines.push_back(line);
                Hashes.push_back(hash);
                Slots[slot] = std::uint32_t(Lines.size());
                return int(Lines.size()) - 1;
            }
            if (Hashes[entry - 1] == hash && Lines[entry - 1] == line) {
                return int(entry) - 1;
            }
        }
    }
    int Count() const { return int(Lines.size()); }

private:
    std::vector<std::uint32_t> Slots;
    std::vector<std::string_view> Lines;
    std::vector<std::size_t> Hashes;
};

// Marks the elements of `a` and `b` outside one longest common subsequence
// (`removed` from a, `added` in b), by Myers' linear-space O(ND) algorithm with
// common starts and ends taken off every part first. A middle snake that costs
// more than `costLimit` steps is given up for the furthest point reached, as
// GNU diff does, so many differences cost time near linear, not quadratic.
class TMyers {
public:
    TMyers(const std::vector<int>& a, const std::vector<int>& b, std::vector<char>& removed,
           std::vector<char>& added)
        : A(a.data()),
          B(b.data()),
          Removed(removed),
          Added(added),
          Forward(a.size() + b.size() + 3),
          Backward(a.size() + b.size() + 3),
          Offset(int(b.size()) + 1),
          CostLimit(std::max(256, int(std::sqrt(double(a.size() + b.size()))))) {}

    void Run() {
        std::vector<std::array<int, 4>> parts{{0, int(Removed.size()), 0, int(Added.size())}};
        while (!parts.empty()) {
            auto [xoff, xlim, yoff, ylim] = parts.back();
            parts.pop_back();
            while (xoff < xlim && yoff < ylim && A[xoff] == B[yoff]) {
                ++xoff, ++yoff;
            }
            while (xoff < xlim && yoff < ylim && A[xlim - 1] == B[ylim - 1]) {
                --xlim, --ylim;
            }
            if (xoff == xlim || yoff == ylim) {
                std::fill(Removed.begin() + xoff, Removed.begin() + xlim, 1);
                std::fill(Added.begin() + yoff, Added.begin() + ylim, 1);
                continue;
            }
            auto [x, y] = Split(xoff, xlim, yoff, ylim);
            parts.push_back({x, xlim, y, ylim});
            parts.push_back({xoff, x, yoff, y});
        }
    }

private:
    struct TPoint {
        int X, Y;
    };

    // A point on a short path from (xoff, yoff) to (xlim, ylim), neither end,
    // for a part whose first and last elements differ.
    TPoint Split(int xoff, int xlim, int yoff, int ylim) {
        int* fd = Forward.data() + Offset;   // furthest x on diagonal x - y, forward
        int* bd = Backward.data() + Offset;  // least x on diagonal x - y, backward
        const int dmin = xoff - ylim, dmax = xlim - yoff;
        const int fmid = xoff - yoff, bmid = xlim - ylim;
        const bool odd = ((fmid - bmid) & 1) != 0;
        int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        fd[fmid] = xoff;
        bd[bmid] = xlim;
        for (int cost = 1;; ++cost) {
            fmin > dmin ? fd[--fmin - 1] = -1 : ++fmin;
            fmax < dmax ? fd[++fmax + 1] = -1 : --fmax;
            for (int d = fmax; d >= fmin; d -= 2) {
                int x = fd[d - 1] >= fd[d + 1] ? fd[d - 1] + 1 : fd[d + 1];
                int y = x - d;
                while (x < xlim && y < ylim && A[x] == B[y]) {
                    ++x, ++y;
                }
                fd[d] = x;
                if (odd && bmin <= d && d <= bmax && bd[d] <= x) {
                    return {x, y};
                }
            }
            bmin > dmin ? bd[--bmin - 1] = INT_MAX : ++bmin;
            bmax < dmax ? bd[++bmax + 1] = INT_MAX : --bmax;
            for (int d = bmax; d >= bmin; d -= 2) {
                int x = bd[d - 1] < bd[d + 1] ? bd[d - 1] : bd[d + 1] - 1;
                int y = x - d;
                while (x > xoff && y > yoff && A[x - 1] == B[y - 1]) {
                    --x, --y;
                }
                bd[d] = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd[d]) {
                    return {x, y};
                }
            }
            if (cost >= CostLimit) {
                return Furthest(xoff, xlim, yoff, ylim, fmin, fmax, bmin, bmax);
            }
        }
    }

    // The point that either search has brought furthest from its start.
    TPoint Furthest(int xoff, int xlim, int yoff, int ylim, int fmin, int fmax, int bmin,
                    int bmax) const {
        const int* fd = Forward.data() + Offset;
        const int* bd = Backward.data() + Offset;
        TPoint forward{xoff, yoff}, backward{xlim, ylim};
        for (int d = fmax; d >= fmin; d -= 2) {
            int x = std::min(fd[d], xlim);
            TPoint point = x - d > ylim ? TPoint{ylim + d, ylim} : TPoint{x, x - d};
            if (point.X + point.Y > forward.X + forward.Y) {
                forward = point;
            }
        }
        for (int d = bmax; d >= bmin; d -= 2) {
            int x = std::max(xoff, bd[d]);
            TPoint point = x - d < yoff ? TPoint{yoff + d, yoff} : TPoint{x, x - d};
            if (point.X + point.Y < backward.X + backward.Y) {
                backward = point;
            }
        }
        bool forwardFurther =
            forward.X + forward.Y - xoff - yoff > xlim + ylim - backward.X - backward.Y;
        TPoint point = forwardFurther ? forward : backward;
        bool atAnEnd = (point.X == xoff && point.Y == yoff) || (point.X == xlim && point.Y == ylim);
        return atAnEnd ? TPoint{(xoff + xlim) / 2, (yoff + ylim) / 2} : point;
    }

    const int* A;
    const int* B;
    std::vector<char>& Removed;
    std::vector<char>& Added;
    std::vector<int> Forward;
    std::vector<int> Backward;
    int Offset;  // diagonal 0 at this index
    int CostLimit;
};

// Which lines of `base` are removed and which of `working` added in a short
// edit script. Lines that occur in one version only are set aside first (they
// cannot be part of a common subsequence), which leaves the search little to
// do when most changed lines are new text.
void MarkChanges(const TText& base, const TText& working, std::vector<char>& removed,
                 std::vector<char>& added) {
    const int n = base.Count(), m = working.Count();
    std::vector<int> a(n), b(m);
    std::vector<std::uint8_t> sides;  // per line number: 1 in base, 2 in working
    {
        TLineNumbering numbering(std::size_t(n) + std::size_t(m));
        for (int i = 0; i < n; ++i) {
            a[i] = numbering.Of(base.Line(i));
        }
        for (int j = 0; j < m; ++j) {
            b[j] = numbering.Of(working.Line(j));
        }
        sides.assign(numbering.Count(), 0);
    }
    for (int number : a) {
        sides[number] |= 1;
    }
    for (int number : b) {
        sides[number] |= 2;
    }
    removed.assign(n, 1);
    added.assign(m, 1);
    // the lines found in both versions, and where each came from
    auto common = [&sides](const std::vector<int>& lines, std::vector<int>& kept,
                           std::vector<int>& at) {
        for (int i = 0; i < int(lines.size()); ++i) {
            if (sides[lines[i]] == 3) {
                kept.push_back(lines[i]);
                at.push_back(i);
            }
        }
    };
    std::vector<int> keptA, atA, keptB, atB;
    common(a, keptA, atA);
    common(b, keptB, atB);
    std::vector<char> keptRemoved(keptA.size(), 0), keptAdded(keptB.size(), 0);
    TMyers(keptA, keptB, keptRemoved, keptAdded).Run();
    for (std::size_t k = 0; k < keptA.size(); ++k) {
        removed[atA[k]] = keptRemoved[k];
    }
    for (std::size_t k = 0; k < keptB.size(); ++k) {
        added[atB[k]] = keptAdded[k];
    }
}

}  // namespace

TText::TText(std::string content) : Content(std::move(content)) {
    if (Content.empty() || Content.size() > MaxSize) {
        return;
    }
    const char* data = Content.data();
    const std::size_t size = Content.size();
    std::size_t start = 0;
    while (start < size) {
        Starts.push_back(std::uint32_t(start));
        const void* end = std::memchr(data + start, '\n', size - start);
        start = end ? std::size_t(static_cast<const char*>(end) - data) + 1 : size + 1;
    }
    Starts.push_back(std::uint32_t(start));
}

TSideBySide AlignLines(const TText& base, const TText& working) {
    std::vector<char> removed, added;
    MarkChanges(base, working, removed, added);
    const int n = base.Count(), m = working.Count();
    TSideBySide result;
    result.Rows.reserve(std::size_t(n) + std::size_t(std::count(added.begin(), added.end(), 1)));
    std::vector<int> removedRun, addedRun;
    for (int i = 0, j = 0; i < n || j < m;) {
        if (i < n && (removed[i] || j == m)) {
            removedRun.push_back(i++);
        } else if (j < m && (added[j] || i == n)) {
            addedRun.push_back(j++);
        } else {
            AddChangeRun(base, working, removedRun, addedRun, result);
            removedRun.clear();
            addedRun.clear();
            result.Rows.push_back({i++, j++, TLineChange::lcSame});
        }
    }
    AddChangeRun(base, working, removedRun, addedRun, result);
    return result;
}

bool LooksBinary(std::string_view content) {
    return content.substr(0, 8000).find('\0') != std::string_view::npos;
}

int NextBlock(const std::vector<int>& blocks, int row) {
    auto next = std::upper_bound(blocks.begin(), blocks.end(), row);
    return next == blocks.end() ? -1 : int(next - blocks.begin());
}

int PreviousBlock(const std::vector<int>& blocks, int row) {
    auto next = std::lower_bound(blocks.begin(), blocks.end(), row);
    return next == blocks.begin() ? -1 : int(next - blocks.begin()) - 1;
}

}  // namespace brimlow
