// brimlow-cli: the back end without windows, for scripts, tests and benchmarks.
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/json.h"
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
    "                         [-m COMMENT] [DIR] [PATH...]\n"
    "sign-in options of every command: [--username NAME] [--password-from-stdin]\n"
    "                                  [--trust-server-cert-failures=LIST]\n";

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
    bool applyOptions =
        !options.Side.empty() || !options.Action.empty() || !options.Comment.empty();
    if (applyOptions && options.Command != "apply") {
        error = "--side, --action and -m belong to apply";
        return false;
    }
    return true;
}

void PrintStatus(const TFileStatusList& list, bool json) {
    if (!json) {
        for (const auto& item : list) {
            std::cout << FileStateText(item->State) << '\t' << item->Path << '\n';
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

// For benchmarks: this program's own CPU time and peak memory, apart from svn's.
void PrintTimes() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    std::fprintf(stderr,
                 "times: self-cpu=%.3f children-cpu=%.3f self-maxrss-kb=%ld "
                 "children-maxrss-kb=%ld self-minflt=%ld\n",
                 Seconds(self.ru_utime) + Seconds(self.ru_stime),
                 Seconds(children.ru_utime) + Seconds(children.ru_stime), self.ru_maxrss,
                 children.ru_maxrss, self.ru_minflt);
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
