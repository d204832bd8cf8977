// brimlow-cli: the back end without windows, for scripts, tests and benchmarks.
#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/programinfo.h"
#include "cli/cli.h"
#include "svn/svnversioncontrol.h"

using namespace brimlow;
using namespace brimlow::cli;

namespace {

// Printed after each usage error and at the head of the help. Nothing ties it to the parser, so a
// new option has to be entered here as well as in ParseOptions or ValueOption and, if it belongs
// to certain commands, in CheckCommandOptions.
const char* Usage =
    "usage: brimlow-cli status [--svn PROGRAM] [--json] [--times] [DIR]\n"
    "       brimlow-cli log [--svn PROGRAM] [--json] [DIR]\n"
    "       brimlow-cli props [--svn PROGRAM] [--json] DIR PATH\n"
    "       brimlow-cli apply [--svn PROGRAM] [--json] [--side remote|local]\n"
    "                         [--action upload|update-local|remove-remote|delete-local]\n"
    "                         [-m COMMENT] [--yes] [DIR] [PATH...]\n"
    "       brimlow-cli resolve [--svn PROGRAM] [--accept mine|theirs|working]\n"
    "                           [DIR] PATH...\n"
    "       brimlow-cli blame [--svn PROGRAM] [--json] [-r REV] [--force] [DIR] PATH\n"
    "       brimlow-cli branches [--svn PROGRAM] [--json] [DIR]\n"
    "       brimlow-cli branch [--svn PROGRAM] [-m COMMENT] [DIR] NAME\n"
    "       brimlow-cli tag [--svn PROGRAM] [-m COMMENT] [DIR] NAME\n"
    "       brimlow-cli switch [--svn PROGRAM] [DIR] trunk|NAME|^/PATH|URL\n"
    "       brimlow-cli merge [--svn PROGRAM] [--yes] [-c REV[,REV...]] [DIR] SOURCE\n"
    "       brimlow-cli lock [--svn PROGRAM] [-m COMMENT] [--steal] [--yes] [DIR] PATH...\n"
    "       brimlow-cli unlock [--svn PROGRAM] [--break] [--yes] [DIR] PATH...\n"
    "       brimlow-cli --help | --version\n"
    "sign-in options of every command: [--username NAME] [--password-from-stdin]\n"
    "                                  [--trust-server-cert-failures=LIST]\n"
    "apply refuses a batch that would discard local changes, replace a newer\n"
    "repository version or delete files from disk, unless --yes is given;\n"
    "merge refuses a copy with local changes unless --yes is given.\n"
    "lock --steal and unlock --break refuse to take or release someone else's\n"
    "lock, naming its owner, date and comment, unless --yes is given.\n"
    "resolve tells svn how the conflicts of PATH ended: working (the default) keeps\n"
    "the file as it stands and is refused while it holds svn's conflict markers;\n"
    "mine and theirs take one side whole. DIR is the first operand when it is a folder\n"
    "and paths follow it.\n";

// Must stay below Usage, from which it is built at program start.
const std::string Help = std::string(Usage) +
                         "\n"
                         "The svn back end of Brimlow without windows: scan a working copy,\n"
                         "read its history or the properties of an item, apply changes,\n"
                         "show who last changed each line of a file (blame), mark conflicts\n"
                         "resolved, list, make, switch to and merge branches and tags, and\n"
                         "lock and unlock files.\n"
                         "The operation log goes to standard error. Exit status: 0 done,\n"
                         "1 failed, 2 usage error. See brimlow-cli(1).\n";

// Kept as a constant because it is matched twice: whole in ValueOption, with the value as the next
// word, and with "=" behind it in ParseOptions.
constexpr std::string_view TrustOption = "--trust-server-cert-failures";

// The options that take a value, and where the value goes.
std::string* ValueOption(const std::string& arg, TOptions& options) {
    // The result points into `options`, and the caller writes the value through it. Only exact
    // spellings match; null means that `arg` takes no separate value.
    if (arg == "--svn") {
        return &options.SvnExe;
    }
    if (arg == "--side") {
        return &options.Side;
    }
    if (arg == "--action") {
        return &options.Action;
    }
    if (arg == "--accept") {
        return &options.Accept;
    }
    if (arg == "-m") {
        return &options.Comment;
    }
    if (arg == "-c") {
        return &options.Revisions;
    }
    if (arg == "-r") {
        return &options.Revision;
    }
    if (arg == "--username") {
        return &options.SignIn.UserName;
    }
    if (arg == TrustOption) {
        return &options.SignIn.TrustServerCertFailures;
    }
    return nullptr;
}

// Refuses the options of one command given to another; false with `error` set.
bool CheckCommandOptions(const TOptions& options, std::string& error) {
    // The tests form one chain, so only the first misplaced option is reported. The values --json,
    // --times, --svn and those for sign-in are not tested, so they pass with every command.
    const std::string& command = options.Command;
    const bool lock = command == "lock";
    const bool unlock = command == "unlock";
    // Text options count as given only when they are not empty: an empty -m passes with any
    // command.
    if ((!options.Side.empty() || !options.Action.empty()) && command != "apply") {
        error = "--side and --action belong to apply";
    } else if (!options.Comment.empty() && command != "apply" && command != "branch" &&
               command != "tag" && !lock) {
        error = "-m belongs to apply, branch, tag and lock";
    } else if (options.Yes && command != "apply" && command != "merge" && !lock && !unlock) {
        error = "--yes belongs to apply, merge, lock and unlock";
    } else if (!options.Revisions.empty() && command != "merge") {
        error = "-c belongs to merge";
    } else if ((!options.Revision.empty() || options.Force) && command != "blame") {
        error = "-r and --force belong to blame";
    } else if (options.Steal && !lock) {
        error = "--steal belongs to lock";
    } else if (options.Break && !unlock) {
        error = "--break belongs to unlock";
    } else if (!options.Accept.empty() && command != "resolve") {
        error = "--accept belongs to resolve";
    }
    // Relies on `error` being empty on entry; text left from before would count as a refusal.
    return error.empty();
}

// Parses the command line; false (with `error` set) on a usage error.
bool ParseOptions(int argc, char** argv, TOptions& options, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    // The command must be the first word. An option placed ahead of it would be taken for the
    // command's name.
    options.Command = argv[1];
    bool operandsOnly = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Looked up for every word, operands included, but used only in the last two branches,
        // after the tests for operands and plain switches.
        std::string* value = ValueOption(arg, options);
        // After "--" everything is an operand, even a word like "--json". An empty word is one
        // too, while a lone "-" ends up as an unknown option.
        if (operandsOnly || arg.empty() || arg[0] != '-') {
            options.Operands.push_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--json") {
            options.Json = true;
        } else if (arg == "--times") {
            options.Times = true;
        } else if (arg == "--force") {
            options.Force = true;
        } else if (arg == "--yes") {
            options.Yes = true;
        } else if (arg == "--steal") {
            options.Steal = true;
        } else if (arg == "--break") {
            options.Break = true;
        } else if (arg == "--password-from-stdin") {
            options.SignIn.PasswordFromStdin = true;
        } else if (arg.starts_with(std::string(TrustOption) + "=")) {
            // The name has 28 characters, so the value starts at index 29, after the "=". When an
            // option is repeated, the later value replaces the earlier one.
            options.SignIn.TrustServerCertFailures = arg.substr(TrustOption.size() + 1);
        } else if (value != nullptr && i + 1 < argc) {
            *value = argv[++i];  // taken as it is, also when it starts with "-"
        } else {
            // A non-null `value` can reach this point only when the option is the last word, as in
            // "log --svn"; anything else here is unknown.
            error = (value ? "missing value for " : "unknown option ") + arg;
            return false;
        }
    }
    // Checked once the loop has seen the whole line, so syntax errors are reported ahead of
    // options that belong to another command.
    return CheckCommandOptions(options, error);
}

double Seconds(const timeval& time) {
    // For example, 2 s and 500000 µs give 2.5.
    return time.tv_sec + time.tv_usec / 1e6;
}

// The peak memory of this program image in kB (VmHWM), or -1. Unlike
// ru_maxrss it does not carry the peak of the process that started this one.
long PeakMemoryOfThisImage() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // A line such as "VmHWM:   5120 kB" sets `peak` to 5120, as the blank in the format
        // matches any run of blanks or tabs. Other lines fail at the literal text and leave `peak`
        // at -1.
        if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) {
            break;
        }
    }
    std::fclose(status);
    return peak;
}

// For benchmarks: this program's own CPU time and peak memory, apart from svn's.
void PrintTimes() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    // Counts only children that have ended and been waited for. Their CPU times are summed, but
    // ru_maxrss is that of the largest single child.
    getrusage(RUSAGE_CHILDREN, &children);
    std::fprintf(stderr,
                 "times: self-cpu=%.3f children-cpu=%.3f self-maxrss-kb=%ld "
                 "children-maxrss-kb=%ld self-minflt=%ld self-hwm-kb=%ld self-user=%.3f "
                 "self-system=%.3f\n",
                 Seconds(self.ru_utime) + Seconds(self.ru_stime),
                 Seconds(children.ru_utime) + Seconds(children.ru_stime), self.ru_maxrss,
                 children.ru_maxrss, self.ru_minflt, PeakMemoryOfThisImage(),
                 Seconds(self.ru_utime), Seconds(self.ru_stime));
}

int RunCommand(const TOptions& options) {
    if (options.Command == "status") {
        return RunStatus(options);
    }
    if (options.Command == "log") {
        return RunLog(options);
    }
    if (options.Command == "props") {
        return RunProps(options);
    }
    if (options.Command == "apply") {
        return RunApply(options);
    }
    if (options.Command == "lock") {
        return RunLock(options);
    }
    if (options.Command == "unlock") {
        return RunUnlock(options);
    }
    if (options.Command == "resolve") {
        return RunResolve(options);
    }
    if (options.Command == "blame") {
        return RunBlame(options);
    }
    if (options.Command == "branches") {
        return RunBranches(options);
    }
    // Both share one function, which can tell them apart only by options.Command.
    if (options.Command == "branch" || options.Command == "tag") {
        return RunMakeLine(options);
    }
    if (options.Command == "switch") {
        return RunSwitch(options);
    }
    if (options.Command == "merge") {
        return RunMerge(options);
    }
    // A mistyped command is noticed only here. If it came with an option such as --yes,
    // CheckCommandOptions has already refused that option instead.
    return UsageError("unknown command " + options.Command);
}

}  // namespace

namespace brimlow::cli {

int UsageError(const std::string& message) {
    // The message can quote words from the command line and so goes through ShownText; the usage
    // text is fixed and is printed as it is.
    std::cerr << "brimlow-cli: " << ShownText(message) << "\n" << Usage;
    return ExitUsage;
}

}  // namespace brimlow::cli

int main(int argc, char** argv) {
    // Has to come before any input or output. From here on the C++ streams and stdio buffer
    // separately, so the order between std::cout and the fprintf in PrintTimes is not fixed.
    std::ios::sync_with_stdio(false);
    // Comes before parsing, because ParseOptions would take "--help" for a command.
    if (AnswerInfoOption(argc, argv, "brimlow-cli", Help, std::cout)) {
        return 0;
    }
    TOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        return UsageError(error);
    }
    // Tested after parsing, so the two options may come in either order, and before PrepareSignIn
    // is handed standard input.
    if (options.SignIn.PasswordFromStdin && options.SignIn.UserName.empty()) {
        return UsageError("--password-from-stdin needs --username");
    }
    // Must precede the command: the dialog callback set in SetUpBackEnd calls AnswerSignIn without
    // the options, so the sign-in data has to be handed over beforehand.
    PrepareSignIn(options.SignIn, std::cin);
    int status = RunCommand(options);
    // Printed after the command has returned, so the figures cover its whole run, failed ones
    // included. The exit status stays that of the command.
    if (options.Times) {
        PrintTimes();
    }
    return status;
}
