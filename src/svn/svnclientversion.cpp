#include "svn/svnclientversion.h"

#include "base/asciitext.h"
#include "base/processrunner.h"
#include "svn/svnargs.h"

namespace brimlow {

TSvnClientVersion QuerySvnClientVersion(const std::string& svnProgram) {
    TSvnClientVersion client;
    std::string errors;
    TProcessResult run;
    try {
        run = RunProcess({.Args = TSvnArgs("--version --quiet").Argv(),
                          .Program = svnProgram,
                          .OnPrompt = [&errors](std::string_view text, bool&, bool&, std::string&) {
                              errors += text;
                          }});
    } catch (const std::exception& error) {
        client.Problem = error.what();
        return client;
    }
    std::string_view version = TrimBlanks(run.Output);
    if (run.ExitStatus == 0 && !version.empty()) {
        client.Version = std::string(version);
        return client;
    }
    client.Problem = std::string(TrimBlanks(errors));
    if (client.Problem.empty()) {
        client.Problem = "it ended with exit status " + std::to_string(run.ExitStatus) +
                         (version.empty() ? " and printed no version" : "");
    }
    return client;
}

}  // namespace brimlow
