// The status scan: tidy the working copy, read svn's status document and give
// every entry a state.
#include "svn/processrunner.h"
#include "svn/statusclassifier.h"
#include "svn/statusstream.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

TStatusEntryVisitor RecordsOf(TStatusReader& reader) {
    return [&reader](std::string_view path, const TStatusWords& words) { reader.Add(path, words); };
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

}  // namespace

bool TSVNVersionControl::GetStatus(TFileStatusList& list) {
    std::size_t before = list.size();
    try {
        return ScanStatus(list);
    } catch (const EProcessCancelled&) {
        list.resize(before);  // what was read of a document cut short
        LogLine(CancelledMessage);
        return false;
    } catch (...) {
        return false;
    }
}

// The document is read while svn prints it, so reading it adds little to svn's
// own time and the whole document is never held.
bool TSVNVersionControl::ScanStatus(TFileStatusList& list) {
    TStatusReader reader(ProjectPath, list);
    TStatusStream remote(RecordsOf(reader));
    try {
        LogLine("Svn cleaning up");
        std::string ignored;
        RunSvn(TSvnArgs("cleanup"), false, ignored);
        LogLine("Svn getting status list");
        ReadSvn(
            TSvnArgs("st --depth=infinity -uv --xml"),
            [&remote](std::string_view piece) { remote.Feed(piece); }, true);
    } catch (const EProcessError& error) {
        reader.Discard();
        LogLine("Svn: Error while recieveing the list");
        LogLine(error.what());
        return false;
    }
    std::size_t count = 0;
    if (!ReadStatusOrLocal(remote, reader, count)) {
        return false;
    }
    LogLine("Svn list read, parsing. Items found " + std::to_string(count));
    if (count == 0) {
        // A working copy always lists at least its root: svn printed an empty
        // document because the folder is not a working copy.
        LogErrorOutput();
        LogLine("Svn: status list is empty. Probably specified directory is incorrect");
        return false;
    }
    reader.MarkParents();
    LogLine("Svn reading list. done");
    return true;
}

bool TSVNVersionControl::ReadStatusOrLocal(TStatusStream& remote, TStatusReader& reader,
                                           std::size_t& count) {
    std::string error = "no output";
    if (!remote.Empty()) {
        LogLine("Svn status list recieved. Reading...");
        LogLine("Svn reading list");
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
        LogLine("Svn: repository not reachable, showing local changes only");
        RepositoryUnreachable = true;
        return true;
    }
    ErrorOutput = remoteErrors;
    LogErrorOutput();
    LogLine(remote.Empty() ? "Svn: status list is empty. Probably specified directory is incorrect"
                           : "Error while reading list: " + error);
    return false;
}

bool TSVNVersionControl::ReadLocalStatus(TStatusReader& reader, std::size_t& count) {
    TStatusStream local(RecordsOf(reader));
    std::string error;
    try {
        ReadSvn(
            TSvnArgs("st --depth=infinity -v --xml"),
            [&local](std::string_view piece) { local.Feed(piece); }, true);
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
