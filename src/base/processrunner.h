// Starts a program as a child process with three pipes and collects its output.
// Knows nothing of svn.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/markedtext.h"
#include "base/ownedfd.h"

namespace brimlow {

// Raised when the child cannot be started (missing program, missing folder).
class EProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a run was cancelled through its TCancelToken.
class EProcessCancelled : public std::runtime_error {
public:
    EProcessCancelled() : std::runtime_error(TrNoop("the operation was cancelled")) {}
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
    int Fd() const noexcept { return EventFd.Fd; }

private:
    std::atomic<bool> Flag{false};
    TOwnedFd EventFd;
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

// One run of a program, field by field. Aggregate: write it with designated
// initializers, leaving out what keeps its default.
struct TProcessRun {
    std::string WorkDir;                    // the child's working folder; "" for the current one
    std::vector<std::string> Args;          // each one argument after the program's name
    std::string Program;                    // a name looked up in PATH, or a path
    TProcessTextEvent OnOutput;             // standard output, piece by piece; may be empty
    TProcessTextEvent OnPrompt;             // standard error, piece by piece; may answer
    const TCancelToken* Cancel = nullptr;   // stops the run once cancelled; none when null
    bool KeepOutput = true;                 // false: output goes only to OnOutput
    std::optional<std::string_view> Input;  // all of standard input, then closed; none:
                                            // standard input stays open for prompt replies
};

// What a run that ended came to.
struct TProcessResult {
    std::string Output;  // standard output whole; empty when not kept
    int ExitStatus = 0;  // the exit code, or 128 + signal number
};

// Runs `run.Program` with `run.Args` in `run.WorkDir`, in a session of its own
// so it can never prompt on a terminal, with a UTF-8 character type. Waits for
// the pipes without spinning; standard error goes to OnPrompt piece by piece,
// standard output to OnOutput and, with KeepOutput, to the result. Returns once
// the child has ended and its output is drained. Throws EProcessError when the
// child cannot be started. When Cancel is cancelled (before or during the run)
// the child and everything it started are stopped (SIGTERM, SIGKILL after 3
// seconds) and EProcessCancelled is thrown. Without KeepOutput a caller that
// reads the output piece by piece never holds it whole. A given Input is
// written to standard input, which is then closed: prompt replies are no
// longer written.
TProcessResult RunProcess(const TProcessRun& run);

// RunProcess with the fields named here, the rest at their defaults; returns
// standard output whole. The exit status is not told: a caller that needs it
// describes the run with TProcessRun.
std::string RunProcess(const std::string& workDir, const std::vector<std::string>& args,
                       const TProcessTextEvent& onOutput, const TProcessTextEvent& onPrompt,
                       const std::string& program);

// Whether the given locale settings (LC_ALL, LC_CTYPE, LANG; empty = unset) select
// a UTF-8 character type: the chosen locale is installed and its character set is
// UTF-8.
bool LocaleIsUtf8(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);

}  // namespace brimlow
