// The project's history: one svn log run, one record per log entry.
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/markedtext.h"
#include "base/processrunner.h"
#include "svn/elementstream.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// Change marks indexed by TLogAction: other, modified, added, deleted.
constexpr std::string_view ChangeMarks = "?*+-";

std::unique_ptr<TChangeLog> ToChangeLog(const TLogEntry& entry) {
    auto record = std::make_unique<TChangeLog>();
    record->Revision = std::to_string(entry.Revision);
    record->Author = entry.Author;
    record->Date = entry.Date;
    record->Message = entry.Msg;
    for (const auto& path : entry.Paths) {
        record->Paths += ChangeMarks.at(static_cast<std::size_t>(path->Action));
        record->Paths.append(" ").append(path->Path).append("\r");
    }
    return record;
}

}  // namespace

bool TSVNVersionControl::GetLog(TChangeLogList& list) {
    // Files are updated one by one, so the project folder keeps an old
    // revision, and svn's default range stops there: the history runs to HEAD.
    return ReadLog(TSvnArgs("log -v --xml -r HEAD:0"), list);
}

bool TSVNVersionControl::GetLogPage(const TLogQuery& query, TChangeLogList& list) {
    TSvnArgs args("log -v --xml --limit");
    args.OptionValue(std::to_string(std::max(query.Limit, 1)), false).Words("-r");
    args.OptionValue((query.From < 0 ? std::string("HEAD") : std::to_string(query.From)) + ":0",
                     false);
    if (!query.Url.empty()) {
        args.PegPath(query.Url, "HEAD");
    } else if (!query.Path.empty()) {
        args.Path(HistoryTarget(query.Path));
    }
    return ReadLog(args, list);
}

std::string TSVNVersionControl::HistoryTarget(const std::string& path) {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(ProjectPath) / path, error)) {
        return path;
    }
    return RepositoryTarget(path);
}

// The document is read while svn prints it: reading adds little to svn's own
// time. Entries read before a failure stay in the list: a history cut short by
// the server still shows its newest part.
bool TSVNVersionControl::ReadLog(const TSvnArgs& args, TChangeLogList& list) {
    std::size_t before = list.size();
    try {
        auto append = [&list](const pugi::xml_node& node) {
            TLogEntry entry;
            entry.Load(node);
            list.push_back(ToChangeLog(entry));
        };
        const TElementPath path{"log", {}, "logentry"};
        std::optional<TElementStream> log(std::in_place, path, append);
        ReadSvn(
            args,
            [&log](std::string_view piece) {
                log->Feed(piece);
                return !log->Failed();
            },
            false,
            [&] {
                list.resize(before);
                log.emplace(path, append);
            });
        return FinishLog(*log);
    } catch (const EProcessCancelled&) {
        NoteCancelled();
        return false;
    } catch (const std::exception& error) {
        LogLine(FillText(TrNoop("Svn: the history could not be read: %1"), {error.what()}));
        Outcome.Fail(error.what());
        return false;
    }
}

bool TSVNVersionControl::FinishLog(TElementStream& log) {
    std::string problem;
    if (log.Empty()) {
        problem = TrNoop("Svn: svn printed no history");
    } else {
        try {
            log.Finish();
        } catch (const std::exception& error) {
            problem =
                FillText(TrNoop("Svn: the history document is cut short: %1"), {error.what()});
        }
    }
    if (problem.empty() && ExitStatus == 0) {
        return true;
    }
    LogErrorOutput();
    FailWithErrorOutput(problem.empty() ? TrNoop("Svn: svn could not read the whole history")
                                        : problem);
    return false;
}

}  // namespace brimlow
