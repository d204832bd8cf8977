#include "comparer/basecomparison.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "svn/fileversion.h"
#include "svn/processrunner.h"
#include "svn/svnargs.h"

namespace fs = std::filesystem;

namespace brimlow {

namespace {

struct TWorkingFile {
    bool Exists = false;
    std::string Content;
    std::string Error;  // why an existing file could not be read
};

TWorkingFile ReadWorkingFile(const std::string& fileName) {
    TWorkingFile file;
    std::error_code error;
    file.Exists = fs::exists(fileName, error);
    if (!file.Exists) {
        return file;
    }
    if (fs::is_directory(fileName, error)) {
        file.Error = "it is a folder";
        return file;
    }
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        file.Error = errno != 0 ? std::strerror(errno) : "it cannot be opened";
        return file;
    }
    file.Content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        file.Error = "read error";
    }
    return file;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

TComparison SideBySide(std::string_view base, std::string_view working, std::string message) {
    TComparison comparison;
    comparison.Message = std::move(message);
    comparison.BaseLines = SplitLines(base);
    comparison.WorkingLines = SplitLines(working);
    comparison.Aligned = AlignLines(comparison.BaseLines, comparison.WorkingLines);
    return comparison;
}

TComparison Binary(std::string_view base, std::string_view working) {
    return {"Binary file: the working file (" + std::to_string(working.size()) +
                " bytes) and its base version (" + std::to_string(base.size()) + " bytes) " +
                (base == working ? "are identical." : "differ."),
            {},
            {},
            {}};
}

TComparison WithBase(const std::string& base, const TWorkingFile& working) {
    if (!working.Exists) {
        return SideBySide(base, "",
                          "The working file is missing: its base version is shown as removed.");
    }
    if (LooksBinary(base) || LooksBinary(working.Content)) {
        return Binary(base, working.Content);
    }
    TComparison comparison = SideBySide(base, working.Content, "");
    if (comparison.Aligned.Blocks.empty()) {
        comparison.Message = "No differences: the working file matches its base version.";
    }
    return comparison;
}

// A file that has no base version: the whole file is new.
TComparison WithoutBase(const std::string& path, TBaseResult result, const TWorkingFile& working) {
    if (!working.Exists) {
        return {
            "There is neither a working file nor a base version of " + path + " here.", {}, {}, {}};
    }
    std::string message = result == TBaseResult::brScheduledForAddition
                              ? path + " is scheduled for addition and has no base version yet."
                              : path + " is not under version control: it has no base version.";
    if (LooksBinary(working.Content)) {
        return {message + " It is a binary file.", {}, {}, {}};
    }
    return SideBySide("", working.Content, message + " Every line is new.");
}

// One side of a comparison of two versions.
struct TVersionSide {
    std::string Caption;
    bool Read = false;
    bool Absent = false;
    std::string Content;
    std::string Error;
};

TVersionSide FromVersion(std::string caption, const TFileVersion& version) {
    return {std::move(caption), version.Read, version.Absent, version.Content, version.ErrorOutput};
}

TVersionSide FromWorkingFile(const TWorkingFile& file) {
    return {"Working file", file.Exists && file.Error.empty(), !file.Exists, file.Content,
            file.Error};
}

// What the user reads when one side is missing: `whenLeftAbsent` /
// `whenRightAbsent`, the absent side shown empty.
struct TAbsentTexts {
    std::string Left;
    std::string Right;
};

TComparison CompareSides(const std::string& path, const TVersionSide& left,
                         const TVersionSide& right, const TAbsentTexts& absent) {
    for (const TVersionSide* side : {&left, &right}) {
        if (!side->Read && !side->Absent) {
            return {"The " + side->Caption + " of " + path + " cannot be read:\n" +
                        Trimmed(side->Error),
                    {},
                    {},
                    {},
                    left.Caption,
                    right.Caption};
        }
    }
    if (left.Absent && right.Absent) {
        return {path + " exists in neither version.", {}, {}, {}, left.Caption, right.Caption};
    }
    if (LooksBinary(left.Content) || LooksBinary(right.Content)) {
        return {"Binary file: the two versions (" + std::to_string(left.Content.size()) + " and " +
                    std::to_string(right.Content.size()) + " bytes) " +
                    (left.Content == right.Content ? "are identical." : "differ."),
                {},
                {},
                {},
                left.Caption,
                right.Caption};
    }
    TComparison comparison =
        SideBySide(left.Content, right.Content,
                   left.Absent ? absent.Left : (right.Absent ? absent.Right : ""));
    if (comparison.Message.empty() && comparison.Aligned.Blocks.empty()) {
        comparison.Message = "No differences: both versions are the same.";
    }
    comparison.LeftCaption = left.Caption;
    comparison.RightCaption = right.Caption;
    return comparison;
}

constexpr const char* NewestCaption = "Newest version in the repository";

TComparison CompareIncoming(const std::string& folder, const std::string& path,
                            const std::string& svn) {
    TVersionSide local = FromWorkingFile(ReadWorkingFile(folder + "/" + path));
    TVersionSide head =
        FromVersion(NewestCaption, ReadFileVersion(folder, path, TVersionWhich::vwHead, 0, svn));
    return CompareSides(path, local, head,
                        {path + " was added in the repository: an update brings every line.",
                         path + " was removed in the repository: an update removes it here."});
}

TComparison CompareBaseToHead(const std::string& folder, const std::string& path,
                              const std::string& svn) {
    TVersionSide base =
        FromVersion("Base version", ReadFileVersion(folder, path, TVersionWhich::vwBase, 0, svn));
    TVersionSide head =
        FromVersion(NewestCaption, ReadFileVersion(folder, path, TVersionWhich::vwHead, 0, svn));
    return CompareSides(path, base, head,
                        {path + " has no base version: it was added in the repository.",
                         path + " was removed in the repository."});
}

TComparison CompareRevision(const std::string& folder, const std::string& path,
                            std::int32_t revision, const std::string& svn) {
    std::string before = std::to_string(revision - 1);
    std::string after = std::to_string(revision);
    TVersionSide older = revision > 1
                             ? FromVersion("Revision " + before,
                                           ReadFileVersion(folder, path, TVersionWhich::vwRevision,
                                                           revision - 1, svn))
                             : TVersionSide{"Revision " + before, false, true, {}, {}};
    TVersionSide newer =
        FromVersion("Revision " + after,
                    ReadFileVersion(folder, path, TVersionWhich::vwRevision, revision, svn));
    return CompareSides(path, older, newer,
                        {path + " was added in revision " + after + ".",
                         path + " was removed in revision " + after + "."});
}

}  // namespace

TComparison CompareRequested(const std::string& projectFolder, const std::string& path,
                             const TComparisonRequest& request, const std::string& svnProgram) {
    switch (request.Kind) {
        case TComparisonKind::ckIncoming:
            return CompareIncoming(projectFolder, path, svnProgram);
        case TComparisonKind::ckBaseToHead:
            return CompareBaseToHead(projectFolder, path, svnProgram);
        case TComparisonKind::ckRevision:
            return CompareRevision(projectFolder, path, request.Revision, svnProgram);
        default:
            return CompareWithBase(projectFolder, path, svnProgram);
    }
}

TBaseResult ClassifyCatFailure(std::string_view errorOutput) {
    // W200005/W155010: the path is unversioned or unknown; E200009 alone: it is
    // scheduled for addition and has no pristine copy yet.
    for (std::string_view code : {"W200005", "W155010", "E155010"}) {
        if (errorOutput.find(code) != std::string_view::npos) {
            return TBaseResult::brNotVersioned;
        }
    }
    if (errorOutput.find("E200009") != std::string_view::npos) {
        return TBaseResult::brScheduledForAddition;
    }
    return TBaseResult::brFailed;
}

TBaseVersion ReadBaseVersion(const std::string& projectFolder, const std::string& path,
                             const std::string& svnProgram) {
    TBaseVersion base;
    std::string errors;
    auto onError = [&errors](std::string_view text, bool&, bool&, std::string&) { errors += text; };
    int status = 0;
    try {
        TSvnArgs args("cat -r BASE");
        args.Path(path);
        base.Content =
            RunProcess(projectFolder, args.Argv(), nullptr, onError, svnProgram, &status);
    } catch (const EProcessError& error) {
        base.ErrorOutput = error.what();
        return base;
    }
    if (status == 0) {
        base.Result = TBaseResult::brRead;
        return base;
    }
    base.Content.clear();
    base.ErrorOutput = errors;
    base.Result = ClassifyCatFailure(errors);
    return base;
}

TComparison CompareWithBase(const std::string& projectFolder, const std::string& path,
                            const std::string& svnProgram) {
    TWorkingFile working = ReadWorkingFile(projectFolder + "/" + path);
    if (!working.Error.empty()) {
        return {"The working file " + path + " cannot be read: " + working.Error, {}, {}, {}};
    }
    TBaseVersion base = ReadBaseVersion(projectFolder, path, svnProgram);
    switch (base.Result) {
        case TBaseResult::brRead:
            return WithBase(base.Content, working);
        case TBaseResult::brFailed:
            return {"svn could not read the base version of " + path + ":\n" +
                        Trimmed(base.ErrorOutput),
                    {},
                    {},
                    {}};
        default:
            return WithoutBase(path, base.Result, working);
    }
}

}  // namespace brimlow
