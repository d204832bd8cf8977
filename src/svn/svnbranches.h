// Lines of development of a working copy's repository: where the copy is,
// which lines there are, branching and tagging as copies in the repository,
// switching the copy to another line, and merging from one. Every command runs
// through the back end's own run functions, so sign-in works as everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svn/repositoryline.h"
#include "svn/svnargs.h"
#include "svn/svndocuments.h"

namespace brimlow {

class TSVNVersionControl;

// One entry of a repository folder as svn's list document names it.
struct TRepositoryEntry {
    std::string Name;
    TEntryKind Kind = TEntryKind::ekNone;
    std::int64_t Size = 0;  // files only
    TCommit Commit;         // the entry's last change
};

// The entries of the first list of an "svn ls --xml" document, in its order.
// Throws ESvnXmlError for text that is not such a document.
std::vector<TRepositoryEntry> ReadRepositoryList(std::string_view document);

// The working copy's place: its URL, the repository root, its working revision
// and the line that follows from them.
struct TCopyPlace {
    std::string Url;
    std::string Root;
    std::int32_t Revision = 0;
    TRepositoryLine Line;
};

// A line as the list of lines shows it.
struct TLineEntry {
    TLineKind Kind = TLineKind::Other;
    std::string Name;  // branch or tag name; empty for trunk and other paths
    std::string Text;  // "trunk", "branches/NAME", "tags/NAME" or "/path"
    std::string Url;
    TCommit LastChange;
    bool Current = false;  // the line the copy is on
};

// What a new branch or tag is copied from: the copy's line at the repository's
// newest revision or at the copy's revision (both copies inside the
// repository), or the working copy itself, its local changes included.
enum class TCopySource : std::uint8_t { Head, WorkingRevision, WorkingCopy };

enum class TLineWorkOutcome : std::uint8_t { Done, Refused, Failed, Cancelled };

// How a piece of line work ended. Refused: svn declined for a reason the user
// can act on (a mixed-revision or switched copy, local changes, a line that is
// not there); Reason says what to do, SvnErrors holds svn's own lines.
struct TLineWorkResult {
    TLineWorkOutcome Outcome = TLineWorkOutcome::Failed;
    // For the user: why the work was refused, failed or cancelled; on done work
    // a remark (conflicts left to settle), else empty.
    std::string Reason;
    std::string SvnErrors;   // svn's error lines, when it printed any
    std::string Url;         // the line the work went to (new branch, switch target, merge source)
    bool Conflicts = false;  // the switch or merge left conflicts to settle
    bool Ok() const { return Outcome == TLineWorkOutcome::Done; }
};

// What svn's error output means for line work: the sentence for the first of
// its error codes that the table knows, or none.
std::optional<std::string> RefusalMeaning(std::string_view errorOutput);

// A revision as a list of revisions to merge shows it.
struct TRevisionNote {
    std::int32_t Revision = 0;
    std::string Author;
    std::string Date;     // as the log gives it
    std::string Summary;  // the first line of the message
};

// The first line of a log message, without its line break.
std::string MessageSummary(std::string_view message);

// A merge's preview: the revisions of the source not yet merged here, oldest
// first, and what the merge would change (svn's dry-run lines, "U   a.txt").
// A revision whose log could not be read has its number only.
struct TMergePreview {
    TLineWorkResult Result;
    std::vector<TRevisionNote> Eligible;
    std::vector<std::string> Changes;
};

class TSvnBranches {
public:
    explicit TSvnBranches(TSVNVersionControl& vc) : Vc(vc) {}

    // Where the copy is; none when svn cannot say (not a working copy).
    std::optional<TCopyPlace> Locate();
    // The entries of one repository folder; Result says why there are none.
    TLineWorkResult ListFolder(const std::string& url, std::vector<TRepositoryEntry>& entries);
    // Trunk, the branches and the tags beside the copy's line with their last
    // change; a copy on another path lists its own line.
    TLineWorkResult ListLines(std::vector<TLineEntry>& lines);
    // Makes branch or tag `name` as a copy of what `source` names. `name` may
    // also be "^/path" or a URL. Refused when the target exists, and for a copy
    // of the working copy when the working copy is a folder below its line.
    TLineWorkResult MakeCopy(TLineKind kind, const std::string& name, const std::string& comment,
                             TCopySource source);
    // Switches the copy to the line `word` names (see LineCandidates); local
    // changes are carried over, conflicts postponed.
    TLineWorkResult Switch(const std::string& word);
    // The preview of merging `source` (a line's word), all of it or `revisions`.
    TMergePreview PreviewMerge(const std::string& source,
                               const std::vector<std::int32_t>& revisions);
    // Merges `source` into the copy, all of it or `revisions` only; the result
    // stays as local changes, conflicts postponed.
    TLineWorkResult Merge(const std::string& source, const std::vector<std::int32_t>& revisions);
    // The paths of the copy's items with local changes, for the question before a
    // merge; empty also when svn cannot say (the merge then fails with svn's reason).
    std::vector<std::string> LocalChanges();
    // The URL a line's word names here (see LineCandidates): the first candidate
    // that exists. None when there is none or svn could not say; `failure` says why.
    std::optional<std::string> ResolveLine(const std::string& word, TLineWorkResult& failure);

private:
    TSVNVersionControl& Vc;
    // Runs one command; a non-zero exit becomes Refused or Failed with svn's
    // reason, which goes to the operation log too.
    TLineWorkResult Run(const TSvnArgs& args, bool showOutput, std::string& output);
    // The same without the operation-log line: for questions whose "no" is an answer.
    TLineWorkResult Attempt(const TSvnArgs& args, bool showOutput, std::string& output);
    // The copy of MakeCopy once its target is known to be free.
    TLineWorkResult CopyTo(const TCopyPlace& place, TCopySource source, const std::string& comment,
                           const std::string& target);
    // Whether `url` exists in the repository: true, false, or none when svn
    // could not say (then `failure` holds why).
    std::optional<bool> Exists(const std::string& url, TLineWorkResult& failure);
    // The revisions of `url` not yet merged here, with what the log says of them.
    TLineWorkResult ReadEligible(const std::string& url, std::vector<TRevisionNote>& eligible);
    // Fills in the author, date and summary of `notes` from the log of `url`; a
    // log that cannot be read leaves them as they are.
    void DescribeRevisions(const std::string& url, std::vector<TRevisionNote>& notes);
    void AppendLines(const std::string& folderUrl, TLineKind kind, std::vector<TLineEntry>& lines,
                     TLineWorkResult& result);
};

}  // namespace brimlow
