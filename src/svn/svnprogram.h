// Which svn program Brimlow runs: the one chosen in the preferences, or the
// `svn` found in PATH while none is chosen.
#pragma once

#include <string>
#include <string_view>

namespace brimlow {

// The svn program run while none is chosen: looked up in PATH.
inline constexpr std::string_view DefaultSvnProgram = "svn";

// The program to run for the chosen `setting` (a name looked up in PATH or a
// path): the setting itself, or DefaultSvnProgram when it is empty.
std::string SvnProgramToRun(std::string_view setting);

}  // namespace brimlow
