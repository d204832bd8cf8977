/*
 * Runs the client once, quietly, and sorts the outcome into a version or a reason, never both.
 */
#include "svn/svnclientversion.h"

#include "base/asciitext.h"
#include "base/markedtext.h"
#include "svn/quietsvn.h"

namespace brimlow {

TSvnClientVersion QuerySvnClientVersion(const std::string& svnProgram, const TCancelToken* cancel) {
    TSvnClientVersion client;
    TQuietRun run;
    try {
        run = RunSvnQuietly("", TSvnArgs("--version --quiet"), svnProgram, cancel);
    } catch (const std::exception& error) {
        client.Reason = error.what();
        return client;
    }
    std::string_view version = TrimBlanks(run.Output);
    // Both conditions are needed: output from a failed run is not taken as a version.
    if (run.ExitStatus == 0 && !version.empty()) {
        client.Version = std::string(version);
        return client;
    }
    // svn's own error text comes first; the general sentence with the exit status is used only
    // when svn printed none.
    client.Reason = std::string(TrimBlanks(run.Errors));
    if (client.Reason.empty()) {
        client.Reason =
            FillText(version.empty() ? TrNoop("it printed no version and ended with exit status %1")
                                     : TrNoop("it ended with exit status %1"),
                     {std::to_string(run.ExitStatus)});
    }
    return client;
}

}  // namespace brimlow
