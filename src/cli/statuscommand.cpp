// brimlow-cli status: every item of the working copy with svn's facts about it.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Texts a scan's records share, escaped once: the members that follow from
// the state, those that follow from svn's status words and flags (a scan's
// items share a handful of combinations), the root of the full paths, and the
// last author's member (a team's items have a handful of authors).
struct TSharedJson {
    std::array<std::string, FileStateCount> States;
    std::unordered_map<std::uint32_t, std::string> Words;
    const std::string* Root = nullptr;
    std::string RootText;
    std::string Author;
    std::string AuthorMember;
};

const std::string& StateMembers(TSharedJson& shared, TFileState state) {
    std::string& members = shared.States[static_cast<std::size_t>(state)];
    if (members.empty()) {
        members = ",\"state\":" + JsonString(FileStateName(state)) +
                  ",\"stateText\":" + JsonString(FileStateText(state));
    }
    return members;
}

const std::string& WordMembers(TSharedJson& shared, const TItemFacts& facts) {
    auto byte = [](auto value) { return static_cast<std::uint32_t>(value); };
    const std::uint32_t key = byte(facts.Item) | byte(facts.Props) << 4 |
                              byte(facts.ReposItem) << 8 | byte(facts.ReposProps) << 12 |
                              byte(facts.Copied) << 16 | byte(facts.Switched) << 17 |
                              byte(facts.TreeConflicted) << 18;
    std::string& members = shared.Words[key];
    if (members.empty()) {
        AppendMember(members, "item", ItemStatusWord(facts.Item));
        AppendMember(members, "props", ItemStatusWord(facts.Props));
        AppendMember(members, "reposItem", ItemStatusWord(facts.ReposItem));
        AppendMember(members, "reposProps", ItemStatusWord(facts.ReposProps));
        members.append(",\"copied\":").append(JsonBool(facts.Copied));
        members.append(",\"switched\":").append(JsonBool(facts.Switched));
        members.append(",\"treeConflict\":").append(JsonBool(facts.TreeConflicted));
    }
    return members;
}

// Appends `member` (a literal such as ",\"revision\":") and `number` in one
// append: this runs twice for every item.
template <std::size_t N>
void AppendNumber(std::string& out, const char (&member)[N], std::int32_t number) {
    char text[N + 16];
    std::copy(member, member + N - 1, text);
    char* end = std::to_chars(text + N - 1, text + sizeof text, number).ptr;
    out.append(text, end);
}

// What svn says of the item; the texts only when the item has them.
void AppendFacts(std::string& out, TSharedJson& shared, const TItemFacts& facts) {
    out.append(WordMembers(shared, facts));
    AppendNumber(out, ",\"revision\":", facts.Revision);
    AppendNumber(out, ",\"commitRevision\":", facts.CommitRevision);
    if (shared.AuthorMember.empty() || facts.CommitAuthor != shared.Author) {
        shared.Author = facts.CommitAuthor;
        shared.AuthorMember.clear();
        AppendMember(shared.AuthorMember, "commitAuthor", facts.CommitAuthor);
    }
    out.append(shared.AuthorMember);
    if (facts.Rare) {
        for (auto [name, text] :
             {std::pair{"movedFrom", &facts.MovedFrom()}, std::pair{"movedTo", &facts.MovedTo()},
              std::pair{"changelist", &facts.ChangeList()}}) {
            if (!text->empty()) {
                AppendMember(out, name, *text);
            }
        }
        AppendLock(out, facts);
    }
}

// The item's path and its path on disk as members; the path is escaped once
// for both.
void AppendPaths(std::string& out, TSharedJson& shared, const TFileStatus& item) {
    out.append("{\"path\":\"");
    const std::size_t pathAt = out.size();
    AppendJsonText(out, item.Path);
    const std::size_t pathSize = out.size() - pathAt;
    out.append("\",\"fullPath\":\"");
    if (item.Root) {
        if (shared.Root != item.Root.get()) {
            shared.Root = item.Root.get();
            shared.RootText.clear();
            AppendJsonText(shared.RootText, *item.Root);
        }
        out.append(shared.RootText);
        out.append(out, pathAt, pathSize);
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
    TSharedJson shared;
    std::string out = "[";
    const char* separator = "\n";
    for (const auto& item : list) {
        out.append(separator);
        AppendPaths(out, shared, *item);
        out.append(",\"isDirectory\":").append(JsonBool(item->IsDirectory));
        out.append(StateMembers(shared, item->State));
        AppendFacts(out, shared, item->Facts);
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
    // The records stay until the process ends, which is right after: freeing a
    // scan's records one by one costs a good part of what writing them does.
    static auto* const list = new TFileStatusList;
    bool ok = vc.GetStatus(*list);
    PrintStatus(*list, options.Json);
    return ok ? 0 : ExitFailure;
}

}  // namespace brimlow::cli
