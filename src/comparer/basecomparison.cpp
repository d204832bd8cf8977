#include "comparer/basecomparison.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    // read at once at its size; a file that grows meanwhile is read to its end
    std::uintmax_t size = fs::file_size(fileName, error);
    file.Content.resize(error ? 0 : std::size_t(size));
    in.read(file.Content.data(), std::streamsize(file.Content.size()));
    file.Content.resize(std::size_t(in.gcount()));
    if (in.good()) {
        file.Content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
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

TComparison SideBySide(std::string base, std::string working, std::string message) {
    if (base.size() > TText::MaxSize || working.size() > TText::MaxSize) {
        return {message + (message.empty() ? "" : " ") +
                    "The file is too large to be shown here (" +
                    std::to_string(std::max(base.size(), working.size())) + " bytes).",
                {},
                {},
                {}};
    }
    TComparison comparison;
    comparison.Message = std::move(message);
    comparison.Base = TText(std::move(base));
    comparison.Working = TText(std::move(working));
    comparison.Aligned = AlignLines(comparison.Base, comparison.Working);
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

TComparison WithBase(std::string base, TWorkingFile working) {
    if (!working.Exists) {
        return SideBySide(std::move(base), "",
                          "The working file is missing: its base version is shown as removed.");
    }
    if (LooksBinary(base) || LooksBinary(working.Content)) {
        return Binary(base, working.Content);
    }
    TComparison comparison = SideBySide(std::move(base), std::move(working.Content), "");
    if (comparison.Aligned.Blocks.empty()) {
        comparison.Message = "No differences: the working file matches its base version.";
    }
    return comparison;
}

// A file that has no base version: the whole file is new.
TComparison WithoutBase(const std::string& path, TBaseResult result, TWorkingFile working) {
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
    return SideBySide("", std::move(working.Content), message + " Every line is new.");
}

}  // namespace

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
            return WithBase(std::move(base.Content), std::move(working));
        case TBaseResult::brFailed:
            return {"svn could not read the base version of " + path + ":\n" +
                        Trimmed(base.ErrorOutput),
                    {},
                    {},
                    {}};
        default:
            return WithoutBase(path, base.Result, std::move(working));
    }
}

}  // namespace brimlow
