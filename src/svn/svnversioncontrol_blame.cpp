// Blame of one file: one svn blame for the revisions, one read of the text and
// one svn log for the messages of every revision the lines name.
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "svn/elementstream.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

TBlameLine ToBlameLine(const pugi::xml_node& entry) {
    TCommit commit;
    commit.Load(entry.child("commit"));
    return {commit.Revision, std::move(commit.Author), std::move(commit.Date), {}};
}

// The working file as it is on disk; false when it cannot be read.
bool ReadWorkingFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream stream(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad() && stream.is_open();
}

}  // namespace

void TSVNVersionControl::AddBlameTarget(const TBlameQuery& query, TSvnArgs& args) {
    if (query.Peg > 0) {
        args.PegPath(RepositoryRootTarget(query.Path), std::to_string(query.Peg));
    } else {
        args.Path(query.Path);
    }
}

TBlameResult TSVNVersionControl::Blame(const TBlameQuery& query) {
    TBlameResult result;
    result.Query = query;
    try {
        if (ReadBlameLines(result) && ReadBlameText(result) && ReadBlameRevisions(result)) {
            result.Outcome = TBlameOutcome::boDone;
        }
    } catch (const EProcessCancelled&) {
        result.Outcome = TBlameOutcome::boCancelled;
        LogLine(CancelledMessage);
    } catch (const std::exception& error) {
        result.Message = error.what();
    }
    if (result.Outcome == TBlameOutcome::boDone) {
        return result;
    }
    if (result.Outcome != TBlameOutcome::boCancelled) {
        LogLine("Svn: no blame of " + query.Path);
    }
    result.Lines.clear();
    return result;
}

// svn refuses a binary file without --force by skipping it: the command
// succeeds with a document that holds no target and says why on standard
// error, in the user's language.
bool TSVNVersionControl::ReadBlameLines(TBlameResult& result) {
    const TBlameQuery& query = result.Query;
    TSvnArgs args("blame --xml");
    if (!query.Revision.empty()) {
        args.Words("-r").OptionValue(query.Revision, false);
    }
    if (query.Force) {
        args.Words("--force");
    }
    AddBlameTarget(query, args);
    auto append = [&result](const pugi::xml_node& entry) {
        result.Lines.push_back(ToBlameLine(entry));
    };
    const TElementPath path{"blame", {"target"}, "entry"};
    std::optional<TElementStream> document(std::in_place, path, append);
    ReadSvn(
        args, [&document](std::string_view piece) { return FeedInto(*document)(piece); }, false,
        [&] {
            result.Lines.clear();
            document.emplace(path, append);
        });
    result.Message = ErrorOutput;
    if (ExitStatus != 0 || document->Empty()) {
        result.Message = result.Message.empty() ? "svn printed no blame" : result.Message;
        return false;
    }
    document->Finish();
    if (result.Lines.empty() && !ErrorOutput.empty()) {
        result.Outcome = TBlameOutcome::boBinary;
        return false;
    }
    return true;
}

bool TSVNVersionControl::ReadBlameText(TBlameResult& result) {
    const TBlameQuery& query = result.Query;
    std::string text;
    if (result.LocalEdits()) {
        if (!ReadWorkingFile(std::filesystem::path(ProjectPath) / query.Path, text)) {
            result.Message = "the file " + query.Path + " cannot be read";
            return false;
        }
    } else {
        TSvnArgs args("cat -r");
        args.OptionValue(std::string(BlameEndRevision(query.Revision)), false);
        AddBlameTarget(query, args);
        RunSvn(args, false, text);
        if (ExitStatus != 0) {
            result.Message = ErrorOutput;
            return false;
        }
    }
    AssignBlameText(text, result.Lines);
    return true;
}

bool TSVNVersionControl::ReadBlameRevisions(TBlameResult& result) {
    const std::string revisions = ChangedRevisionsList(result.Lines);
    if (revisions.empty()) {
        return true;
    }
    TSvnArgs args("log --xml -v -c");
    args.OptionValue(revisions, false);
    AddBlameTarget(result.Query, args);
    if (ReadLog(args, result.Revisions)) {
        return true;
    }
    // The log has said so when cancelled.
    result.Outcome =
        CancelToken->Cancelled() ? TBlameOutcome::boCancelled : TBlameOutcome::boFailed;
    result.Message = ErrorOutput;
    return false;
}

}  // namespace brimlow
