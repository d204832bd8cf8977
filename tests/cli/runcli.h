// Runs brimlow-cli as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

#include "svn/processrunner.h"

namespace brimlow::test {

struct TCliRun {
    std::string Out;
    std::string Err;
    int Status = -1;
};

inline TCliRun RunBrimlowCli(const std::string& dir, const std::vector<std::string>& args) {
    TCliRun run;
    TProcessTextEvent collect = [&run](std::string_view text, bool&, bool&, std::string&) {
        run.Err.append(text);
    };
    run.Out = RunProcess(dir, args, nullptr, collect, BRIMLOW_CLI_PATH, &run.Status);
    return run;
}

}  // namespace brimlow::test
