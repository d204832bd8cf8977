// Whole-file reads and writes for the program's own files.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimlow {

// A file of the program's own could not be read or written; the message names
// the file and the reason.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading a whole file gave: its bytes, or why there are none.
struct TFileRead {
    std::optional<std::string> Text;  // the whole file; none when it was not read
    bool Missing = false;             // nothing is at the path
    std::string Reason;               // why it was not read, e.g. "it is a folder"
};

// Reads the regular file at `path` (a symbolic link followed) whole. A missing
// file, a folder, anything else that is not a regular file (never waiting on a
// pipe), a file larger than `maxMebibytes` MiB and a failed read give no text
// and a reason ("it is a folder", "it is not a regular file", "it is larger than
// 16 MiB", or the system's message). Throws nothing.
TFileRead ReadWholeFile(const std::string& path, std::size_t maxMebibytes);

// Replaces the file at `path` by `content` so that the path always names either
// the old file whole or the new one whole: the text goes to a temporary file in the
// same folder, is flushed to disk and then renamed over `path`. A symbolic link at
// `path` is kept and its target replaced. The new file is readable by its owner
// only. Throws EFileError when any step fails; the old file is then untouched and
// the temporary file removed. `mode` gives the new file other permission bits
// (a user's file replaced keeps its own).
void WriteFileAtomically(const std::string& path, std::string_view content, unsigned mode = 0600);

// Writes all of `bytes` to the open descriptor `fd`, going on after short
// writes and interruptions. False, with errno set, when a write fails (ENOSPC
// when the system wrote nothing and gave no reason).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace brimlow
