// brimlow-cli resolve: tells svn how the conflicts of items ended.
#include <array>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/cli.h"
#include "core/showntext.h"
#include "svn/svnconflict.h"

namespace brimlow::cli {

namespace {

struct TAcceptName {
    std::string_view Name;
    TConflictAccept Accept;
};

constexpr std::array<TAcceptName, 3> AcceptNames = {{
    {"working", TConflictAccept::caWorking},
    {"mine", TConflictAccept::caMineFull},
    {"theirs", TConflictAccept::caTheirsFull},
}};

// Compares the whole word, case included, so "Mine" or an abbreviation gives nullopt, which
// RunResolve turns into a usage error.
std::optional<TConflictAccept> AcceptNamed(std::string_view name) {
    for (const TAcceptName& entry : AcceptNames) {
        if (entry.Name == name) {
            return entry.Accept;
        }
    }
    return std::nullopt;
}

// The message for a path that was not resolved; empty when it was.
std::string Refusal(TResolveOutcome outcome, const std::string& path) {
    // An empty string is the sign of success for RunResolve, so an outcome without a case of its
    // own counts as resolved and prints nothing.
    switch (outcome) {
        case TResolveOutcome::roMarkersLeft:
            return path +
                   " still holds svn's conflict markers (<<<<<<<, =======, >>>>>>>): settle "
                   "them in the file first, or take one side whole with --accept mine or theirs";
        case TResolveOutcome::roNotConflicted:
            return path + " has no conflict";
        case TResolveOutcome::roFailed:
            return "svn did not resolve " + path;
        default:
            return {};
    }
}

}  // namespace

int RunResolve(const TOptions& options) {
    // Leaving out --accept means the same as giving "working".
    std::optional<TConflictAccept> accept =
        AcceptNamed(options.Accept.empty() ? "working" : options.Accept);
    if (!accept) {
        return UsageError("--accept takes mine, theirs or working");
    }
    std::vector<std::string> paths = options.Operands;
    std::string dir;
    std::error_code error;
    // The first operand is taken as the folder only when another one follows: a single directory
    // is itself the item to resolve. The overload with an error code makes a path that cannot be
    // examined count as no directory instead of throwing.
    if (paths.size() > 1 && std::filesystem::is_directory(paths.front(), error)) {
        dir = paths.front();
        paths.erase(paths.begin());
    }
    // Reached only when no operands were given, since the folder is removed only if a path remains
    // after it.
    if (paths.empty()) {
        return UsageError("resolve needs the paths of the conflicted items");
    }
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, dir, {});
    int status = 0;
    // Each path is tried even after an earlier one failed or threw. A failure is kept in status,
    // which is not set back to 0, so one unresolved item is enough to make the whole command fail.
    for (const std::string& path : paths) {
        try {
            std::string refusal = Refusal(ResolveConflict(vc, path, *accept), ShownName(path));
            if (!refusal.empty()) {
                std::cerr << "brimlow-cli: " << refusal << "\n";
                status = ExitFailure;
            }
        } catch (const std::exception& failure) {
            std::cerr << "brimlow-cli: " << ShownText(failure.what()) << "\n";
            status = ExitFailure;
        }
    }
    return status;
}

}  // namespace brimlow::cli
