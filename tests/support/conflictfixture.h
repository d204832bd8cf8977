// Conflicts made with real svn: both working copies of a sandbox change the
// same lines (or property, or item), the colleague commits, and the user's
// update postpones the conflict.
#pragma once

#include <string>
#include <vector>

#include "support/svnsandbox.h"

namespace brimlow::test {

// Lines "1".."15" of the base version; in each version lines 2, 7 and 12
// changed on both sides ("mine 2" / "theirs 2"), line 4 only here ("mine 4"),
// line 10 only in the repository ("theirs 10").
struct TThreeBlocks {
    static std::string Base();
    static std::string Mine();
    static std::string Theirs();
    // The merged file for one way of settling each of the three conflicts:
    // `pick(i, mine, theirs)` gives conflict i's lines.
    template <typename TPick>
    static std::string Merged(TPick pick) {
        std::string text;
        for (int line = 1; line <= 15; ++line) {
            std::string n = std::to_string(line);
            if (line == 2 || line == 7 || line == 12) {
                text += pick(line == 2   ? 0
                             : line == 7 ? 1
                                         : 2,
                             "mine " + n + "\n", "theirs " + n + "\n");
            } else if (line == 4) {
                text += "mine 4\n";
            } else if (line == 10) {
                text += "theirs 10\n";
            } else {
                text += n + "\n";
            }
        }
        return text;
    }
};

// `files` in the user's copy, each with a text conflict of three blocks
// (TThreeBlocks), from one update.
void MakeTextConflict(TSvnSandbox& box, const std::vector<std::string>& files);
// `file` whose property "color" was "base", is "red" in the repository and
// "blue" here.
void MakePropertyConflict(TSvnSandbox& box, const std::string& file);
// `file` edited here and deleted in the repository.
void MakeTreeConflict(TSvnSandbox& box, const std::string& file);

}  // namespace brimlow::test
