// brimlow-cli switch: the working copy moved to another line.
#include <string>

#include "cli/cli.h"
#include "cli/linecommand.h"
#include "svn/svnbranches.h"

namespace brimlow::cli {

int RunSwitch(const TOptions& options) {
    std::string dir;
    std::string word;
    if (!FolderAndWord(options, dir, word)) {
        return UsageError("switch takes a line (trunk, a branch or tag name, or a URL)");
    }
    TLineCommand command(options, dir, true);
    // The temporary TSvnBranches lives until this statement ends, but command is needed longer:
    // its Vc also goes to the report below.
    TLineWorkResult result = TSvnBranches(command.Vc).Switch(word);
    return ReportLineWork(command.Vc, result, "switched to " + result.Url);
}

}  // namespace brimlow::cli
