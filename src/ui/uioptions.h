// The user options kept by the main window and edited in the preferences dialog.
#pragma once

#include <string>

#include "svn/svnprogram.h"

namespace brimlow {

struct TVersionControlUIOptions {
    bool ShowCommitForm = true;
    bool AllowEmptyComments = false;
    std::string DefaultComments;
    std::string SvnExe{DefaultSvnProgram};
};

// Resets every option to its default.
inline void InitUIOptions(TVersionControlUIOptions& options) {
    options = TVersionControlUIOptions();
}

}  // namespace brimlow
