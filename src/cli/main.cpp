// brimlow-cli: the back end without windows, for scripts, tests and benchmarks.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/json.h"
#include "svn/svnversioncontrol.h"

using namespace brimlow;

namespace {

constexpr int ExitUsage = 2;

const char* Usage = "usage: brimlow-cli status [--svn PROGRAM] [--json] [DIR]\n";

struct TOptions {
    std::string Command;
    std::string SvnExe = "svn";
    bool Json = false;
    std::vector<std::string> Operands;
};

int UsageError(const std::string& message) {
    std::cerr << "brimlow-cli: " << message << "\n" << Usage;
    return ExitUsage;
}

// Parses the common options; false (with `error` set) on a usage error.
bool ParseOptions(int argc, char** argv, TOptions& options, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    options.Command = argv[1];
    bool operandsOnly = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (operandsOnly || arg.empty() || arg[0] != '-') {
            options.Operands.push_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "--json") {
            options.Json = true;
        } else if (arg == "--svn" && i + 1 < argc) {
            options.SvnExe = argv[++i];
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

// DIR as an absolute path without a trailing separator; the current folder when empty.
std::string ProjectFolder(const std::string& dir) {
    std::filesystem::path path = std::filesystem::absolute(dir.empty() ? "." : dir);
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

void PrintStatus(const TFileStatusList& list, bool json) {
    if (!json) {
        for (const auto& item : list) {
            std::cout << FileStateText(item->State) << '\t' << item->Path << '\n';
        }
        return;
    }
    std::cout << "[";
    const char* separator = "\n";
    for (const auto& item : list) {
        std::cout << separator << "{\"path\":" << JsonString(item->Path)
                  << ",\"fullPath\":" << JsonString(item->FullPath)
                  << ",\"isDirectory\":" << JsonBool(item->IsDirectory)
                  << ",\"state\":" << JsonString(FileStateName(item->State))
                  << ",\"stateText\":" << JsonString(FileStateText(item->State)) << "}";
        separator = ",\n";
    }
    std::cout << "\n]\n";
}

int RunStatus(const TOptions& options) {
    if (options.Operands.size() > 1) {
        return UsageError("status takes one folder");
    }
    TPlainCallback callback;
    callback.OnLog = [](TPlainCallback*, const std::string& text, bool toConsole) {
        if (!toConsole) {
            std::cerr << text << std::flush;
        }
    };
    TSVNVersionControl vc;
    vc.Callback = &callback;
    vc.SvnExe = options.SvnExe;
    vc.SetProjectPath(ProjectFolder(options.Operands.empty() ? "" : options.Operands[0]));
    TFileStatusList list;
    bool ok = vc.GetStatus(list);
    PrintStatus(list, options.Json);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    TOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        return UsageError(error);
    }
    if (options.Command == "status") {
        return RunStatus(options);
    }
    return UsageError("unknown command " + options.Command);
}
