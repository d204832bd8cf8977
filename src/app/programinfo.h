// "--version" and "--help", answered the same way by each of the programs.
#pragma once

#include <ostream>
#include <string_view>

namespace brimlow {

// The version of the programs, as the build names it ("0.1.0").
std::string_view ProgramVersion();

// When the first argument after the program name is exactly "--version" or
// "--help", prints "<program> <version>" or `help` on `out` and returns true:
// the program then ends with exit status 0. False for every other command line,
// which the program then reads itself.
bool AnswerInfoOption(int argc, const char* const* argv, std::string_view program,
                      std::string_view help, std::ostream& out);

}  // namespace brimlow
