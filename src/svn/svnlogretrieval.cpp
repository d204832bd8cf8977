// The project's history: one svn log run, one record per log entry.
#include <pugixml.hpp>

#include <optional>

#include "svn/elementstream.h"
#include "svn/processrunner.h"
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

// The document is read while svn prints it: reading adds little to svn's own
// time. What was read of a document that turns out unreadable is dropped.
bool TSVNVersionControl::GetLog(TChangeLogList& list) {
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
            TSvnArgs("log -v --xml"), [&log](std::string_view piece) { log->Feed(piece); }, false,
            [&] {
                list.resize(before);
                log.emplace(path, append);
            });
        if (log->Empty()) {
            return false;
        }
        log->Finish();
        return true;
    } catch (const EProcessCancelled&) {
        list.resize(before);
        LogLine(CancelledMessage);
        return false;
    } catch (...) {
        list.resize(before);
        return false;
    }
}

}  // namespace brimlow
