// brimlow-cli blame: who last changed each line of a file.
#include <cstdio>
#include <ctime>
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"

namespace brimlow::cli {

namespace {

// svn's ISO date ("2024-01-02T03:04:05.123456Z", UTC) as svn blame -v shows
// it, in local time: "2024-01-02 04:04:05 +0100 (Tue, 02 Jan 2024)"; the text
// itself when it is not such a date.
std::string HumanDate(const std::string& iso) {
    std::tm utc{};
    // Six numbers must be read for the text to count as a date. The fraction and the Z after the
    // seconds are not looked at.
    if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
        return iso;
    }
    // std::tm counts years from 1900 and months from 0, so 2024-01 becomes 124 and 0.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would take them for local time and shift the result
    // by the zone's offset.
    std::time_t time = timegm(&utc);
    std::tm local{};
    char text[64];
    // strftime returns 0 when the text does not fit, and the buffer must not be read then.
    if (localtime_r(&time, &local) == nullptr ||
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z (%a, %d %b %Y)", &local) == 0) {
        return iso;
    }
    return text;
}

void PrintBlameText(const TBlameResult& result) {
    std::string out;
    char columns[128];
    for (const TBlameLine& line : result.Lines) {
        if (line.Revision > 0) {
            // The widths are minimums, so a long author pushes the rest of its row to the right.
            // The buffer limits only these two columns; the date and the line's text are appended
            // outside it.
            std::snprintf(columns, sizeof columns, "%6d %10s ", line.Revision, line.Author.c_str());
            out.append(columns).append(HumanDate(line.Date));
        } else {
            // The 44 columns are the length of a date from HumanDate such as "2024-01-02 04:04:05
            // +0100 (Tue, 02 Jan 2024)", so the texts of lines without a commit line up with the
            // others.
            std::snprintf(columns, sizeof columns, "%6s %10s %44s", "-", "-", "-");
            out.append(columns);
        }
        out.append(" ").append(line.Text).append("\n");
        WriteBlock(out, std::cout);
    }
    WriteBlock(out, std::cout, true);
}

// One object per line; a line without a commit has null revision, author and date.
void PrintBlameJson(const TBlameResult& result) {
    std::string out = "[";
    const char* separator = "\n";
    std::size_t number = 0;
    for (const TBlameLine& line : result.Lines) {
        // Lines are counted from 1, as the number is raised before it is written.
        out.append(separator).append("{\"line\":").append(std::to_string(++number));
        if (line.Revision > 0) {
            out.append(",\"revision\":").append(std::to_string(line.Revision));
            out.append(",\"author\":");
            AppendJsonString(out, line.Author);
            out.append(",\"date\":");
            // The date stays in svn's ISO form here; only the text output turns it into local
            // time.
            AppendJsonString(out, line.Date);
        } else {
            out.append(",\"revision\":null,\"author\":null,\"date\":null");
        }
        out.append(",\"text\":");
        AppendJsonString(out, line.Text);
        out += '}';
        separator = ",\n";
        WriteBlock(out, std::cout);
    }
    out.append("\n]\n");
    WriteBlock(out, std::cout, true);
}

}  // namespace

// Takes "[DIR] PATH". The result is tested in a fixed order, cancelled, binary, then failed, and
// each of them ends with the failure status before any blame is printed.
int RunBlame(const TOptions& options) {
    if (options.Operands.empty() || options.Operands.size() > 2) {
        return UsageError("blame takes a path, after a folder if given");
    }
    const bool withFolder = options.Operands.size() == 2;
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, withFolder ? options.Operands[0] : "", {});
    const std::string& path = options.Operands.back();
    TBlameResult result =
        vc.Blame({.Path = path, .Revision = options.Revision, .Force = options.Force});
    const TOperationOutcome& outcome = result.Outcome;
    // A cancelled blame ends without a message of its own.
    if (outcome.Cancelled()) {
        return ExitFailure;
    }
    // Tested before the general failure, so that the user reads the hint about --force instead of
    // an error text.
    if (result.Binary) {
        std::cerr << "brimlow-cli: " << path << " is a binary file; --force blames it as text\n";
        return ExitFailure;
    }
    if (outcome.Failed()) {
        std::cerr << "brimlow-cli: no blame of " << path << "\n"
                  << outcome.ErrorText() << "\n"
                  << std::flush;
        return ExitFailure;
    }
    if (options.Json) {
        PrintBlameJson(result);
    } else {
        PrintBlameText(result);
    }
    return 0;
}

}  // namespace brimlow::cli
