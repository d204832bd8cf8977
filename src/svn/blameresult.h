// What a blame of one file gives: per line the revision, author and date of
// its last change and the line's text; per revision named its log entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/filestatus.h"
#include "core/operationoutcome.h"

namespace brimlow {

// Which file, in which state, to blame.
struct TBlameQuery {
    // Relative to the project folder; with Peg > 0 a repository path as the
    // log names it ("/trunk/a.txt") in revision Peg.
    std::string Path;
    std::int32_t Peg = 0;
    // Empty: the working file as it is on disk, local edits included. Else what
    // svn's "-r" takes: a revision ("41", "HEAD") or a range ("10:41").
    std::string Revision;
    bool Force = false;  // blame a binary file as if it were text
};

struct TBlameLine {
    std::int32_t Revision = 0;  // 0: no commit (see TBlameResult::LocalEdits)
    std::string Author;
    std::string Date;  // svn's ISO date, UTC
    std::string Text;  // without its line break
};

struct TBlameResult {
    // Done, failed (svn's error lines and its reason) or cancelled; the lines
    // are kept only when done.
    TOperationOutcome Outcome;
    // The failure is svn refusing a binary file (Force blames it as text).
    bool Binary = false;
    TBlameQuery Query;
    std::vector<TBlameLine> Lines;
    // The log entries (message and changed paths) of the revisions the lines
    // name, in no particular order.
    TChangeLogList Revisions;

    // Whether a line without a revision is a local edit not yet committed;
    // otherwise it is older than the start of the blamed range.
    bool LocalEdits() const { return Query.Revision.empty() && Query.Peg == 0; }
    // The log entry of `revision`; none when it was not read.
    const TChangeLog* Revision(std::int32_t revision) const;
};

// The revision whose text a blame of `revision` (as svn's "-r" takes it) shows:
// the end of a range ("10:41" gives "41"), or the revision itself.
std::string_view BlameEndRevision(std::string_view revision);

// Gives `lines` the lines of `text`, one per line in order. A line ends at
// each LF, CR LF or CR, mixed as they come, as svn's blame counts lines. A
// text with fewer lines leaves the rest empty; extra text lines are dropped.
void AssignBlameText(std::string_view text, std::vector<TBlameLine>& lines);

// The revisions named in `lines` as one "-c" value of svn log: sorted, each
// run of consecutive revisions as "first-last", runs joined by commas; "" when
// no line has a revision.
std::string ChangedRevisionsList(const std::vector<TBlameLine>& lines);

}  // namespace brimlow
