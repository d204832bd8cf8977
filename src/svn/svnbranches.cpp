/*
 * Turns line work into svn commands, and svn's answers into entries, notes and a TLineWorkResult.
 * Commands built here go through Attempt, which reads exit status and error output from the shared
 * Vc straight after the run and maps them to an outcome; Run adds the log line. Switch,
 * PreviewMerge and Merge first have ResolveLine turn a word into a URL that exists, then work with
 * that URL. MakeCopy needs the opposite, a target that does not exist yet, before it hands over to
 * CopyTo.
 */
#include "svn/svnbranches.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>

#include "base/linebreaks.h"
#include "base/markedtext.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// Matched literally in svn's output by Attempt. Postponed conflicts do not make svn fail, so the
// exit status alone would not show them.
constexpr std::string_view ConflictSummary = "Summary of conflicts";
// Exists takes either code as the answer "not there"; another failure leaves its question open.
constexpr std::string_view MissingInRepository[] = {"W170000", "E160013"};

// svn's codes for work it declines, and what the user can do about each. The
// first row whose code svn printed wins.
struct TRefusal {
    std::string_view Code;
    std::string_view Meaning;
};
// Row order decides, not the order in which svn printed: output with both E160013 and E195020
// gives the sentence of E195020. Keep the 6 equal to the number of rows. More rows than that do
// not compile, and fewer leave a row with an empty Code, which Mentions finds in every text.
constexpr std::array<TRefusal, 6> Refusals = {{
    {"E195020", TrNoop("The copy holds items of different revisions. Update the project first.")},
    {"E195016",
     TrNoop("svn does not merge into this copy as it is (local changes or a switched folder). "
            "Commit or revert the changes, or update the project first.")},
    {"E195012", TrNoop("That line shares no history with this copy.")},
    {"W170000", TrNoop("There is no such line in the repository.")},
    {"E160013", TrNoop("There is no such line in the repository.")},
    {"E160020", TrNoop("That line exists already in the repository.")},
}};

// The list document: an "svn ls --xml" answer read into entries.
class TSvnListDocument : public TSvnBase {
public:
    std::vector<TRepositoryEntry> Entries;
    void LoadFromXML(const pugi::xml_document& document) override {
        // A missing "lists" element is an error, but a missing "list" inside it is not: pugixml
        // then yields a null node without children, and Entries stays empty.
        pugi::xml_node lists = document.child("lists");
        if (!lists) {
            throw ESvnXmlError("the document has no \"lists\" element");
        }
        for (pugi::xml_node node : lists.child("list").children("entry")) {
            TRepositoryEntry entry;
            entry.Name = GetChildText(node, "name");
            std::string_view kind = node.attribute("kind").value();
            entry.Kind = kind == "dir"    ? TEntryKind::ekDir
                         : kind == "file" ? TEntryKind::ekFile
                                          : TEntryKind::ekNone;
            // A folder has no size element. from_chars then gets an empty range, fails and leaves
            // Size at its initial 0, so its result needs no check.
            std::string size = GetChildText(node, "size");
            std::from_chars(size.data(), size.data() + size.size(), entry.Size);
            entry.Commit.Load(node.child("commit"));
            Entries.push_back(std::move(entry));
        }
    }
};

bool Mentions(std::string_view text, std::string_view code) {
    return text.find(code) != std::string_view::npos;
}

std::string RevisionList(const std::vector<std::int32_t>& revisions) {
    std::string list;
    for (std::int32_t revision : revisions) {
        list.append(list.empty() ? "" : ",").append(std::to_string(revision));
    }
    return list;
}

// "merge" with the chosen revisions (all when none) of `sourceUrl` into the copy.
TSvnArgs MergeArgs(std::string_view words, const std::string& sourceUrl,
                   const std::vector<std::int32_t>& revisions) {
    // Revisions 12 and 15 give "-c 12,15" before the operands. With no -c, svn itself picks what
    // is still to be merged, so an empty list must not produce an empty option value. The source
    // comes first and the copy "." last, as svn merge expects.
    TSvnArgs args(words);
    if (!revisions.empty()) {
        args.Words("-c").OptionValue(RevisionList(revisions), false);
    }
    args.Path(sourceUrl).Path(".", false);
    return args;
}

// The lines of `text` that are not blank.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        // On a last line without a line feed, end is npos and substr takes the whole rest. The
        // break is stripped before the test for emptiness, so a line holding only a carriage
        // return counts as empty too.
        std::string line(WithoutTrailingLineBreaks(text.substr(0, end)));
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Works from a list of unchanged states, so an item state not named there counts as a change.
// Properties are tested separately: a file whose item is "normal" but whose props are "modified"
// is a local change as well.
bool IsLocalChange(const TStatusEntry& entry) {
    constexpr std::string_view unchanged[] = {"",        "none",        "normal",
                                              "ignored", "unversioned", "external"};
    bool itemChanged =
        std::find(std::begin(unchanged), std::end(unchanged), entry.WcItem) == std::end(unchanged);
    return itemChanged || entry.WcProps == "modified" || entry.WcProps == "conflicted";
}

}  // namespace

std::vector<TRepositoryEntry> ReadRepositoryList(std::string_view document) {
    TSvnListDocument list;
    list.LoadFromStream(document);
    // Entries is a member of a local object, so without the move the whole vector would be copied
    // on return.
    return std::move(list.Entries);
}

std::string MessageSummary(std::string_view message) {
    // Leading line breaks are skipped first, so a message that starts with empty lines still gets
    // a summary: "\n\nFix a\nmore" gives "Fix a". A message of line breaks only, or an empty one,
    // gives an empty string.
    std::size_t start = message.find_first_not_of("\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    message.remove_prefix(start);
    return std::string(message.substr(0, message.find_first_of("\r\n")));
}

std::optional<std::string> RefusalMeaning(std::string_view errorOutput) {
    for (const TRefusal& refusal : Refusals) {
        if (Mentions(errorOutput, refusal.Code)) {
            return std::string(refusal.Meaning);
        }
    }
    return std::nullopt;
}

TLineWorkResult TSvnBranches::Run(const TSvnArgs& args, bool showOutput, std::string& output) {
    TLineWorkResult result = Attempt(args, showOutput, output);
    // A cancelled run, or one that could not be carried out, leaves SvnErrors empty and adds
    // nothing here; its Reason goes to the caller.
    if (!result.SvnErrors.empty()) {
        Vc.LogLine(result.SvnErrors);
    }
    return result;
}

TLineWorkResult TSvnBranches::Attempt(const TSvnArgs& args, bool showOutput, std::string& output) {
    TLineWorkResult result;
    try {
        Vc.RunSvn(args, showOutput, output);
    } catch (const EProcessCancelled&) {
        Vc.LogLine(CancelledMessage);
        result.Outcome = TLineWorkOutcome::Cancelled;
        result.Reason = TrNoop("The operation was cancelled.");
        return result;
    } catch (const EProcessError& error) {
        // Outcome keeps its default, Failed. SvnErrors stays empty as well, which lets Exists tell
        // this case from a line that svn reports as missing.
        result.Reason = error.what();
        return result;
    }
    // Both tests must pass: error text from svn makes the work fail even when the exit status is
    // 0.
    if (Vc.ExitStatus == 0 && !IsSvnError(Vc.ErrorOutput)) {
        result.Outcome = TLineWorkOutcome::Done;
        result.Conflicts = output.find(ConflictSummary) != std::string::npos;
        return result;
    }
    result.SvnErrors = StripTrailingLineBreaks(Vc.ErrorOutput);
    // A code found in the table makes the outcome Refused, with a sentence the user can act on.
    // Without one it is Failed with a general sentence, and svn's own lines remain in SvnErrors.
    std::optional<std::string> meaning = RefusalMeaning(result.SvnErrors);
    result.Outcome = meaning ? TLineWorkOutcome::Refused : TLineWorkOutcome::Failed;
    result.Reason = meaning ? *meaning : TrNoop("svn could not do it.");
    return result;
}

std::optional<TCopyPlace> TSvnBranches::Locate() {
    std::unique_ptr<TSvnInfo> info = Vc.GetSvnInfo();
    // LocateLine works out the line from the URL and the root together, so a place without either
    // of them is of no use to the callers.
    if (!info || info->Entry.URL.empty() || info->Entry.Repository.Root.empty()) {
        return std::nullopt;
    }
    TCopyPlace place;
    place.Url = info->Entry.URL;
    place.Root = info->Entry.Repository.Root;
    place.Revision = info->Entry.Revision;
    place.Line = LocateLine(place.Url, place.Root);
    return place;
}

std::optional<bool> TSvnBranches::Exists(const std::string& url, TLineWorkResult& failure) {
    std::string output;
    // Attempt rather than Run, because ResolveLine tries several candidates and a missing one is
    // an ordinary answer that should not fill the log. `failure` is overwritten on each call, even
    // when the answer is true.
    failure = Attempt(TSvnArgs("info --xml").Path(url), false, output);
    if (failure.Ok()) {
        return true;
    }
    for (std::string_view code : MissingInRepository) {
        if (Mentions(failure.SvnErrors, code)) {
            return false;
        }
    }
    if (!failure.SvnErrors.empty()) {
        Vc.LogLine(failure.SvnErrors);  // svn could not say: its reason is the operation's
    }
    // Neither yes nor no, for instance after a cancel. Callers must stop here: taking it for "not
    // there" would let MakeCopy go on to copy, or ResolveLine try the next candidate.
    return std::nullopt;
}

std::optional<std::string> TSvnBranches::ResolveLine(const std::string& word,
                                                     TLineWorkResult& failure) {
    std::optional<TCopyPlace> place = Locate();
    if (!place) {
        failure.Reason = TrNoop("This folder is not a working copy.");
        return std::nullopt;
    }
    // Candidates are tried in order and the first one that exists wins, so their order settles
    // what an ambiguous word means. Each test costs one svn command.
    std::vector<std::string> candidates = LineCandidates(word, place->Root, place->Line);
    for (const std::string& url : candidates) {
        std::optional<bool> exists = Exists(url, failure);
        if (!exists) {
            return std::nullopt;
        }
        if (*exists) {
            return url;
        }
    }
    // Reached when every candidate is missing or there were none. `failure` may still hold the
    // answer about the last candidate, so outcome, error lines and reason are all replaced.
    failure.Outcome = TLineWorkOutcome::Refused;
    failure.SvnErrors.clear();  // what svn said of the last candidate only
    failure.Reason = candidates.empty()
                         ? TrNoop(
                               "This copy is not on trunk, a branch or a tag: name the line "
                               "as ^/path or as a URL.")
                         : FillText(TrNoop("There is no line %1 in the repository."), {word});
    return std::nullopt;
}

TLineWorkResult TSvnBranches::ListFolder(const std::string& url,
                                         std::vector<TRepositoryEntry>& entries) {
    std::string output;
    TLineWorkResult result = Run(TSvnArgs("ls --xml").Path(url), false, output);
    if (!result.Ok()) {
        return result;
    }
    // svn may succeed and still give text that cannot be read, so a result that was Done is turned
    // into Failed here. `entries` is assigned only after the parse has succeeded; in both failure
    // cases the caller's vector is unchanged.
    try {
        entries = ReadRepositoryList(output);
    } catch (const ESvnXmlError& error) {
        result.Outcome = TLineWorkOutcome::Failed;
        result.Reason = error.what();
    }
    return result;
}

void TSvnBranches::AppendLines(const std::string& folderUrl, TLineKind kind,
                               std::vector<TLineEntry>& lines, TLineWorkResult& result) {
    std::vector<TRepositoryEntry> entries;
    // Replaces the caller's result. When the listing fails, `entries` is empty, the loop adds
    // nothing and the failure is passed on through `result`.
    result = ListFolder(folderUrl, entries);
    for (const TRepositoryEntry& entry : entries) {
        // Only folders are lines; a file lying directly in the branches or tags folder is skipped.
        if (entry.Kind != TEntryKind::ekDir) {
            continue;
        }
        TLineEntry line{.Kind = kind, .Name = entry.Name, .LastChange = entry.Commit};
        line.Text = (kind == TLineKind::Tag ? "tags/" : "branches/") + entry.Name;
        // Only the listed name is escaped, since folderUrl is a URL already. Name and Text keep
        // the name as svn listed it, for display and for the comparison with the copy's own line.
        line.Url = folderUrl + "/" + EscapeUrlPath(entry.Name);
        lines.push_back(std::move(line));
    }
}

TLineWorkResult TSvnBranches::ListLines(std::vector<TLineEntry>& lines) {
    std::optional<TCopyPlace> place = Locate();
    if (!place) {
        return {.Reason = TrNoop("This folder is not a working copy.")};
    }
    const TRepositoryLine& here = place->Line;
    if (here.Kind == TLineKind::Other) {
        // The copy's own line; its last change is that of its folder.
        std::unique_ptr<TSvnInfo> info = Vc.GetSvnInfo();
        // TCopyPlace carries no commit, so the info is asked for a second time. If that fails, the
        // line is still listed, with an empty last change.
        lines.push_back({.Kind = TLineKind::Other,
                         .Text = here.Text(),
                         .Url = place->Url,
                         .LastChange = info ? info->Entry.Commit : TCommit(),
                         .Current = true});
        return {.Outcome = TLineWorkOutcome::Done};
    }
    // ProjectFolder is empty when trunk, branches and tags sit directly in the root. Otherwise a
    // folder "app" gives the root followed by "/app"; the slash is added only then, to avoid a
    // double one.
    std::string project =
        place->Root + (here.ProjectFolder.empty() ? "" : "/" + here.ProjectFolder);
    std::vector<TRepositoryEntry> folders;
    TLineWorkResult result = ListFolder(project, folders);
    for (const TRepositoryEntry& folder : folders) {
        if (folder.Name == "trunk") {
            lines.push_back({.Kind = TLineKind::Trunk,
                             .Text = "trunk",
                             .Url = project + "/trunk",
                             .LastChange = folder.Commit});
        } else if (result.Ok() && (folder.Name == "branches" || folder.Name == "tags")) {
            // AppendLines overwrites `result`, so the Ok() test before this call keeps the first
            // failure: if "branches" cannot be listed, "tags" is not asked for and the failure is
            // returned along with the lines found so far.
            TLineKind kind = folder.Name == "tags" ? TLineKind::Tag : TLineKind::Branch;
            AppendLines(project + "/" + folder.Name, kind, lines, result);
        }
    }
    // svn lists by name; trunk comes first whatever the names of the others.
    std::stable_partition(lines.begin(), lines.end(),
                          [](const TLineEntry& line) { return line.Kind == TLineKind::Trunk; });
    // Kind and name are compared together, because a branch and a tag may have the same name.
    for (TLineEntry& line : lines) {
        line.Current = line.Kind == here.Kind && line.Name == here.Name;
    }
    return result;
}

TLineWorkResult TSvnBranches::MakeCopy(TLineKind kind, const std::string& name,
                                       const std::string& comment, TCopySource source) {
    std::optional<TCopyPlace> place = Locate();
    if (!place) {
        return {.Reason = TrNoop("This folder is not a working copy.")};
    }
    const TRepositoryLine& here = place->Line;
    // "^/path" and a full URL say by themselves where the target is. A plain name needs the layout
    // around the copy's line, so it is refused when that line is of kind Other.
    bool explicitPath = name.starts_with('^') || name.find("://") != std::string::npos;
    if (name.empty() || (here.Kind == TLineKind::Other && !explicitPath)) {
        return {.Outcome = TLineWorkOutcome::Refused,
                .Reason = TrNoop("This copy is not on trunk, a branch or a tag: name the new "
                                 "line as ^/path or as a URL.")};
    }
    // The working copy is copied as ".", so from a folder below the line the new line would hold
    // that folder alone. The other sources copy from the line's URL and do not have this limit.
    if (source == TCopySource::WorkingCopy && !here.SubPath.empty()) {
        return {.Outcome = TLineWorkOutcome::Refused,
                .Reason = TrNoop("This copy holds only a folder of its line: a new line is "
                                 "copied from the repository, without local changes.")};
    }
    // front() needs at least one candidate, so LineCandidates must return one for every name that
    // passes as an explicit path.
    std::string target = explicitPath ? LineCandidates(name, place->Root, here).front()
                                      : LineUrl(place->Root, here, kind, name, false);
    TLineWorkResult check;
    // Checked before copying because svn does not refuse a target folder that exists: it puts the
    // copy inside it, as a subfolder.
    std::optional<bool> exists = Exists(target, check);
    if (!exists || *exists) {
        return exists
                   ? TLineWorkResult{.Outcome = TLineWorkOutcome::Refused,
                                     .Reason = FillText(
                                         TrNoop("%1 exists already in the repository."), {target}),
                                     .Url = target}
                   : check;
    }
    TLineWorkResult result = CopyTo(*place, source, comment, target);
    result.Url = target;
    return result;
}

TLineWorkResult TSvnBranches::CopyTo(const TCopyPlace& place, TCopySource source,
                                     const std::string& comment, const std::string& target) {
    const TRepositoryLine& here = place.Line;
    // Built from the line, not from place.Url, so that a copy of a subfolder still branches the
    // whole line. A line of kind Other has no such layout and uses the copy's own URL.
    std::string from = here.Kind == TLineKind::Other
                           ? place.Url
                           : LineUrl(place.Root, here, here.Kind, here.Name, false);
    std::string revision =
        source == TCopySource::WorkingRevision ? std::to_string(place.Revision) : "HEAD";
    std::string what = source == TCopySource::WorkingCopy ? "the working copy of " + here.Text()
                                                          : here.Text() + " at " + revision;
    TSvnArgs args("copy -m");
    // "-m" must be the last word before this call, because OptionValue belongs to the option just
    // before it. An empty comment is replaced by one naming the source, which for working revision
    // 42 ends in "at 42".
    args.OptionValue(comment.empty() ? "Copy of " + what : comment);
    if (source == TCopySource::WorkingCopy) {
        Vc.LogLine(FillText(TrNoop("Svn copying the working copy to %1"), {target}));
        args.Path(".", false);
    } else {
        Vc.LogLine(FillText(TrNoop("Svn copying %1 to %2"), {from + "@" + revision, target}));
        // The revision goes in as "-r 42" and not as a peg; the "@" form above is only for the
        // log. The source must be added before the target, which follows in the return statement.
        args.Words("-r").OptionValue(revision, false).Path(from);
    }
    std::string output;
    return Run(args.Path(target), true, output);
}

TLineWorkResult TSvnBranches::Switch(const std::string& word) {
    TLineWorkResult result;
    std::optional<std::string> url = ResolveLine(word, result);
    if (!url) {
        return result;
    }
    Vc.LogLine(FillText(TrNoop("Svn switching to %1"), {*url}));
    std::string output;
    // "--accept postpone" keeps svn from asking about conflicts and leaves them in the copy. Run
    // replaces the whole result, so Url and the remark about conflicts can only be set afterwards.
    result = Run(TSvnArgs("switch --accept postpone").Path(*url).Path(".", false), true, output);
    result.Url = *url;
    if (result.Conflicts) {
        result.Reason = TrNoop("The switch left conflicts for you to settle.");
    }
    return result;
}

TLineWorkResult TSvnBranches::ReadEligible(const std::string& url,
                                           std::vector<TRevisionNote>& eligible) {
    std::string output;
    TSvnArgs args("mergeinfo --show-revs eligible");
    TLineWorkResult result = Run(args.Path(url).Path(".", false), false, output);
    for (const std::string& line : Lines(output)) {
        std::int32_t revision = 0;
        // "r42" gives 42. from_chars stops at the first character that is not a digit, and a line
        // that does not start with a number leaves revision at 0 and is dropped.
        std::string_view digits = std::string_view(line).substr(line.starts_with('r') ? 1 : 0);
        std::from_chars(digits.data(), digits.data() + digits.size(), revision);
        if (revision > 0) {
            eligible.push_back({.Revision = revision});
        }
    }
    // The descriptions are an extra: DescribeRevisions returns nothing, so a log that cannot be
    // read does not turn a successful list into a failure.
    if (result.Ok()) {
        DescribeRevisions(url, eligible);
    }
    return result;
}

// One log of the span the revisions cover: a line's log holds few revisions
// between its eligible ones, and one command is quicker than one per revision.
void TSvnBranches::DescribeRevisions(const std::string& url, std::vector<TRevisionNote>& notes) {
    // minmax_element returns the end iterator for an empty range, and that must not be
    // dereferenced below.
    if (notes.empty()) {
        return;
    }
    auto [oldest, newest] = std::minmax_element(
        notes.begin(), notes.end(),
        [](const TRevisionNote& a, const TRevisionNote& b) { return a.Revision < b.Revision; });
    TSvnArgs args("log --xml -r");
    // Revisions 12, 19 and 15 give "12:19". The log may also hold revisions in between that are
    // not in `notes`; the lookup below passes over them.
    args.OptionValue(std::to_string(oldest->Revision) + ":" + std::to_string(newest->Revision),
                     false);
    std::string output;
    TSvnLog log;
    try {
        if (!Run(args.PegPath(url, "HEAD"), false, output).Ok()) {
            return;
        }
        log.LoadFromStream(output);
    } catch (const ESvnXmlError&) {
        return;
    }
    // The map points into log.Entries, so `log` must stay alive and unchanged until the notes are
    // filled in. Strings are copied into the notes, which therefore outlive it.
    std::unordered_map<std::int32_t, const TLogEntry*> byRevision;
    for (const auto& entry : log.Entries) {
        byRevision.emplace(entry->Revision, entry.get());
    }
    for (TRevisionNote& note : notes) {
        if (auto found = byRevision.find(note.Revision); found != byRevision.end()) {
            note.Author = found->second->Author;
            note.Date = found->second->Date;
            note.Summary = MessageSummary(found->second->Msg);
        }
    }
}

TMergePreview TSvnBranches::PreviewMerge(const std::string& source,
                                         const std::vector<std::int32_t>& revisions) {
    TMergePreview preview;
    std::optional<std::string> url = ResolveLine(source, preview.Result);
    if (!url) {
        return preview;
    }
    std::string output;
    // Lists everything eligible from the source, even when `revisions` picks only some; the choice
    // limits just the dry run. If this query fails, the dry run is not started and its failure is
    // the preview's result.
    preview.Result = ReadEligible(*url, preview.Eligible);
    if (preview.Result.Ok()) {
        preview.Result =
            Run(MergeArgs("merge --dry-run --accept postpone", *url, revisions), false, output);
        for (std::string& line : Lines(output)) {
            // svn's headings, such as "--- Merging r12 into '.':", name no changed item and are
            // left out.
            if (!line.starts_with("---")) {
                preview.Changes.push_back(std::move(line));
            }
        }
    }
    preview.Result.Url = *url;
    return preview;
}

TLineWorkResult TSvnBranches::Merge(const std::string& source,
                                    const std::vector<std::int32_t>& revisions) {
    TLineWorkResult result;
    std::optional<std::string> url = ResolveLine(source, result);
    if (!url) {
        return result;
    }
    Vc.LogLine(revisions.empty()
                   ? FillText(TrNoop("Svn merging %1"), {*url})
                   : FillText(TrNoop("Svn merging %1 r%2"), {*url, RevisionList(revisions)}));
    std::string output;
    // Uses the same arguments as the preview apart from "--dry-run", so both act on the same
    // source and revisions. The outcome can be Done with Conflicts set, which is why the remark
    // does not depend on a failure.
    result = Run(MergeArgs("merge --accept postpone", *url, revisions), true, output);
    result.Url = *url;
    if (result.Conflicts) {
        result.Reason = TrNoop("The merge left conflicts for you to settle.");
    }
    return result;
}

std::vector<std::string> TSvnBranches::LocalChanges() {
    std::string output;
    std::vector<std::string> changed;
    // "-q" leaves unversioned items out of svn's answer; IsLocalChange then sorts out entries that
    // are listed without being changed.
    if (!Run(TSvnArgs("status --xml -q"), false, output).Ok()) {
        return changed;
    }
    TSvnStatus status;
    try {
        status.LoadFromStream(output);
    } catch (const ESvnXmlError&) {
        return changed;
    }
    for (const auto& list : status.Lists) {
        for (const auto& entry : list->Entries) {
            if (IsLocalChange(*entry)) {
                changed.push_back(entry->Path);
            }
        }
    }
    return changed;
}

}  // namespace brimlow
