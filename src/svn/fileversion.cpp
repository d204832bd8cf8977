#include "svn/fileversion.h"

#include <array>
#include <string_view>

#include "svn/processrunner.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// The path is not in that version (W160013), or not under version control
// here (W155010, W200005); svn's codes are the same in every language.
constexpr std::array<std::string_view, 3> AbsentCodes = {"W160013", "W155010", "W200005"};

// The command that prints the version; false when its target cannot be named.
bool VersionCommand(TSVNVersionControl& vc, const std::string& path, TVersionWhich which,
                    std::int32_t revision, TSvnArgs& args) {
    switch (which) {
        case TVersionWhich::vwBase:
            args = TSvnArgs("cat -r BASE").Path(path);
            return true;
        case TVersionWhich::vwHead:
            args = TSvnArgs("cat -r HEAD").Path(vc.RepositoryTarget(path));
            return true;
        case TVersionWhich::vwRevision: {
            std::string url = vc.RepositoryRootTarget(path);
            args = TSvnArgs("cat").PegPath(url, std::to_string(revision));
            return !url.empty();
        }
    }
    return false;
}

}  // namespace

TFileVersion ReadFileVersion(const std::string& projectFolder, const std::string& path,
                             TVersionWhich which, std::int32_t revision,
                             const std::string& svnProgram) {
    TFileVersion version;
    try {
        TSVNVersionControl vc;
        vc.SetProjectPath(projectFolder);
        vc.SvnExe = svnProgram.empty() ? "svn" : svnProgram;
        TSvnArgs args;
        if (!VersionCommand(vc, path, which, revision, args)) {
            version.ErrorOutput = "the repository of " + projectFolder + " cannot be read";
            return version;
        }
        vc.RunSvn(args, false, version.Content);
        version.Read = vc.ExitStatus == 0;
        version.ErrorOutput = vc.ErrorOutput;
    } catch (const std::exception& error) {
        version.ErrorOutput = error.what();
    }
    if (!version.Read) {
        version.Content.clear();
        for (std::string_view code : AbsentCodes) {
            version.Absent = version.Absent || version.ErrorOutput.find(code) != std::string::npos;
        }
    }
    return version;
}

}  // namespace brimlow
