// brimlow-cli: the back end without windows, for scripts, tests and benchmarks.
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/programinfo.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "cli/textout.h"
#include "svn/svnversioncontrol.h"

using namespace brimlow;
using namespace brimlow::cli;

namespace {

const char* Usage =
    "usage: brimlow-cli status [--svn PROGRAM] [--json] [--times] [DIR]\n"
    "       brimlow-cli log [--svn PROGRAM] [--json] [DIR]\n"
    "       brimlow-cli props [--svn PROGRAM] [--json] DIR PATH\n"
    "       brimlow-cli apply [--svn PROGRAM] [--json] [--side remote|local]\n"
    "                         [--action upload|update-local|remove-remote|delete-local]\n"
    "                         [-m COMMENT] [--yes] [DIR] [PATH...]\n"
    "       brimlow-cli --help | --version\n"
    "sign-in options of every command: [--username NAME] [--password-from-stdin]\n"
    "                                  [--trust-server-cert-failures=LIST]\n"
    "apply refuses a batch that would discard local changes, replace a newer\n"
    "repository version or delete files from disk, unless --yes is given.\n"
    "lock --steal and unlock --break refuse to take or release someone else's\n"
    "lock, naming its owner, date and comment, unless --yes is given.\n";

const std::string Help = std::string(Usage) +
                         "\n"
                         "The svn back end of Brimlow without windows: scan a working copy,\n"
                         "read its history or the properties of an item, apply changes, and\n"
                         "lock and unlock files.\n"
                         "The operation log goes to standard error. Exit status: 0 done,\n"
                         "1 failed, 2 usage error. See brimlow-cli(1).\n";

constexpr std::string_view TrustOption = "--trust-server-cert-failures";

// The options that take a value, and where the value goes.
std::string* ValueOption(const std::string& arg, TOptions& options) {
    if (arg == "--svn") {
        return &options.SvnExe;
    }
    if (arg == "--side") {
        return &options.Side;
    }
    if (arg == "--action") {
        return &options.Action;
    }
    if (arg == "-m") {
        return &options.Comment;
    }
    if (arg == "--username") {
        return &options.SignIn.UserName;
    }
    if (arg == TrustOption) {
        return &options.SignIn.TrustServerCertFailures;
    }
    return nullptr;
}

// Whether the options of one command were given to another; false (with `error`
// set) when one was.
bool OptionsFitCommand(const TOptions& options, std::string& error) {
    const std::string& command = options.Command;
    const bool lock = command == "lock";
    const bool apply = command == "apply";
    if ((!options.Side.empty() || !options.Action.empty()) && !apply) {
        error = "--side and --action belong to apply";
    } else if (!options.Comment.empty() && !apply && !lock) {
        error = "-m belongs to apply and lock";
    } else if (options.Yes && !apply && !lock && command != "unlock") {
        error = "--yes belongs to apply, lock and unlock";
    } else if (options.Steal && !lock) {
        error = "--steal belongs to lock";
    } else if (options.Break && command != "unlock") {
        error = "--break belongs to unlock";
    }
    return error.empty();
}

// Parses the command line; false (with `error` set) on a usage error.
bool ParseOptions(int argc, char** argv, TOptions& options, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    options.Command = argv[1];
    bool operandsOnly = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* value = ValueOption(arg, options);
        if (operandsOnly || arg.empty() || arg[0] != '-') {
            options.Operands.push_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--json") {
            options.Json = true;
        } else if (arg == "--times") {
            options.Times = true;
        } else if (arg == "--yes") {
            options.Yes = true;
        } else if (arg == "--steal") {
            options.Steal = true;
        } else if (arg == "--break") {
            options.Break = true;
        } else if (arg == "--password-from-stdin") {
            options.SignIn.PasswordFromStdin = true;
        } else if (arg.starts_with(std::string(TrustOption) + "=")) {
            options.SignIn.TrustServerCertFailures = arg.substr(TrustOption.size() + 1);
        } else if (value != nullptr && i + 1 < argc) {
            *value = argv[++i];  // taken as it is, also when it starts with "-"
        } else {
            error = (value ? "missing value for " : "unknown option ") + arg;
            return false;
        }
    }
    return OptionsFitCommand(options, error);
    return true;
}

void PrintStatus(const TFileStatusList& list, bool json) {
    if (!json) {
        for (const auto& item : list) {
            std::cout << FileStateText(item->State) << '\t' << EscapeForLine(item->Path) << '\n';
        }
        return;
    }
    // Built in blocks without a string per field: a scan may hold 100,000 records.
    // What follows the paths depends only on the state, so it is written once.
    std::array<std::string, FileStateCount> stateFields;
    for (int state = 0; state < FileStateCount; ++state) {
        auto value = static_cast<TFileState>(state);
        stateFields[state] = ",\"state\":" + JsonString(FileStateName(value)) +
                             ",\"stateText\":" + JsonString(FileStateText(value)) + "}";
    }
    std::string out = "[";
    const char* separator = "\n";
    for (const auto& item : list) {
        out.append(separator).append("{\"path\":");
        AppendJsonString(out, item->Path);
        out.append(",\"fullPath\":");
        AppendJsonString(out, item->FullPath);
        out.append(",\"isDirectory\":").append(JsonBool(item->IsDirectory));
        out.append(stateFields[static_cast<int>(item->State)]);
        separator = ",\n";
        WriteBlock(out, std::cout);
    }
    out.append("\n]\n");
    WriteBlock(out, std::cout, true);
}

int RunStatus(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("status takes one folder");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, options.Operands.empty() ? "" : options.Operands[0], {});
    TFileStatusList list;
    bool ok = vc.GetStatus(list);
    PrintStatus(list, options.Json);
    return ok ? 0 : ExitFailure;
}

double Seconds(const timeval& time) {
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
    getrusage(RUSAGE_CHILDREN, &children);
    std::fprintf(stderr,
                 "times: self-cpu=%.3f children-cpu=%.3f self-maxrss-kb=%ld "
                 "children-maxrss-kb=%ld self-minflt=%ld self-hwm-kb=%ld\n",
                 Seconds(self.ru_utime) + Seconds(self.ru_stime),
                 Seconds(children.ru_utime) + Seconds(children.ru_stime), self.ru_maxrss,
                 children.ru_maxrss, self.ru_minflt, PeakMemoryOfThisImage());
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
    return UsageError("unknown command " + options.Command);
}

}  // namespace

namespace brimlow::cli {

int UsageError(const std::string& message) {
    std::cerr << "brimlow-cli: " << message << "\n" << Usage;
    return ExitUsage;
}

}  // namespace brimlow::cli

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (AnswerInfoOption(argc, argv, "brimlow-cli", Help, std::cout)) {
        return 0;
    }
    TOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        return UsageError(error);
    }
    if (options.SignIn.PasswordFromStdin && options.SignIn.UserName.empty()) {
        return UsageError("--password-from-stdin needs --username");
    }
    PrepareSignIn(options.SignIn, std::cin);
    int status = RunCommand(options);
    if (options.Times) {
        PrintTimes();
    }
    return status;
}
