// Whole-file reads and writes for the program's own files.
#pragma once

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

// Replaces the file at `path` by `content` so that the path always names either
// the old file whole or the new one whole: the text goes to a temporary file in the
// same folder, is flushed to disk and then renamed over `path`. A symbolic link at
// `path` is kept and its target replaced. The new file is readable by its owner
// only. Throws EFileError when any step fails; the old file is then untouched and
// the temporary file removed.
void WriteFileAtomically(const std::string& path, std::string_view content);

// Writes all of `bytes` to the open descriptor `fd`, going on after short
// writes and interruptions. False, with errno set, when a write fails (ENOSPC
// when the system wrote nothing and gave no reason).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace brimlow
