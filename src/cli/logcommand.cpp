// brimlow-cli log: the project's history.
#include <iostream>
#include <string_view>

#include "cli/cli.h"
#include "cli/json.h"
#include "core/changedpaths.h"
#include "core/showntext.h"

namespace brimlow::cli {

namespace {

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
        for (const auto& [mark, path] : ChangedPaths(*record)) {
            out.append(pathSeparator).append("{\"mark\":");
            AppendJsonString(out, mark);
            out.append(",\"path\":");
            AppendJsonString(out, path);
            out += '}';
            pathSeparator = ",";
        }
        out.append("]}");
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
        for (const auto& [mark, path] : ChangedPaths(*record)) {
            std::cout << mark << ' ' << path << '\n';
        }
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
    SetUpBackEnd(vc, callback, options, options.Operands.empty() ? "" : options.Operands[0], {});
    TChangeLogList list;
    const bool read = vc.GetLog(list);
    // A history cut short still shows what was read before the failure.
    if (read || !list.empty()) {
        if (options.Json) {
            PrintLogJson(list);
        } else {
            PrintLogText(list);
        }
    }
    if (!read) {
        std::cout << std::flush;
        return Failure(vc, vc.Outcome.Reason.empty() ? std::string("no log could be read")
                                                     : vc.Outcome.Reason);
    }
    return 0;
}

}  // namespace brimlow::cli
