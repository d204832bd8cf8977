// brimlow-cli status: every item of the working copy with svn's facts about it.
#include <array>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/json.h"
#include "svn/statusclassifier.h"
#include "svn/svnversioncontrol.h"

namespace brimlow::cli {

namespace {

void AppendMember(std::string& out, std::string_view name, std::string_view text) {
    out.append(",\"").append(name).append("\":");
    AppendJsonString(out, text);
}

// The lock on an item as one member; none when there is no lock. "here" says
// whether this working copy holds its token.
void AppendLock(std::string& out, const TItemFacts& facts) {
    const TItemLock* lock = facts.ReposLock() ? facts.ReposLock() : facts.HereLock();
    if (lock == nullptr) {
        return;
    }
    out.append(",\"lock\":{\"owner\":");
    AppendJsonString(out, lock->Owner);
    AppendMember(out, "comment", lock->Comment);
    AppendMember(out, "created", lock->Created);
    bool here = facts.HereLock() != nullptr && facts.HereLock()->Token == lock->Token;
    out.append(",\"here\":").append(JsonBool(here)).append("}");
}

// What svn says of the item; the texts only when the item has them.
void AppendFacts(std::string& out, const TItemFacts& facts) {
    AppendMember(out, "item", ItemStatusWord(facts.Item));
    AppendMember(out, "props", ItemStatusWord(facts.Props));
    AppendMember(out, "reposItem", ItemStatusWord(facts.ReposItem));
    AppendMember(out, "reposProps", ItemStatusWord(facts.ReposProps));
    out.append(",\"copied\":").append(JsonBool(facts.Copied));
    out.append(",\"switched\":").append(JsonBool(facts.Switched));
    out.append(",\"treeConflict\":").append(JsonBool(facts.TreeConflicted));
    out.append(",\"revision\":").append(std::to_string(facts.Revision));
    out.append(",\"commitRevision\":").append(std::to_string(facts.CommitRevision));
    AppendMember(out, "commitAuthor", facts.CommitAuthor);
    for (auto [name, text] :
         {std::pair{"movedFrom", &facts.MovedFrom()}, std::pair{"movedTo", &facts.MovedTo()},
          std::pair{"changelist", &facts.ChangeList()}}) {
        if (!text->empty()) {
            AppendMember(out, name, *text);
        }
    }
    AppendLock(out, facts);
}

// The item's path on disk as a member, written from its two parts.
void AppendFullPath(std::string& out, const TFileStatus& item) {
    out.append(",\"fullPath\":\"");
    if (item.Root) {
        AppendJsonText(out, *item.Root);
        AppendJsonText(out, item.Path);
    }
    out += '"';
}

void PrintStatus(const TFileStatusList& list, bool json) {
    if (!json) {
        for (const auto& item : list) {
            std::cout << FileStateText(item->State) << '\t' << ShownName(item->Path) << '\n';
        }
        return;
    }
    // Built in blocks without a string per field: a scan may hold 100,000 records.
    // What follows the paths depends only on the state, so it is written once.
    std::array<std::string, FileStateCount> stateFields;
    for (int state = 0; state < FileStateCount; ++state) {
        auto value = static_cast<TFileState>(state);
        stateFields[state] = ",\"state\":" + JsonString(FileStateName(value)) +
                             ",\"stateText\":" + JsonString(FileStateText(value));
    }
    std::string out = "[";
    const char* separator = "\n";
    for (const auto& item : list) {
        out.append(separator).append("{\"path\":");
        AppendJsonString(out, item->Path);
        AppendFullPath(out, *item);
        out.append(",\"isDirectory\":").append(JsonBool(item->IsDirectory));
        out.append(stateFields[static_cast<int>(item->State)]);
        AppendFacts(out, item->Facts);
        out.append("}");
        separator = ",\n";
        WriteBlock(out, std::cout);
    }
    out.append("\n]\n");
    WriteBlock(out, std::cout, true);
}

}  // namespace

int RunStatus(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("status takes one folder");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, options.Operands.empty() ? "" : options.Operands[0], {});
    TFileStatusList list;
    bool ok = vc.GetStatus(list);
    PrintStatus(list, options.Json);
    return ok ? 0 : ExitFailure;
}

}  // namespace brimlow::cli
