// Working copies that show one item of every state, shared by the scan and
// command-line tests.
#pragma once

#include <map>
#include <string>

#include "core/filestatus.h"
#include "support/svnsandbox.h"

namespace brimlow::test {

struct TExpectedItem {
    TFileState State;
    bool IsDirectory;
};

// Prepares sandbox.Local so that a status scan sees one item of every state,
// folders among them, and names with blanks, "@", a leading "-", non-ASCII
// letters and "&<>". Returns the expected state per kept path; paths the scan
// must drop are absent (see DroppedPaths).
std::map<std::string, TExpectedItem> BuildEveryStateScenario(TSvnSandbox& sandbox);

// Items svn reports that the scan drops because their folder is gone.
inline const char* const DroppedPaths[] = {"newdir/n1.txt", "dir-rm/x.txt"};

}  // namespace brimlow::test
