// The version of the svn command-line client, as the About box shows it.
#pragma once

#include <optional>
#include <string>

namespace brimlow {

struct TSvnClientVersion {
    std::optional<std::string> Version;  // as the client tells it ("1.14.2"); none on failure
    std::string Problem;                 // why there is no version, when there is none
};

// Asks `svnProgram` ("svn" when empty) for its version in the current folder.
// Never throws: a client that cannot be started, fails or prints nothing gives
// no version, and the reason (svn's error output or the start failure) in
// Problem.
TSvnClientVersion QuerySvnClientVersion(const std::string& svnProgram);

}  // namespace brimlow
