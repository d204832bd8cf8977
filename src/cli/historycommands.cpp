// brimlow-cli log and props: the project's history and one item's properties.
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
    // The bracket and the separators are split so that an empty list still gives a valid array:
    // "[" here, then a line break and "]" at the end.
    std::string out = "[";
    const char* separator = "\n";
    for (const auto& record : list) {
        // The revision goes in without quotes or escaping, as a JSON number, so the field must
        // hold digits only.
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
        // Runs after each whole record, so `out` never carries more than a block not yet full plus
        // one record, however long the history is.
        WriteBlock(out, std::cout);
    }
    out.append("\n]\n");
    // The last block is usually below the 256 KB limit; without `all` set it would stay in `out`
    // and be lost.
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

void PrintProperties(const TStringList& list, bool json) {
    if (!json) {
        // A value's line breaks are escaped, so it cannot forge a line of its own.
        for (std::size_t i = 0; i < list.Count(); ++i) {
            // Name and value go through ShownName separately, so the "=" and the line break
            // between entries are written by this code alone.
            std::cout << ShownName(list.Name(i)) << '=' << ShownName(list.ValueFromIndex(i))
                      << '\n';
        }
        return;
    }
    std::cout << "[";
    const char* separator = "\n";
    for (std::size_t i = 0; i < list.Count(); ++i) {
        std::string_view value = list.ValueFromIndex(i);
        std::cout << separator << "{\"name\":" << JsonString(list.Name(i))
                  << ",\"value\":" << JsonString(value);
        // The extra field appears only for values that are not valid UTF-8, so a reader should
        // prefer "base64" when it is present and take "value" otherwise.
        if (!IsValidUtf8(value)) {
            // A binary value: "value" shows it with U+FFFD for the bytes that
            // are not text, "base64" holds it exactly.
            std::cout << ",\"base64\":\"" << EncodeBase64(value) << "\"";
        }
        std::cout << "}";
        separator = ",\n";
    }
    std::cout << "\n]\n";
}

}  // namespace

int RunLog(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("log takes one folder");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    // The empty sink drops svn's console text, which leaves standard output to the history alone.
    SetUpBackEnd(vc, callback, options, options.Operands.empty() ? "" : options.Operands[0], {});
    TChangeLogList list;
    // GetLog can fail and still have filled `list`. Three results follow: success prints even an
    // empty list ("[" and "]" in JSON), a partial failure prints the records and then fails, and a
    // failure without records prints no history.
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
        // Pushes the partial history out first, so that the error message follows it on a shared
        // terminal.
        std::cout << std::flush;
        return Failure(vc, vc.Outcome.Reason.empty() ? std::string("no log could be read")
                                                     : vc.Outcome.Reason);
    }
    return 0;
}

int RunProps(const TOptions& options) {
    // Unlike log, the folder has no default here: a single operand could be either the folder or
    // the path.
    if (options.Operands.size() != 2) {
        return UsageError("props takes a folder and a path");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, options.Operands[0], {});
    TStringList list;
    try {
        // A false result and an exception both end in Failure with status 1, before anything
        // reaches standard output.
        if (!vc.GetProperties(options.Operands[1], list)) {
            return Failure(vc, "no properties read for " + ShownName(options.Operands[1]));
        }
    } catch (const std::exception& error) {
        return Failure(vc, error.what());
    }
    PrintProperties(list, options.Json);
    return 0;
}

}  // namespace brimlow::cli
