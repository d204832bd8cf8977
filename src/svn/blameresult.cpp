/*
 * Joins the parts of a blame: AssignBlameText puts the file's text on the lines,
 * ChangedRevisionsList names their revisions for one log request, and TBlameResult::Revision finds
 * a line's entry among the records.
 */
#include "svn/blameresult.h"

#include <algorithm>

namespace brimlow {

const TChangeLog* TBlameResult::Revision(std::int32_t revision) const {
    // Records hold their revision as text, so the number is converted once and compared as a
    // string.
    const std::string text = std::to_string(revision);
    for (const auto& record : Revisions) {
        if (record->Revision == text) {
            return record.get();
        }
    }
    return nullptr;
}

std::string_view BlameEndRevision(std::string_view revision) {
    std::size_t colon = revision.find(':');
    return colon == std::string_view::npos ? revision : revision.substr(colon + 1);
}

void AssignBlameText(std::string_view text, std::vector<TBlameLine>& lines) {
    std::size_t at = 0;
    for (TBlameLine& line : lines) {
        if (at >= text.size()) {
            break;
        }
        // A last line without a break ends at the text's size; `at` then passes it and the loop
        // stops.
        std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        line.Text.assign(text.substr(at, end - at));
        // In "a\r\nb" `end` is 1 and the next line starts at 3; stepping by 1 would add an empty
        // line.
        bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
        at = end + (crlf ? 2 : 1);
    }
}

std::string ChangedRevisionsList(const std::vector<TBlameLine>& lines) {
    std::vector<std::int32_t> revisions;
    for (const TBlameLine& line : lines) {
        if (line.Revision > 0) {
            revisions.push_back(line.Revision);
        }
    }
    std::sort(revisions.begin(), revisions.end());
    // Needs the sorted order, and the run search below needs it free of duplicates.
    revisions.erase(std::unique(revisions.begin(), revisions.end()), revisions.end());
    std::string list;
    // Revisions 3, 4, 5, 9 give "3-5,9": `last` reaches 2, then `i` moves on to 3.
    for (std::size_t i = 0; i < revisions.size();) {
        std::size_t last = i;
        while (last + 1 < revisions.size() && revisions[last + 1] == revisions[last] + 1) {
            ++last;
        }
        list.append(list.empty() ? "" : ",").append(std::to_string(revisions[i]));
        if (last > i) {
            list.append("-").append(std::to_string(revisions[last]));
        }
        i = last + 1;
    }
    return list;
}

}  // namespace brimlow
