// Locks: svn's lock and unlock through the back end's usual runs (sign-in
// included), and the locks of items read from svn's info documents.
#include <string>

#include "base/linebreaks.h"
#include "base/markedtext.h"
#include "svn/svnlocks.h"
#include "svn/svnversioncontrol.h"
#include "svn/targetsfile.h"

namespace brimlow {

namespace {

// svn's lines of a failure without trailing line breaks.
std::string Reason(const std::string& errorOutput) {
    return StripTrailingLineBreaks(errorOutput);
}

}  // namespace

// A failed or cancelled update is returned as the result and no lock is tried. Postponing
// conflicts keeps the update from stopping to ask about them.
TLockResult TSVNVersionControl::Lock(const TLockRequest& request) {
    if (request.UpdateFirst) {
        LogLine(TrNoop("Svn updating before the lock"));
        TLockResult updated =
            RunLockCommand(TSvnArgs("update --non-interactive --accept postpone"), request.Paths);
        if (!updated.Done()) {
            return updated;
        }
    }
    LogLine(TrNoop("Svn locking"));
    TSvnArgs args("lock --non-interactive");
    if (!request.Comment.empty()) {
        // --force-log: a comment that names a file is still a comment.
        args.Words("--force-log -m").OptionValue(request.Comment);
    }
    if (request.Force) {
        args.Words("--force");
    }
    return RunLockCommand(std::move(args), request.Paths);
}

TLockResult TSVNVersionControl::Unlock(const TLockRequest& request) {
    LogLine(TrNoop("Svn unlocking"));
    TSvnArgs args("unlock --non-interactive");
    if (request.Force) {
        args.Words("--force");
    }
    return RunLockCommand(std::move(args), request.Paths);
}

// Shared by update, lock and unlock. Cancels and exceptions become a TLockResult here instead of
// reaching the caller, and are recorded in the back end's Outcome too.
TLockResult TSVNVersionControl::RunLockCommand(TSvnArgs args,
                                               const std::vector<std::string>& paths) {
    TTargetsFile targets;
    std::string output;
    try {
        targets.AddPaths(args, paths);
        RunSvn(args, true, output);
    } catch (const EProcessCancelled&) {
        NoteCancelled();
        return {TLockOutcome::Cancelled, CancelledMessage};
    } catch (const std::exception& error) {
        LogLine(error.what());
        Outcome.Fail(error.what());
        return {TLockOutcome::Failed, error.what()};
    }
    LogErrorOutput();
    TLockOutcome outcome = ClassifyLockFailure(ErrorOutput);
    // Both signals are needed: the error text can show a refusal although svn exits 0, and a
    // nonzero exit counts as Failed even when the text matches no known refusal.
    if (outcome == TLockOutcome::Done && ExitStatus != 0) {
        outcome = TLockOutcome::Failed;
    }
    if (outcome == TLockOutcome::Done) {
        return {outcome, {}};
    }
    // svn reports a refused lock as a warning and may still exit 0.
    const std::string reason = Reason(ErrorOutput);
    // Outcome gets the first line as its message, the returned result the whole text: "A\nB" is
    // recorded as "A". Without a line break, find gives npos and substr keeps everything.
    Outcome.Fail(
        reason.empty() ? TrNoop("Svn: the command failed") : reason.substr(0, reason.find('\n')),
        SvnErrorLines(ErrorOutput));
    return {outcome, reason};
}

// Asks twice because the working copy knows only its own lock, while the HEAD document shows who
// holds the lock in the repository now.
TLockState TSVNVersionControl::ReadLock(const std::string& path) {
    std::string working;
    std::string head;
    RunSvn(TSvnArgs("info --xml").Path(path, false), false, working);
    RunSvn(TSvnArgs("info --xml -r HEAD").Path(path, false), false, head);
    TLockState lock = LockFromInfo(working, head);
    std::string needsLock;
    RunSvn(TSvnArgs("propget").Value(NeedsLockProperty, false).Path(path, false), false, needsLock);
    // Only the presence of the property counts: propget prints its value when it is set and
    // nothing on standard output otherwise.
    lock.NeedsLock = !needsLock.empty();
    return lock;
}

// Results keep the order of paths, but a cancel or an exception ends the loop and returns what was
// read so far: if the third of five paths throws, the list holds two. Callers must compare sizes
// before pairing by index.
std::vector<TLockState> TSVNVersionControl::ReadLocks(const std::vector<std::string>& paths) {
    std::vector<TLockState> locks;
    try {
        for (const std::string& path : paths) {
            locks.push_back(ReadLock(path));
        }
    } catch (const EProcessCancelled&) {
        NoteCancelled();
    } catch (const std::exception& error) {
        LogLine(error.what());
        Outcome.Fail(error.what());
    }
    return locks;
}

}  // namespace brimlow
