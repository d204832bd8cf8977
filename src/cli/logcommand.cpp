// brimlow-cli log: the project's history.
#include <iostream>
#include <string_view>

#include "cli/cli.h"
#include "cli/json.h"
#include "core/showntext.h"

namespace brimlow::cli {

namespace {

// The changed paths of a record: a mark, a blank and the path per CR-ended line.
std::vector<std::pair<std::string_view, std::string_view>> ChangedPaths(std::string_view paths) {
    // The pairs are views into `paths`, not copies, so the text behind it must outlive the result.
    // "M /trunk/a\rA /trunk/b\r" gives ("M", "/trunk/a") and ("A", "/trunk/b").
    std::vector<std::pair<std::string_view, std::string_view>> result;
    while (!paths.empty()) {
        std::size_t end = paths.find('\r');
        // Without a further CR, `end` is npos and substr takes the whole rest, so a last line
        // needs no terminator.
        std::string_view line = paths.substr(0, end);
        // Shorter lines are skipped, because substr(2) would throw on them. A line of exactly two
        // characters passes and gives an empty path.
        if (line.size() >= 2) {
            result.emplace_back(line.substr(0, 1), line.substr(2));
        }
        // Setting the rest to an empty view after the last line is what ends the loop.
        paths = end == std::string_view::npos ? std::string_view() : paths.substr(end + 1);
    }
    return result;
}

// Built in blocks without a string per field: a history may hold 10,000 revisions.
void PrintLogJson(const TChangeLogList& list) {
    std::string out = "[";
    const char* separator = "\n";
    for (const auto& record : list) {
        out.append(separator).append("{\"revision\":").append(record->Revision);
        out.append(",\"author\":");
        AppendJsonString(out, record->Author);
        out.append(",\"date\":");
        AppendJsonString(out, record->Date);
        out.append(",\"message\":");
        AppendJsonString(out, record->Message);
        out.append(",\"paths\":[");
        const char* pathSeparator = "";
        // The views point into the record, which `list` keeps alive while the loop runs.
        for (const auto& [mark, path] : ChangedPaths(record->Paths)) {
            out.append(pathSeparator).append("{\"mark\":");
            AppendJsonString(out, mark);
            out.append(",\"path\":");
            AppendJsonString(out, path);
            out += '}';
            pathSeparator = ",";
        }
        out.append("]}");
        // Changes from a bare line break to a comma and line break after the first record, so no
        // comma precedes the first or follows the last.
        separator = ",\n";
        WriteBlock(out, std::cout);
    }
    out.append("\n]\n");
    WriteBlock(out, std::cout, true);
}

void PrintLogText(const TChangeLogList& list) {
    for (const auto& record : list) {
        std::cout << 'r' << record->Revision << " | " << record->Author << " | " << record->Date
                  << '\n';
        for (const auto& [mark, path] : ChangedPaths(record->Paths)) {
            std::cout << mark << ' ' << path << '\n';
        }
        // The blank line ahead of the message parts it from the paths; a record without paths has
        // it straight after the header.
        std::cout << '\n' << record->Message << "\n\n";
    }
}

}  // namespace

int RunLog(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("log takes one folder");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    // An absent operand is passed as "", which ProjectFolder turns into the current folder.
    SetUpBackEnd(vc, callback, options, options.Operands.empty() ? "" : options.Operands[0], {});
    TChangeLogList list;
    const bool read = vc.GetLog(list);
    // A history cut short still shows what was read before the failure.
    if (read || !list.empty()) {
        // After a partial read the JSON array is still closed properly, so a script can tell a cut
        // history only by the exit status and standard error.
        if (options.Json) {
            PrintLogJson(list);
        } else {
            PrintLogText(list);
        }
    }
    if (!read) {
        std::cout << std::flush;
        // The back end's own reason is preferred; the fixed text covers a failure that left none.
        return Failure(vc, vc.Outcome.Reason.empty() ? std::string("no log could be read")
                                                     : vc.Outcome.Reason);
    }
    return 0;
}

}  // namespace brimlow::cli
