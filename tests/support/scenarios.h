// Working copies that show one item of every state, shared by the scan and
// command-line tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/filestatus.h"
#include "support/svnsandbox.h"

namespace brimlow::test {

// Names svn takes that trip up careless code: a lone blank, leading and trailing
// blanks, a leading "-", "@" (svn's peg-revision mark), XML and shell specials,
// letters beyond ASCII, and a name of more than 200 bytes.
const std::vector<std::string>& AwkwardNames();

// A name svn cannot put under version control: it holds a line break.
inline const std::string UnaddableName = "line\nbreak.txt";

struct TExpectedItem {
    TFileState State;
    bool IsDirectory;
};

// Prepares sandbox.Local so that a status scan sees one item of every state,
// folders among them, and the awkward names changed locally. Returns the expected state per kept
// path; paths the scan must drop are absent (see DroppedPaths).
std::map<std::string, TExpectedItem> BuildEveryStateScenario(TSvnSandbox& sandbox);

// Items svn reports that the scan drops because their folder is gone.
inline const char* const DroppedPaths[] = {"newdir/n1.txt", "dir-rm/x.txt"};

}  // namespace brimlow::test
