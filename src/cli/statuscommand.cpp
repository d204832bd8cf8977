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

// Texts a scan's records share, escaped once: the members from "isDirectory"
// to "treeConflict", which follow from a few facts (a scan's items share a
// handful of combinations), the full path's member up to the root's end, and
// the last author's member (a team's items have a handful of authors). A record
// is then written in a few appends.
struct TSharedJson {
    std::unordered_map<std::uint32_t, std::string> Middles;
    std::uint32_t LastMiddleKey = ~std::uint32_t(0);
    const std::string* LastMiddle = nullptr;
    const std::string* Root = nullptr;
    std::string FullPathOpener;  // ","fullPath":" and the root
    TInternedText Author;
    std::string AuthorMember;
};

// The members from "isDirectory" to "treeConflict".
const std::string& MiddleMembers(TSharedJson& shared, const TFileStatus& item) {
    const TItemFacts& facts = item.Facts;
    auto bits = [](auto value) { return static_cast<std::uint32_t>(value); };
    static_assert(FileStateCount <= 16, "a state takes four bits of the key");
    const std::uint32_t key = facts.StatusBits() | bits(item.State) << 16 |
                              bits(facts.Copied) << 20 | bits(facts.Switched) << 21 |
                              bits(facts.TreeConflicted) << 22 | bits(item.IsDirectory) << 23;
    if (key == shared.LastMiddleKey) {
        return *shared.LastMiddle;
    }
    std::string& members = shared.Middles[key];
    if (members.empty()) {
        members.append(",\"isDirectory\":").append(JsonBool(item.IsDirectory));
        AppendMember(members, "state", FileStateName(item.State));
        AppendMember(members, "stateText", FileStateText(item.State));
        AppendMember(members, "item", ItemStatusWord(facts.Item));
        AppendMember(members, "props", ItemStatusWord(facts.Props));
        AppendMember(members, "reposItem", ItemStatusWord(facts.ReposItem));
        AppendMember(members, "reposProps", ItemStatusWord(facts.ReposProps));
        members.append(",\"copied\":").append(JsonBool(facts.Copied));
        members.append(",\"switched\":").append(JsonBool(facts.Switched));
        members.append(",\"treeConflict\":").append(JsonBool(facts.TreeConflicted));
    }
    shared.LastMiddleKey = key;
    shared.LastMiddle = &members;
    return members;
}

// Appends the revision and the last commit's revision in one append: this
// runs for every item.
void AppendRevisions(std::string& out, const TItemFacts& facts) {
    static constexpr std::string_view revision = ",\"revision\":";
    static constexpr std::string_view commitRevision = ",\"commitRevision\":";
    constexpr std::size_t longestNumber = 11;  // "-2147483648"
    char text[revision.size() + commitRevision.size() + 2 * longestNumber];
    char* end = std::copy(revision.begin(), revision.end(), text);
    end = std::to_chars(end, end + longestNumber, facts.Revision).ptr;
    end = std::copy(commitRevision.begin(), commitRevision.end(), end);
    end = std::to_chars(end, end + longestNumber, facts.CommitRevision).ptr;
    out.append(text, end);
}

// What svn says of the item that is not in the shared members; the texts only
// when the item has them.
void AppendFacts(std::string& out, TSharedJson& shared, const TItemFacts& facts) {
    AppendRevisions(out, facts);
    if (shared.AuthorMember.empty() || facts.CommitAuthor != shared.Author) {
        shared.Author = facts.CommitAuthor;
        shared.AuthorMember.clear();
        AppendMember(shared.AuthorMember, "commitAuthor", facts.CommitAuthor.Text());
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

// The item's path and its path on disk as members, after `opener` (which
// ends in "{\"path\":\""); the path is escaped once for both.
void AppendPaths(std::string& out, std::string_view opener, TSharedJson& shared,
                 const TFileStatus& item) {
    out.append(opener);
    const std::size_t pathAt = out.size();
    AppendJsonText(out, item.Path);
    const std::size_t pathSize = out.size() - pathAt;
    if (!item.Root) {
        out.append("\",\"fullPath\":\"\"");
        return;
    }
    if (shared.Root != item.Root.get()) {
        shared.Root = item.Root.get();
        shared.FullPathOpener = "\",\"fullPath\":\"";
        AppendJsonText(shared.FullPathOpener, *item.Root);
    }
    out.append(shared.FullPathOpener);
    out.append(out, pathAt, pathSize);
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
    std::string_view opener = "\n{\"path\":\"";
    for (const auto& item : list) {
        AppendPaths(out, opener, shared, *item);
        out.append(MiddleMembers(shared, *item));
        AppendFacts(out, shared, item->Facts);
        opener = "},\n{\"path\":\"";  // this record's end and the next one's start
        WriteBlock(out, std::cout);
    }
    out.append(list.empty() ? "\n]\n" : "}\n]\n");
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
