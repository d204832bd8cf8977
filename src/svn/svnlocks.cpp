// Locks: svn's lock and unlock through the back end's usual runs (sign-in
// included), and the lock of one item read from svn's info documents.
#include "svn/svnlocks.h"

#include <pugixml.hpp>

#include <array>
#include <utility>

#include "core/linebreaks.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"
#include "svn/targetsfile.h"

namespace brimlow {

namespace {

// svn's codes for the failures the window answers with a question of its own.
constexpr std::array<std::pair<std::string_view, TLockOutcome>, 4> LockFailures = {{
    {"W160042", TLockOutcome::OutOfDate},
    {"W160035", TLockOutcome::LockedByOther},
    {"W160039", TLockOutcome::NotOwner},
    {"E195013", TLockOutcome::NotLockedHere},
}};

// The lock element of an info document's first entry; false when there is none
// or the document cannot be read.
bool ReadInfoLock(std::string_view document, TLock& lock) {
    pugi::xml_document xml;
    if (document.empty() || !xml.load_buffer(document.data(), document.size())) {
        return false;
    }
    pugi::xml_node node = xml.child("info").child("entry").child("lock");
    if (!node) {
        return false;
    }
    lock.Load(node);
    return true;
}

// svn's lines of a failure without trailing line breaks.
std::string Reason(const std::string& errorOutput) {
    return StripTrailingLineBreaks(errorOutput);
}

}  // namespace

TLockOutcome ClassifyLockFailure(std::string_view errorOutput) {
    for (const auto& [code, outcome] : LockFailures) {
        if (errorOutput.find(code) != std::string_view::npos) {
            return outcome;
        }
    }
    return IsSvnError(errorOutput) || errorOutput.find("svn: warning: W") != std::string_view::npos
               ? TLockOutcome::Failed
               : TLockOutcome::Done;
}

TLockState LockFromInfo(std::string_view workingInfo, std::string_view headInfo) {
    TLock mine;
    TLock theirs;
    const bool held = ReadInfoLock(workingInfo, mine);
    const bool locked = ReadInfoLock(headInfo, theirs);
    TLockState lock;
    if (locked) {
        lock.Owner = theirs.Owner;
        lock.Comment = theirs.Comment;
        lock.Created = theirs.Created;
    }
    lock.Here = held && locked && mine.Token == theirs.Token;
    lock.Broken = held && !lock.Here;
    return lock;
}

TLockResult TSVNVersionControl::Lock(const TLockRequest& request) {
    if (request.UpdateFirst) {
        LogLine("Svn updating before the lock");
        TLockResult updated =
            RunLockCommand(TSvnArgs("update --non-interactive --accept postpone"), request.Paths);
        if (!updated.Done()) {
            return updated;
        }
    }
    LogLine("Svn locking");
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
    LogLine("Svn unlocking");
    TSvnArgs args("unlock --non-interactive");
    if (request.Force) {
        args.Words("--force");
    }
    return RunLockCommand(std::move(args), request.Paths);
}

TLockResult TSVNVersionControl::RunLockCommand(TSvnArgs args,
                                               const std::vector<std::string>& paths) {
    TTargetsFile targets;
    std::string output;
    try {
        targets.AddPaths(args, paths);
        RunSvn(args, true, output);
    } catch (const EProcessCancelled&) {
        LogLine(CancelledMessage);
        return {TLockOutcome::Cancelled, CancelledMessage};
    } catch (const std::exception& error) {
        LogLine(error.what());
        return {TLockOutcome::Failed, error.what()};
    }
    LogErrorOutput();
    TLockOutcome outcome = ClassifyLockFailure(ErrorOutput);
    if (outcome == TLockOutcome::Done && ExitStatus != 0) {
        outcome = TLockOutcome::Failed;
    }
    return {outcome, outcome == TLockOutcome::Done ? std::string() : Reason(ErrorOutput)};
}

TLockState TSVNVersionControl::ReadLock(const std::string& path) {
    std::string working;
    std::string head;
    RunSvn(TSvnArgs("info --xml").Path(path, false), false, working);
    RunSvn(TSvnArgs("info --xml -r HEAD").Path(path, false), false, head);
    TLockState lock = LockFromInfo(working, head);
    std::string needsLock;
    RunSvn(TSvnArgs("propget").Value(NeedsLockProperty, false).Path(path, false), false, needsLock);
    lock.NeedsLock = !needsLock.empty();
    return lock;
}

}  // namespace brimlow
