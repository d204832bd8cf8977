// What the commands of brimlow-cli share: the parsed command line, the exit
// statuses and the set-up of a back end.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/signin.h"
#include "svn/svnversioncontrol.h"

namespace brimlow::cli {

inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

struct TOptions {
    std::string Command;
    std::string SvnExe{DefaultSvnProgram};
    bool Json = false;
    bool Times = false;  // print this program's CPU time and memory at the end
    std::string Side;    // apply: "remote" or "local"; empty for local
    std::string Action;  // apply: one action for every item; empty for the proposals
    // apply: the comment of the commits; branch, tag: of the copy; lock: the lock comment
    std::string Comment;
    // apply: run a batch that would lose work; merge: into local changes; lock, unlock:
    // steal, break
    bool Yes = false;
    bool Steal = false;     // lock: take someone else's lock
    bool Break = false;     // unlock: release someone else's lock
    std::string Revision;   // blame: svn's -r (a revision or a range); empty for the working file
    bool Force = false;     // blame: a binary file as text
    std::string Revisions;  // merge: the revisions to pick ("5,7"); empty for all
    std::string Accept;     // resolve: "mine", "theirs" or "working"; empty for working
    TSignInOptions SignIn;
    std::vector<std::string> Operands;
};

// Prints `message` and the usage text to standard error; returns ExitUsage.
int UsageError(const std::string& message);

// DIR as an absolute path without a trailing separator; the current folder when empty.
std::string ProjectFolder(const std::string& dir);

// Where the console (command echoes and svn's output) goes; empty drops it.
using TConsoleSink = std::function<void(std::string_view text)>;

// Prepares `vc` for the working copy `dir`: `callback` sends the operation log
// to standard error and the console to `console`.
void SetUpBackEnd(TSVNVersionControl& vc, TPlainCallback& callback, const TOptions& options,
                  const std::string& dir, TConsoleSink console);

// Prints "brimlow-cli: " + `message` and what svn last wrote to its standard
// error to standard error; returns ExitFailure.
int Failure(const TSVNVersionControl& vc, const std::string& message);

// The commands; each returns the exit status.
int RunStatus(const TOptions& options);
int RunLog(const TOptions& options);
int RunProps(const TOptions& options);
int RunApply(const TOptions& options);
int RunLock(const TOptions& options);
int RunUnlock(const TOptions& options);
int RunResolve(const TOptions& options);
int RunBlame(const TOptions& options);
// branches, branch and tag, switch, merge.
int RunBranches(const TOptions& options);
int RunMakeLine(const TOptions& options);
int RunSwitch(const TOptions& options);
int RunMerge(const TOptions& options);

}  // namespace brimlow::cli
