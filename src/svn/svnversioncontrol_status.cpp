// The status scan: read svn's status document and give every entry a state;
// tidy the working copy when svn says it needs it.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/markedtext.h"
#include "base/processrunner.h"
#include "core/showntext.h"
#include "svn/statusclassifier.h"
#include "svn/statusstream.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"
#include "svn/trash.h"
#include "svn/workingcopylock.h"

namespace brimlow {

namespace {

// The records of the entries, but for an unversioned trash folder at the
// project's top: a working copy at the top of its own file system holds its
// file system's trash, which is no part of the project and never offered for
// upload.
TStatusEntryVisitor RecordsOf(TStatusReader& reader) {
    return [&reader](std::string_view path, const TStatusWords& words) {
        if (words.WcItem != "unversioned" || !IsTopTrashFolderName(path)) {
            reader.Add(path, words);
        }
    };
}

// Ends a document; false with the reader's message in `error`.
bool FinishStatus(TStatusStream& stream, std::string& error) {
    try {
        stream.Finish();
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

// The conflicted items whose leftovers one info run asks for.
constexpr std::size_t InfoBatch = 200;

// `folder` with symbolic links resolved and a trailing "/", as svn names the
// absolute paths below it; "" when it cannot be resolved.
std::string RealFolderPrefix(const std::string& folder) {
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real == nullptr) {
        return {};
    }
    std::string prefix(real);
    std::free(real);
    return prefix == "/" ? prefix : prefix + "/";
}

}  // namespace

void TSVNVersionControl::DropConflictLeftovers(TStatusReader& reader) {
    const std::vector<std::string>& conflicts = reader.SvnConflicts();
    std::string root = RealFolderPrefix(ProjectPath);
    TTextSet leftovers;
    for (std::size_t first = 0; first < conflicts.size() && !root.empty(); first += InfoBatch) {
        TSvnArgs args("info --xml --depth empty");
        std::size_t end = std::min(conflicts.size(), first + InfoBatch);
        for (std::size_t i = first; i < end; ++i) {
            args.Path(conflicts[i]);
        }
        std::string output;
        RunSvn(args, false, output);
        try {
            for (std::string& file : ReadConflictFiles(output)) {
                if (file.starts_with(root)) {
                    leftovers.insert(file.substr(root.size()));
                }
            }
        } catch (const ESvnXmlError& error) {
            LogErrorOutput();
            LogLine(FillText(TrNoop("Svn: the files of a conflict could not be read: %1"),
                             {error.what()}));
        }
    }
    reader.Drop(leftovers);
}

bool TSVNVersionControl::GetStatus(TFileStatusList& list) {
    std::size_t before = list.size();
    try {
        return ScanStatus(list);
    } catch (const EProcessCancelled&) {
        list.resize(before);  // what was read of a document cut short
        NoteCancelled();
        return false;
    } catch (const std::exception& error) {
        Outcome.Fail(FillText(TrNoop("Svn: the status scan stopped: %1"), {error.what()}));
        return false;
    }
}

// svn's cleanup runs only when svn says the copy needs one: on a copy another
// svn is working on, it would break that svn's locks and throw away what it has
// written but not yet recorded.
bool TSVNVersionControl::ScanStatus(TFileStatusList& list) {
    std::size_t before = list.size();
    const TOperationOutcome outcomeBefore = Outcome;
    bool needsCleanup = false;
    bool ok = ScanOnce(list, needsCleanup);
    if (!needsCleanup) {
        if (SaysCopyBusy(ErrorOutput)) {
            LogLine(BusyMessage);
        }
        return ok;
    }
    if (TidyWorkingCopy(TrNoop("Svn cleaning up")) != TTidyResult::CleanedUp) {
        return ok;
    }
    list.resize(before);
    Outcome = outcomeBefore;  // the scan after the cleanup decides
    return ScanOnce(list, needsCleanup);
}

// The document is read while svn prints it, so reading it adds little to svn's
// own time and the whole document is never held.
bool TSVNVersionControl::ScanOnce(TFileStatusList& list, bool& needsCleanup) {
    TStatusReader reader(ProjectPath, list);
    reader.SetRepositoryAsked(true);
    std::optional<TStatusStream> remote(std::in_place, RecordsOf(reader));
    needsCleanup = false;
    try {
        LogLine(TrNoop("Svn getting status list"));
        ReadSvn(
            TSvnArgs("st --depth=infinity -uv --xml"),
            [&remote](std::string_view piece) {
                remote->Feed(piece);
                return !remote->Failed();
            },
            true,
            [&remote, &reader] {
                reader.Discard();
                remote.emplace(RecordsOf(reader));
            });
    } catch (const EProcessError& error) {
        reader.Discard();
        LogLine(TrNoop("Svn: Error while recieveing the list"));
        LogLine(error.what());
        Outcome.Fail(error.what());
        return false;
    }
    needsCleanup = SaysCleanupNeeded(ErrorOutput);
    std::size_t count = 0;
    bool read = ReadStatusOrLocal(*remote, reader, count);
    needsCleanup = needsCleanup || reader.SawLock();
    if (!read) {
        return false;
    }
    LogLine(FillText(TrNoop("Svn list read, parsing. Items found %1"), {std::to_string(count)}));
    if (count == 0 && !SvnErrorLines(ErrorOutput).empty()) {
        // svn says why it listed nothing: the folder is not a working copy.
        // Without a word from svn, nothing is all there is to list.
        LogErrorOutput();
        LogLine(TrNoop("Svn: status list is empty. Probably specified directory is incorrect"));
        FailWithErrorOutput(
            TrNoop("Svn: status list is empty. Probably specified directory is incorrect"));
        return false;
    }
    for (const std::string& path : reader.Refused()) {
        LogLine(FillText(TrNoop("Svn: \"%1\" is left out: it does not lead into the working copy."),
                         {ShownName(path)}));
    }
    DropConflictLeftovers(reader);
    reader.MarkParents();
    reader.MarkAddedAncestors();
    LogLine(TrNoop("Svn reading list. done"));
    return true;
}

TSVNVersionControl::TTidyResult TSVNVersionControl::TidyWorkingCopy(const char* message) {
    if (WorkingCopyInUse(ProjectPath)) {
        LogLine(BusyMessage);
        return TTidyResult::Busy;
    }
    LogLine(message);
    Execute(TSvnArgs("cleanup"), {}, false);  // its output tells nothing
    if (ExitStatus != 0) {
        LogErrorOutput();
        LogLine(TrNoop(
            "Svn: the cleanup failed; svn may refuse to change this copy until it succeeds."));
        return TTidyResult::Failed;
    }
    return TTidyResult::CleanedUp;
}

bool TSVNVersionControl::PrepareWorkingCopy() {
    bool locked = false;
    TStatusStream local([&locked](std::string_view, const TStatusWords& words) {
        locked = locked || words.WcLocked == "true";
    });
    ReadSvn(TSvnArgs("st -q --xml"), FeedInto(local), false);
    if (SaysCopyBusy(ErrorOutput)) {
        LogLine(BusyMessage);
        Outcome.Fail(BusyMessage);
        return false;
    }
    if (!locked && !SaysCleanupNeeded(ErrorOutput)) {
        return true;
    }
    switch (TidyWorkingCopy(TrNoop("Cleaning up old svn operations."))) {
        case TTidyResult::CleanedUp:
            return true;
        case TTidyResult::Busy:
            Outcome.Fail(BusyMessage);
            break;
        case TTidyResult::Failed:
            FailWithErrorOutput(TrNoop("Svn: the cleanup failed"));
            break;
    }
    return false;
}

bool TSVNVersionControl::ReadStatusOrLocal(TStatusStream& remote, TStatusReader& reader,
                                           std::size_t& count) {
    std::string error = "no output";
    if (!remote.Empty()) {
        LogLine(TrNoop("Svn status list recieved. Reading..."));
        LogLine(TrNoop("Svn reading list"));
        if (FinishStatus(remote, error)) {
            count = remote.EntryCount();
            return true;
        }
    }
    reader.Discard();
    // Without the repository, svn prints a truncated document: the user still
    // gets to see the local changes, and is told why nothing incoming shows.
    std::string remoteErrors = ErrorOutput;
    if (ReadLocalStatus(reader, count)) {
        ErrorOutput = remoteErrors;
        LogErrorOutput();
        LogLine(TrNoop("Svn: repository not reachable, showing local changes only"));
        RepositoryUnreachable = true;
        return true;
    }
    ErrorOutput = remoteErrors;
    LogErrorOutput();
    const std::string message =
        remote.Empty()
            ? TrNoop("Svn: status list is empty. Probably specified directory is incorrect")
            : FillText(TrNoop("Error while reading list: %1"), {error});
    LogLine(message);
    FailWithErrorOutput(message);
    return false;
}

bool TSVNVersionControl::ReadLocalStatus(TStatusReader& reader, std::size_t& count) {
    reader.SetRepositoryAsked(false);
    TStatusStream local(RecordsOf(reader));
    std::string error;
    try {
        ReadSvn(TSvnArgs("st --depth=infinity -v --xml"), FeedInto(local), true);
    } catch (const EProcessError&) {
        reader.Discard();
        return false;
    }
    if (local.Empty() || !FinishStatus(local, error) || local.EntryCount() == 0) {
        reader.Discard();
        return false;
    }
    count = local.EntryCount();
    return true;
}

}  // namespace brimlow
