// Blame of one file: one svn blame for the revisions, one read of the text and
// one svn log for the messages of every revision the lines name.
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/markedtext.h"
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
    Outcome = {};
    try {
        if (ReadBlameLines(result) && ReadBlameText(result)) {
            ReadBlameRevisions(result);
        }
    } catch (const EProcessCancelled&) {
        NoteCancelled();
    } catch (const std::exception& error) {
        Outcome.Fail(error.what());
    }
    result.Outcome = Outcome;
    if (Outcome.Done()) {
        return result;
    }
    if (Outcome.Failed()) {
        LogLine(FillText(TrNoop("Svn: no blame of %1"), {query.Path}));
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
    if (ExitStatus != 0 || document->Empty()) {
        FailWithErrorOutput(TrNoop("svn printed no blame"));
        return false;
    }
    document->Finish();
    if (result.Lines.empty() && !ErrorOutput.empty()) {
        result.Binary = true;
        FailWithErrorOutput(TrNoop("svn does not blame a binary file"));
        return false;
    }
    return true;
}

bool TSVNVersionControl::ReadBlameText(TBlameResult& result) {
    const TBlameQuery& query = result.Query;
    std::string text;
    if (result.LocalEdits()) {
        if (!ReadWorkingFile(std::filesystem::path(ProjectPath) / query.Path, text)) {
            Outcome.Fail(FillText(TrNoop("the file %1 cannot be read"), {query.Path}));
            return false;
        }
    } else {
        TSvnArgs args("cat -r");
        args.OptionValue(std::string(BlameEndRevision(query.Revision)), false);
        AddBlameTarget(query, args);
        RunSvn(args, false, text);
        if (ExitStatus != 0) {
            FailWithErrorOutput(FillText(TrNoop("svn printed no text of %1"), {query.Path}));
            return false;
        }
    }
    AssignBlameText(text, result.Lines);
    return true;
}

// The log records its own failure or cancel in Outcome.
void TSVNVersionControl::ReadBlameRevisions(TBlameResult& result) {
    const std::string revisions = ChangedRevisionsList(result.Lines);
    if (revisions.empty()) {
        return;
    }
    TSvnArgs args("log --xml -v -c");
    args.OptionValue(revisions, false);
    AddBlameTarget(result.Query, args);
    ReadLog(args, result.Revisions);
}

}  // namespace brimlow
