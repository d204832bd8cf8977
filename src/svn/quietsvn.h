// One svn run for a short query that shows nothing: no console echo, no
// operation log, and standard input closed, so svn never waits on a prompt.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/processrunner.h"
#include "svn/svnargs.h"

namespace brimlow {

// What a quiet run came to.
struct TQuietRun {
    std::string Output;  // standard output whole; empty when handed to a reader
    std::string Errors;  // standard error whole
    int ExitStatus = 0;
};

// One quiet run of `args` with `svnProgram` (SvnProgramToRun) in `workDir`
// ("" for the current folder). With `onOutput` standard output goes to it piece
// by piece as svn writes it and is not kept. `cancel`, when given, stops the
// run. Throws EProcessError when svn cannot be started and EProcessCancelled
// when cancelled.
TQuietRun RunSvnQuietly(const std::string& workDir, const TSvnArgs& args,
                        const std::string& svnProgram, const TCancelToken* cancel = nullptr,
                        const std::function<void(std::string_view)>& onOutput = {});

}  // namespace brimlow
