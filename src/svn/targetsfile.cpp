/*
 * Hands a command's paths to svn either as arguments or through a temporary file that is complete
 * and closed before the command names it. The object owns that file, so it must outlive the svn
 * run that reads it.
 */
#include "svn/targetsfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "base/atomicfile.h"
#include "base/markedtext.h"
#include "base/ownedfd.h"

namespace brimlow {

namespace {

bool TrimmedBySvn(const std::string& path) {
    return path.empty() || path.front() == ' ' || path.back() == ' ';
}

}  // namespace

TTargetsFile::~TTargetsFile() {
    if (!FileName.empty()) {
        ::unlink(FileName.c_str());
    }
}

void TTargetsFile::AddPaths(TSvnArgs& args, const std::vector<std::string>& paths,
                            std::size_t threshold) {
    std::size_t bytes = 0;
    for (const std::string& path : paths) {
        // The extra byte stands for the terminator each argument carries: paths of 3 and 5 bytes
        // count as 10.
        bytes += path.size() + 1;
    }
    if (bytes <= threshold) {
        for (const std::string& path : paths) {
            args.Path(path);
        }
        return;
    }
    // As on the command line, a trailing "@" keeps svn from reading a peg revision.
    std::string lines;
    for (const std::string& path : paths) {
        if (TrimmedBySvn(path)) {
            args.Path(path);
        } else {
            lines.append(path).append(path.find('@') != std::string::npos ? "@\n" : "\n");
        }
    }
    std::string name = (std::filesystem::temp_directory_path() / "brimlow-targets-XXXXXX").string();
    // mkostemp replaces the X's inside `name` itself, so afterwards `name` is the real file name.
    TOwnedFd file(::mkostemp(name.data(), O_CLOEXEC));
    if (file.Fd < 0) {
        throw std::runtime_error(FillText(TrNoop("cannot make a list of files in %1: %2"),
                                          {name, std::strerror(errno)}));
    }
    // Stored before writing, so that the destructor removes the file even when a throw below ends
    // the call.
    FileName = name;
    bool written = WriteAll(file.Fd, lines);
    // Closing may change errno, so the write's error is saved first. Close also runs after a
    // failed write, and its own failure counts as well.
    int error = errno;
    if (file.Close() != 0 || !written) {
        throw std::runtime_error(FillText(TrNoop("cannot write the list of files %1: %2"),
                                          {name, std::strerror(written ? errno : error)}));
    }
    args.Words("--targets").OptionValue(FileName, false);
}

}  // namespace brimlow
