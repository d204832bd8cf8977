// Starts a program as a child process with three pipes and collects its output.
// Knows nothing of svn.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

// Raised when the child cannot be started (missing program, missing folder).
class EProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Watches one piece of the child's output as it arrives. The runner sets `abort`
// to false once before it starts and resets `answered` and `reply` before every
// call; a handler that sets `answered` with a non-empty `reply` has the reply
// written to the child's standard input (prompt handler only).
using TProcessTextEvent =
    std::function<void(std::string_view text, bool& abort, bool& answered, std::string& reply)>;

// Receives the whole output of every finished run while the debug switch is on.
using TProcessDebugSink = std::function<void(const std::string& output)>;
void SetProcessDebugSink(TProcessDebugSink sink);

// Runs `program` ("svn" when empty, looked up in PATH) with `args` in `workDir`,
// in a session of its own so it can never prompt on a terminal, with a UTF-8
// character type. Waits for the pipes without spinning; standard error goes to
// `onPrompt` piece by piece, standard output to `onOutput` and to the result.
// Returns standard output whole once the child has ended and its output is
// drained. `exitStatus` receives the exit code, or 128 + signal number.
// Throws EProcessError when the child cannot be started.
std::string RunProcess(const std::string& workDir, const std::vector<std::string>& args,
                       const TProcessTextEvent& onOutput, const TProcessTextEvent& onPrompt,
                       const std::string& program, int* exitStatus = nullptr);

// Whether the given locale settings (LC_ALL, LC_CTYPE, LANG; empty = unset) select
// a UTF-8 character type.
bool LocaleIsUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);

}  // namespace brimlow
