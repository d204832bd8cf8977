// The version of the svn command-line client, as the About box shows it.
#pragma once

#include <optional>
#include <string>

#include "base/processrunner.h"

namespace brimlow {

struct TSvnClientVersion {
    std::optional<std::string> Version;  // as the client tells it ("1.14.2"); none on failure
    std::string Reason;                  // why there is no version, when there is none
};

// Asks `svnProgram` (SvnProgramToRun) for its version in the current folder;
// `cancel`, when given, stops the query. Never throws: a client that cannot be
// started, fails, prints nothing or is cancelled gives no version, and the
// reason (svn's error output, the start failure or the cancel) in Reason.
TSvnClientVersion QuerySvnClientVersion(const std::string& svnProgram,
                                        const TCancelToken* cancel = nullptr);

}  // namespace brimlow
