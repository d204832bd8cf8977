// The project's history: one svn log run, one record per log entry.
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
    try {
        std::string output;
        RunSvn(TSvnArgs("log -v --xml"), false, output);
        if (output.empty()) {
            return false;
        }
        TSvnLog log;
        log.LoadFromStream(output);
        for (const auto& entry : log.Entries) {
            list.push_back(ToChangeLog(*entry));
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace brimlow
