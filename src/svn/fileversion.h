// One version of one file as svn keeps it: the base version of a working-copy
// file, the repository's newest version, or a repository path in a revision.
#pragma once

#include <cstdint>
#include <string>

namespace brimlow {

enum class TVersionWhich : std::uint8_t {
    vwBase,      // of a path relative to the project folder
    vwHead,      // of a path relative to the project folder, also one not here yet
    vwRevision,  // of a repository path as the log names it ("/trunk/a.txt")
};

struct TFileVersion {
    bool Read = false;
    bool Absent = false;      // the file does not exist in that version (not read)
    std::string Content;      // when read
    std::string ErrorOutput;  // svn's error output otherwise
};

// Reads one version with `svnProgram` ("svn" when empty) in `projectFolder`.
// `revision` is used with vwRevision only. Never throws.
TFileVersion ReadFileVersion(const std::string& projectFolder, const std::string& path,
                             TVersionWhich which, std::int32_t revision,
                             const std::string& svnProgram);

}  // namespace brimlow
