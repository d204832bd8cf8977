/*
 * Copies the chosen setting unchanged, blanks included, or the default name.
 */
#include "svn/svnprogram.h"

namespace brimlow {

std::string SvnProgramToRun(std::string_view setting) {
    return std::string(setting.empty() ? DefaultSvnProgram : setting);
}

}  // namespace brimlow
