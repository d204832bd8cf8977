// Long lists of paths for one svn command: past a size the paths go into a
// temporary file that svn reads with "--targets FILE", so that a command naming
// thousands of files stays within the system's limit on argument size and one
// commit stays one commit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "svn/svnargs.h"

namespace brimlow {

// Path bytes beyond which a command's paths go into a targets file; well below
// the smallest argument-size limit Linux allows (128 KiB).
inline constexpr std::size_t TargetsFileThreshold = 32 * 1024;

// A temporary targets file, removed with the object.
class TTargetsFile {
public:
    TTargetsFile() = default;
    ~TTargetsFile();
    TTargetsFile(const TTargetsFile&) = delete;
    TTargetsFile& operator=(const TTargetsFile&) = delete;

    // Adds `paths` to `args`: each as an argument while their bytes stay within
    // `threshold`; past it they are written to a new temporary file named after
    // "--targets", except names svn would read back changed (a blank at either
    // end: svn trims the lines), which stay arguments. Throws std::runtime_error
    // when the file cannot be written.
    void AddPaths(TSvnArgs& args, const std::vector<std::string>& paths,
                  std::size_t threshold = TargetsFileThreshold);
    // The file's name; empty when none was needed.
    const std::string& Path() const { return FileName; }

private:
    std::string FileName;
};

}  // namespace brimlow
