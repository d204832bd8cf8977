/*
 * Answers "--version" and "--help" when they come first on the command line.
 */
#include "app/programinfo.h"

#include <string>

namespace brimlow {

std::string_view ProgramVersion() {
    return BRIMLOW_VERSION;
}

bool AnswerInfoOption(int argc, const char* const* argv, std::string_view program,
                      std::string_view help, std::ostream& out) {
    if (argc < 2) {
        return false;
    }
    std::string_view option = argv[1];
    if (option == "--version") {
        out << program << " " << ProgramVersion() << "\n";
    } else if (option == "--help") {
        out << help;
    } else {
        return false;
    }
    // Both answers are flushed here, so the text has left the stream's buffer before the caller
    // ends the program.
    out.flush();
    return true;
}

}  // namespace brimlow
