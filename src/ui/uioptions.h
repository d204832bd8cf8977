// The user options kept by the main window and edited in the preferences dialog.
#pragma once

#include <string>

namespace brimlow {

struct TVersionControlUIOptions {
    bool ShowCommitForm = true;
    bool AllowEmptyComments = false;
    std::string DefaultComments;
    std::string SvnExe = "svn";
};

// Resets every option to its default.
inline void InitUIOptions(TVersionControlUIOptions& options) {
    options = TVersionControlUIOptions();
}

}  // namespace brimlow
