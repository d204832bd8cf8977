#include "comparer/linediff.h"

#include <dtl/dtl.hpp>

#include <algorithm>

namespace brimlow {

namespace {

// The rows of one run of differences: `removed` and `added` hold line indexes.
void AddChangeRun(const std::vector<int>& removed, const std::vector<int>& added,
                  TSideBySide& result) {
    if (removed.empty() && added.empty()) {
        return;
    }
    result.Blocks.push_back(int(result.Rows.size()));
    std::size_t paired = std::min(removed.size(), added.size());
    for (std::size_t i = 0; i < std::max(removed.size(), added.size()); ++i) {
        if (i < paired) {
            result.Rows.push_back({removed[i], added[i], TLineChange::lcChanged});
        } else if (i < removed.size()) {
            result.Rows.push_back({removed[i], -1, TLineChange::lcRemoved});
        } else {
            result.Rows.push_back({-1, added[i], TLineChange::lcAdded});
        }
    }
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
            AddChangeRun(removed, added, result);
            removed.clear();
            added.clear();
            result.Rows.push_back(
                {int(info.beforeIdx) - 1, int(info.afterIdx) - 1, TLineChange::lcSame});
        }
    }
    AddChangeRun(removed, added, result);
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
