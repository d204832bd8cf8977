// Starts a program as a child process with three pipes and collects its output.
// Knows nothing of svn.
#pragma once

#include <atomic>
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

// Raised when a run was cancelled through its TCancelToken.
class EProcessCancelled : public std::runtime_error {
public:
    EProcessCancelled() : std::runtime_error("the operation was cancelled") {}
};

// Lets another thread, or a signal handler, stop a running child: the runner
// waits on the token beside the child's pipes.
class TCancelToken {
public:
    TCancelToken();
    ~TCancelToken();
    TCancelToken(const TCancelToken&) = delete;
    TCancelToken& operator=(const TCancelToken&) = delete;

    // Marks the token cancelled and wakes the runner. Safe from any thread and
    // from a signal handler.
    void Cancel() noexcept;
    bool Cancelled() const noexcept { return Flag.load(); }
    // Readable once cancelled; for poll().
    int Fd() const noexcept { return EventFd; }

private:
    std::atomic<bool> Flag{false};
    int EventFd = -1;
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
// Throws EProcessError when the child cannot be started. When `cancel` is
// cancelled (before or during the run) the child and everything it started are
// stopped (SIGTERM, SIGKILL after 3 seconds) and EProcessCancelled is thrown.
// With `keepOutput` false, standard output goes only to `onOutput` and the
// result is empty: a caller that reads it piece by piece never holds it whole.
// A given `input` is written to the child's standard input, which is then
// closed: prompt replies are no longer written.
std::string RunProcess(const std::string& workDir, const std::vector<std::string>& args,
                       const TProcessTextEvent& onOutput, const TProcessTextEvent& onPrompt,
                       const std::string& program, int* exitStatus = nullptr,
                       const TCancelToken* cancel = nullptr, bool keepOutput = true,
                       const std::string* input = nullptr);

// Whether the given locale settings (LC_ALL, LC_CTYPE, LANG; empty = unset) select
// a UTF-8 character type.
bool LocaleIsUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);

}  // namespace brimlow
