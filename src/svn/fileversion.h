// One version of one file as svn keeps it: the base version of a working-copy
// file, the repository's newest version, or a repository path in a revision.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/processrunner.h"

namespace brimlow {

enum class TVersionWhich : std::uint8_t {
    vwBase,      // of a path relative to the project folder
    vwHead,      // of a path relative to the project folder, also one not here yet
    vwRevision,  // of a repository path as the log names it ("/trunk/a.txt")
};

struct TFileVersion {
    bool Read = false;
    bool Absent = false;  // the file does not exist in that version (not read)
    std::string Content;  // when read
    std::string Reason;   // svn's error output otherwise
};

// Reads one version with `svnProgram` (SvnProgramToRun) in `projectFolder`.
// `revision` is used with vwRevision only. `cancel`, when given, stops the
// read (a failure). Never throws.
TFileVersion ReadFileVersion(const std::string& projectFolder, const std::string& path,
                             TVersionWhich which, std::int32_t revision,
                             const std::string& svnProgram,
                             const std::shared_ptr<TCancelToken>& cancel = {});

// What became of a read of a working-copy file's base version.
enum class TBaseResult { brRead, brScheduledForAddition, brNotVersioned, brFailed };

struct TBaseVersion {
    TBaseResult Result = TBaseResult::brFailed;
    std::string Reason;  // svn's error output, or why svn did not run, when not read
};

// Why svn could not print a base version, from its error output: svn's codes
// are the same in every language. Never brRead.
TBaseResult ClassifyCatFailure(std::string_view errorOutput);

// Reads the base version of `path` (relative to `projectFolder`) with
// `svnProgram` (SvnProgramToRun), handing its content to `onContent` piece by
// piece as svn writes it, so it is never held whole here (what `onContent` got
// is to be dropped when the result is not brRead). `cancel`, when given, stops
// the read: then EProcessCancelled is thrown; nothing else is.
TBaseVersion ReadBaseVersion(const std::string& projectFolder, const std::string& path,
                             const std::string& svnProgram,
                             const std::function<void(std::string_view)>& onContent,
                             const TCancelToken* cancel = nullptr);

}  // namespace brimlow
