// brimlow-cli branches: the lines of a working copy's repository.
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/linecommand.h"
#include "core/showntext.h"
#include "svn/svnbranches.h"

namespace brimlow::cli {

namespace {

// Turns a line's kind into the word printed as "kind" in JSON. Other leaves the switch and shares
// the final return, which also covers a value outside the enumeration.
std::string_view KindName(TLineKind kind) {
    switch (kind) {
        case TLineKind::Trunk:
            return "trunk";
        case TLineKind::Branch:
            return "branch";
        case TLineKind::Tag:
            return "tag";
        case TLineKind::Other:
            break;
    }
    return "other";
}

void PrintLines(const std::vector<TLineEntry>& lines, bool json) {
    if (!json) {
        for (const TLineEntry& line : lines) {
            // The marker is two characters wide in both cases, so the names start in the same
            // column.
            std::cout << (line.Current ? "* " : "  ") << ShownName(line.Text) << "\tr"
                      << line.LastChange.Revision << '\t' << ShownName(line.LastChange.Author)
                      << '\t' << line.LastChange.Date << '\t' << ShownName(line.Url) << '\n';
        }
        return;
    }
    std::cout << "[";
    // The first object follows a bare line break and later ones a comma, so no comma is left over
    // at the end.
    const char* separator = "\n";
    for (const TLineEntry& line : lines) {
        std::cout << separator << "{\"line\":" << JsonString(line.Text)
                  << ",\"kind\":" << JsonString(KindName(line.Kind))
                  << ",\"name\":" << JsonString(line.Name) << ",\"url\":" << JsonString(line.Url)
                  << ",\"revision\":" << line.LastChange.Revision
                  << ",\"author\":" << JsonString(line.LastChange.Author)
                  << ",\"date\":" << JsonString(line.LastChange.Date)
                  << ",\"current\":" << JsonBool(line.Current) << "}";
        separator = ",\n";
    }
    std::cout << "\n]\n";
}

}  // namespace

// Takes at most one folder; without it the back end gets an empty one. The lines are printed only
// after ListLines has succeeded, so a failure leaves standard output empty, in JSON mode too.
int RunBranches(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("branches takes one folder");
    }
    TLineCommand command(options, options.Operands.empty() ? "" : options.Operands[0], false);
    std::vector<TLineEntry> lines;
    TLineWorkResult result = TSvnBranches(command.Vc).ListLines(lines);
    if (!result.Ok()) {
        // Reached only after a failure, so there is no done text to give.
        return ReportLineWork(command.Vc, result, "");
    }
    PrintLines(lines, options.Json);
    return 0;
}

}  // namespace brimlow::cli
