#include "svn/svnclientversion.h"

#include "base/asciitext.h"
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
    if (run.ExitStatus == 0 && !version.empty()) {
        client.Version = std::string(version);
        return client;
    }
    client.Reason = std::string(TrimBlanks(run.Errors));
    if (client.Reason.empty()) {
        client.Reason = "it ended with exit status " + std::to_string(run.ExitStatus) +
                        (version.empty() ? " and printed no version" : "");
    }
    return client;
}

}  // namespace brimlow
