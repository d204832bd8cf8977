// brimlow-cli lock and unlock: taking and releasing svn locks, with --steal and
// --break for someone else's lock, which needs --yes like any other loss.
#include <filesystem>
#include <iostream>

#include "cli/cli.h"

namespace brimlow::cli {

namespace {

// The folder and items of "[DIR] PATH...": the first operand is the folder when
// more follow and it is a folder (svn locks files only, never folders).
bool ReadTargets(const TOptions& options, std::string& dir, std::vector<std::string>& paths) {
    std::vector<std::string> operands = options.Operands;
    std::error_code error;
    if (operands.size() > 1 && std::filesystem::is_directory(operands.front(), error)) {
        dir = operands.front();
        operands.erase(operands.begin());
    }
    paths = std::move(operands);
    return !paths.empty();
}

// Whether someone else holds the lock of any of `paths`; each one is named on
// standard error with its owner, date and comment.
bool NameOthersLocks(TSVNVersionControl& vc, const std::vector<std::string>& paths) {
    bool any = false;
    for (const std::string& path : paths) {
        TLockState lock = vc.ReadLock(path);
        if (lock.HeldByOther()) {
            std::cerr << "brimlow-cli: " << path << " is " << LockDescription(lock) << "\n";
            any = true;
        }
    }
    return any;
}

// What a failed lock or unlock tells the user beside svn's own words.
std::string FailureHint(TLockOutcome outcome) {
    switch (outcome) {
        case TLockOutcome::OutOfDate:
            return "the repository holds a newer version: update first, then lock";
        case TLockOutcome::LockedByOther:
            return "someone else holds the lock (--steal --yes takes it)";
        case TLockOutcome::NotOwner:
            return "the lock belongs to someone else (--break --yes releases it)";
        case TLockOutcome::NotLockedHere:
            return "this working copy holds no lock on it";
        case TLockOutcome::Cancelled:
            return "cancelled";
        default:
            return "svn refused";
    }
}

int RunLockOrUnlock(const TOptions& options, bool lock) {
    TLockRequest request;
    std::string dir;
    if (!ReadTargets(options, dir, request.Paths)) {
        return UsageError(options.Command + " needs the paths of the files");
    }
    request.Comment = options.Comment;
    request.Force = lock ? options.Steal : options.Break;
    TPlainCallback callback;
    TSVNVersionControl vc;
    SetUpBackEnd(vc, callback, options, dir, {});
    try {
        if (request.Force && !options.Yes && NameOthersLocks(vc, request.Paths)) {
            std::cerr << "brimlow-cli: " << (lock ? "stealing" : "breaking")
                      << " someone else's lock needs --yes\n";
            return ExitFailure;
        }
    } catch (const std::exception& error) {
        return Failure(vc, error.what());
    }
    TLockResult result = lock ? vc.Lock(request) : vc.Unlock(request);
    if (result.Done()) {
        return 0;
    }
    if (result.Outcome == TLockOutcome::LockedByOther || result.Outcome == TLockOutcome::NotOwner) {
        try {
            NameOthersLocks(vc, request.Paths);
        } catch (const std::exception&) {
            // svn's own words below say enough
        }
    }
    std::cerr << "brimlow-cli: " << options.Command << " failed: " << FailureHint(result.Outcome)
              << "\n"
              << result.Reason << "\n"
              << std::flush;
    return ExitFailure;
}

}  // namespace

int RunLock(const TOptions& options) {
    return RunLockOrUnlock(options, true);
}

int RunUnlock(const TOptions& options) {
    return RunLockOrUnlock(options, false);
}

}  // namespace brimlow::cli
