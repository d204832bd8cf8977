#include "comparer/linediff.h"

#include <dtl/dtl.hpp>

#include <algorithm>

namespace brimlow {

namespace {

using TLines = std::vector<std::string>;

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
std::vector<std::pair<int, int>> PairLines(const TLines& base, const TLines& working,
                                           const std::vector<int>& removed,
                                           const std::vector<int>& added) {
    const int r = int(removed.size());
    const int a = int(added.size());
    std::vector<std::pair<int, int>> pairs;
    if (std::int64_t(r) * a <= MaxPairingCells) {
        // best[i][j]: the best total similarity of the first i removed and j added lines
        std::vector<std::vector<double>> best(r + 1, std::vector<double>(a + 1, 0));
        auto pairScore = [&](int i, int j) {
            double similarity = Similarity(base[removed[i]], working[added[j]]);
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
void AddChangeRun(const TLines& base, const TLines& working, const std::vector<int>& removed,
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

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TSideBySide AlignLines(const std::vector<std::string>& base,
                       const std::vector<std::string>& working) {
    dtl::Diff<std::string, std::vector<std::string>> diff(base, working);
    diff.compose();
    TSideBySide result;
    std::vector<int> removed;
    std::vector<int> added;
    // dtl numbers lines from 1
    for (const auto& [line, info] : diff.getSes().getSequence()) {
        if (info.type == dtl::SES_DELETE) {
            removed.push_back(int(info.beforeIdx) - 1);
        } else if (info.type == dtl::SES_ADD) {
            added.push_back(int(info.afterIdx) - 1);
        } else {
            AddChangeRun(base, working, removed, added, result);
            removed.clear();
            added.clear();
            result.Rows.push_back(
                {int(info.beforeIdx) - 1, int(info.afterIdx) - 1, TLineChange::lcSame});
        }
    }
    AddChangeRun(base, working, removed, added, result);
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
