// brimlow-cli merge: another line's changes merged into the working copy.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/linecommand.h"
#include "core/showntext.h"
#include "svn/svnbranches.h"

namespace brimlow::cli {

namespace {

// "5,7" or "r5,r7" as revisions; false for anything else.
bool ParseRevisions(std::string_view text, std::vector<std::int32_t>& revisions) {
    // Takes one part off the front per turn. With no comma left, find returns npos and substr then
    // gives the whole rest.
    while (!text.empty()) {
        std::string_view part = text.substr(0, text.find(','));
        // Drops the part together with its comma. The last part has none, so min stops the extra
        // character from running past the end: "5,7" leaves "7", then nothing.
        text.remove_prefix(std::min(text.size(), part.size() + 1));
        part.remove_prefix(part.starts_with('r') ? 1 : 0);
        std::int32_t revision = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), revision);
        // from_chars stops at the first character that is not a digit, so "5x" parses as 5 and
        // only the end check refuses it. An empty part, as in "5,,7", or a number above 2147483647
        // sets the error; zero and negative numbers parse and fail the last test.
        if (error != std::errc() || end != part.data() + part.size() || revision <= 0) {
            return false;
        }
        revisions.push_back(revision);
    }
    return !revisions.empty();
}

}  // namespace

int RunMerge(const TOptions& options) {
    std::string dir;
    std::string source;
    std::vector<std::int32_t> revisions;
    if (!FolderAndWord(options, dir, source)) {
        return UsageError("merge takes a source line and may take a folder before it");
    }
    // Without -c the list stays empty and reaches Merge that way.
    if (!options.Revisions.empty() && !ParseRevisions(options.Revisions, revisions)) {
        return UsageError("-c takes revisions such as 5 or 5,7");
    }
    TLineCommand command(options, dir, true);
    TSvnBranches branches(command.Vc);
    std::vector<std::string> changed = branches.LocalChanges();
    // With --yes the list of local changes is still fetched but no longer stops the merge.
    if (!changed.empty() && !options.Yes) {
        std::cerr << "brimlow-cli: the copy has local changes; the merge would mix its changes "
                     "with them. Commit or revert them first, or give --yes:\n";
        for (const std::string& path : changed) {
            std::cerr << "  " << ShownName(path) << "\n";
        }
        return ExitFailure;
    }
    TLineWorkResult result = branches.Merge(source, revisions);
    return ReportLineWork(command.Vc, result,
                          "merged " + result.Url + "; the result is a local change");
}

}  // namespace brimlow::cli
