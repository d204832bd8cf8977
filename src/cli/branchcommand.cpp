// brimlow-cli branch and tag: a new line copied from the working copy's line.
#include <string>

#include "cli/cli.h"
#include "cli/linecommand.h"
#include "svn/svnbranches.h"

namespace brimlow::cli {

int RunMakeLine(const TOptions& options) {
    std::string dir;
    std::string name;
    if (!FolderAndWord(options, dir, name)) {
        return UsageError(options.Command + " takes a name and may take a folder before it");
    }
    TLineKind kind = options.Command == "tag" ? TLineKind::Tag : TLineKind::Branch;
    TLineCommand command(options, dir, true);
    TLineWorkResult result =
        TSvnBranches(command.Vc).MakeCopy(kind, name, options.Comment, TCopySource::Head);
    return ReportLineWork(command.Vc, result, "made " + result.Url);
}

}  // namespace brimlow::cli
