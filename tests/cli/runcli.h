// Runs brimlow-cli as a child process and collects what it printed.
#pragma once

#include <string>
#include <vector>

#include "base/processrunner.h"

namespace brimlow::test {

// Runs the program at BRIMLOW_CLI_PATH in a given folder, taking Out from the process result and
// building Err from the pieces handed to the prompt callback.
struct TCliRun {
    std::string Out;
    std::string Err;
    int Status = -1;
};

inline TCliRun RunBrimlowCli(const std::string& dir, const std::vector<std::string>& args) {
    TCliRun run;
    // Leaves the flags and the reply untouched, so no prompt is answered.
    TProcessTextEvent collect = [&run](std::string_view text, bool&, bool&, std::string&) {
        run.Err.append(text);
    };
    TProcessResult result = RunProcess(
        {.WorkDir = dir, .Args = args, .Program = BRIMLOW_CLI_PATH, .OnPrompt = collect});
    run.Out = std::move(result.Output);
    run.Status = result.ExitStatus;
    return run;
}

}  // namespace brimlow::test
