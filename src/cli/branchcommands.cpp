// brimlow-cli branches, branch, tag, switch and merge: the lines of a working
// copy's repository and the work between them.
#include <algorithm>
#include <charconv>
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "core/showntext.h"
#include "svn/svnbranches.h"

namespace brimlow::cli {

namespace {

// The words are the "kind" values of the JSON output. The switch has no default, so compilers can
// warn when a new kind is not handled.
std::string_view KindName(TLineKind kind) {
    switch (kind) {
        case TLineKind::Trunk:
            return "trunk";
        case TLineKind::Branch:
            return "branch";
        case TLineKind::Tag:
            return "tag";
        case TLineKind::Other:
            break;
    }
    return "other";
}

// Text rows are separated by tabs and start with "* " for the current line or two spaces for the
// others. Names go through ShownName for the terminal, while JSON gets the values themselves. An
// empty list prints nothing as text and an empty array as JSON.
void PrintLines(const std::vector<TLineEntry>& lines, bool json) {
    if (!json) {
        for (const TLineEntry& line : lines) {
            std::cout << (line.Current ? "* " : "  ") << ShownName(line.Text) << "\tr"
                      << line.LastChange.Revision << '\t' << ShownName(line.LastChange.Author)
                      << '\t' << line.LastChange.Date << '\t' << ShownName(line.Url) << '\n';
        }
        return;
    }
    std::cout << "[";
    const char* separator = "\n";
    for (const TLineEntry& line : lines) {
        std::cout << separator << "{\"line\":" << JsonString(line.Text)
                  << ",\"kind\":" << JsonString(KindName(line.Kind))
                  << ",\"name\":" << JsonString(line.Name) << ",\"url\":" << JsonString(line.Url)
                  << ",\"revision\":" << line.LastChange.Revision
                  << ",\"author\":" << JsonString(line.LastChange.Author)
                  << ",\"date\":" << JsonString(line.LastChange.Date)
                  << ",\"current\":" << JsonBool(line.Current) << "}";
        separator = ",\n";
    }
    std::cout << "\n]\n";
}

// Prints the outcome of line work; returns the exit status.
int Report(const TSVNVersionControl& vc, const TLineWorkResult& result, const std::string& done) {
    if (!result.Ok()) {
        std::cerr << "brimlow-cli: " << result.Message << "\n";
        // svn's own words follow the message when there is a reason, or when the work failed; then
        // the back end's error output stands in for a missing reason. Other outcomes without a
        // reason show the message alone.
        if (!result.SvnReason.empty() || result.Outcome == TLineWorkOutcome::Failed) {
            std::cerr << (result.SvnReason.empty() ? vc.ErrorOutput : result.SvnReason + "\n");
        }
        return ExitFailure;
    }
    // Success is told on standard error too, which leaves standard output to what svn printed.
    std::cerr << "brimlow-cli: " << done << "\n";
    // A message can come with a success as well, as a further note.
    if (!result.Message.empty()) {
        std::cerr << "brimlow-cli: " << result.Message << "\n";
    }
    return 0;
}

// "[DIR] WORD": the folder (the current one when absent) and the word.
bool FolderAndWord(const TOptions& options, std::string& dir, std::string& word) {
    if (options.Operands.empty() || options.Operands.size() > 2) {
        return false;
    }
    // With one operand the folder is empty and the operand is the word: "fix-1" gives "" and
    // "fix-1", "wc fix-1" gives "wc" and "fix-1".
    dir = options.Operands.size() == 2 ? options.Operands[0] : "";
    word = options.Operands.back();
    return !word.empty();
}

// "5,7" or "r5,r7" as revisions; false for anything else.
bool ParseRevisions(std::string_view text, std::vector<std::int32_t>& revisions) {
    while (!text.empty()) {
        // Without a comma find returns npos, and substr then takes all that is left.
        std::string_view part = text.substr(0, text.find(','));
        // Drops the part and its comma; the minimum matters for the last part, which has no comma.
        // "5,7" loses 2 characters and leaves "7", which then loses only 1.
        text.remove_prefix(std::min(text.size(), part.size() + 1));
        part.remove_prefix(part.starts_with('r') ? 1 : 0);
        std::int32_t revision = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), revision);
        // from_chars stops at the first character it can't use, so the end is compared as well:
        // "5x" and "5-7" fail there. An empty part, as in "5,,7", and a number too large for 32
        // bits are reported as errors.
        if (error != std::errc() || end != part.data() + part.size() || revision <= 0) {
            return false;
        }
        revisions.push_back(revision);
    }
    return !revisions.empty();
}

// Keeps a back end and its callback together for one command. Callback stands before Vc so that it
// is built first and destroyed last; SetUpBackEnd receives both.
struct TLineCommand {
    TPlainCallback Callback;
    TSVNVersionControl Vc;
    // With `echo`, svn's commands and output go to standard output (in text mode).
    TLineCommand(const TOptions& options, const std::string& dir, bool echo) {
        TConsoleSink console;
        if (echo && !options.Json) {
            // In JSON mode, or without `echo`, the sink stays empty. The flush shows svn's output
            // while the work is still going on.
            console = [](const std::string& text) { std::cout << text << std::flush; };
        }
        SetUpBackEnd(Vc, Callback, options, dir, std::move(console));
    }
};

}  // namespace

int RunBranches(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("branches takes one folder");
    }
    // Echo is off because the list is the command's output, and svn's text would get mixed into
    // it.
    TLineCommand command(options, options.Operands.empty() ? "" : options.Operands[0], false);
    std::vector<TLineEntry> lines;
    TLineWorkResult result = TSvnBranches(command.Vc).ListLines(lines);
    if (!result.Ok()) {
        // The done text is empty because Report reads it only after a success.
        return Report(command.Vc, result, "");
    }
    PrintLines(lines, options.Json);
    return 0;
}

int RunMakeLine(const TOptions& options) {
    std::string dir;
    std::string name;
    if (!FolderAndWord(options, dir, name)) {
        return UsageError(options.Command + " takes a name and may take a folder before it");
    }
    // One function serves two commands: "tag" makes a tag, and another command name makes a
    // branch.
    TLineKind kind = options.Command == "tag" ? TLineKind::Tag : TLineKind::Branch;
    TLineCommand command(options, dir, true);
    TLineWorkResult result =
        TSvnBranches(command.Vc).MakeCopy(kind, name, options.Comment, TCopySource::Head);
    // The text is put together before Report looks at the result, but it is printed only when the
    // copy was made.
    return Report(command.Vc, result, "made " + result.Url);
}

int RunSwitch(const TOptions& options) {
    std::string dir;
    std::string word;
    if (!FolderAndWord(options, dir, word)) {
        return UsageError("switch takes a line (trunk, a branch or tag name, or a URL)");
    }
    TLineCommand command(options, dir, true);
    TLineWorkResult result = TSvnBranches(command.Vc).Switch(word);
    return Report(command.Vc, result, "switched to " + result.Url);
}

// Checks the operands and -c before it sets up the back end, then looks for local changes, and
// merges last. A refusal at any of these points comes before the merge has touched the working
// copy.
int RunMerge(const TOptions& options) {
    std::string dir;
    std::string source;
    std::vector<std::int32_t> revisions;
    if (!FolderAndWord(options, dir, source)) {
        return UsageError("merge takes a source line and may take a folder before it");
    }
    // Without -c the vector stays empty and goes to Merge like that. A list that fails halfway may
    // leave some revisions in it, but the command ends here then.
    if (!options.Revisions.empty() && !ParseRevisions(options.Revisions, revisions)) {
        return UsageError("-c takes revisions such as 5 or 5,7");
    }
    TLineCommand command(options, dir, true);
    TSvnBranches branches(command.Vc);
    // The changes are looked up even with --yes, which only lifts the refusal below.
    std::vector<std::string> changed = branches.LocalChanges();
    if (!changed.empty() && !options.Yes) {
        std::cerr << "brimlow-cli: the copy has local changes; the merge would mix its changes "
                     "with them. Commit or revert them first, or give --yes:\n";
        for (const std::string& path : changed) {
            std::cerr << "  " << ShownName(path) << "\n";
        }
        return ExitFailure;
    }
    TLineWorkResult result = branches.Merge(source, revisions);
    return Report(command.Vc, result, "merged " + result.Url + "; the result is a local change");
}

}  // namespace brimlow::cli
