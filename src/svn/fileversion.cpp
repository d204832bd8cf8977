/*
 * Reads one stored version of a file by running svn cat, in two ways. ReadFileVersion lets
 * VersionCommand choose the target, runs the command through a TSVNVersionControl and returns the
 * text whole. ReadBaseVersion makes a quiet run instead and hands the text on piece by piece, with
 * ClassifyCatFailure turning the error output into a result. Both take exit status 0 as success
 * and search for svn's codes only after a failure.
 */
#include "svn/fileversion.h"

#include <array>
#include <string_view>

#include "base/processrunner.h"
#include "svn/quietsvn.h"
#include "svn/svnargs.h"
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
            // args is already filled here; with an empty url the caller must not run it, and
            // reports the repository as unreadable instead.
            return !url.empty();
        }
    }
    return false;
}

}  // namespace

TFileVersion ReadFileVersion(const std::string& projectFolder, const std::string& path,
                             TVersionWhich which, std::int32_t revision,
                             const std::string& svnProgram,
                             const std::shared_ptr<TCancelToken>& cancel) {
    TFileVersion version;
    try {
        TSVNVersionControl vc;
        if (cancel) {
            vc.ShareCancelToken(cancel);
        }
        vc.SetProjectPath(projectFolder);
        vc.SvnExe = svnProgram;
        TSvnArgs args;
        if (!VersionCommand(vc, path, which, revision, args)) {
            version.Reason =
                FillText(TrNoop("the repository of %1 cannot be read"), {projectFolder});
            return version;
        }
        vc.RunSvn(args, false, version.Content);
        version.Read = vc.ExitStatus == 0;
        version.Reason = vc.ErrorOutput;
    } catch (const std::exception& error) {
        // EProcessCancelled derives from std::exception too, so a cancellation thrown here becomes
        // an unread version with its text as Reason.
        version.Reason = error.what();
    }
    if (!version.Read) {
        // Drops what arrived before the failure, so a caller cannot take part of a file for the
        // whole.
        version.Content.clear();
        for (std::string_view code : AbsentCodes) {
            version.Absent = version.Absent || version.Reason.find(code) != std::string::npos;
        }
    }
    return version;
}

TBaseResult ClassifyCatFailure(std::string_view errorOutput) {
    // W200005/W155010: the path is unversioned or unknown; E200009 alone: it is
    // scheduled for addition and has no pristine copy yet.
    for (std::string_view code : {"W200005", "W155010", "E155010"}) {
        // These codes are tried before E200009 because the two can come together: a text with
        // W155010 and E200009 gives brNotVersioned, one with E200009 alone brScheduledForAddition.
        if (errorOutput.find(code) != std::string_view::npos) {
            return TBaseResult::brNotVersioned;
        }
    }
    if (errorOutput.find("E200009") != std::string_view::npos) {
        return TBaseResult::brScheduledForAddition;
    }
    return TBaseResult::brFailed;
}

TBaseVersion ReadBaseVersion(const std::string& projectFolder, const std::string& path,
                             const std::string& svnProgram,
                             const std::function<void(std::string_view)>& onContent,
                             const TCancelToken* cancel) {
    TBaseVersion base;
    TQuietRun run;
    try {
        run = RunSvnQuietly(projectFolder, TSvnArgs("cat -r BASE").Path(path), svnProgram, cancel,
                            onContent);
    } catch (const EProcessError& error) {
        // Result keeps its default, brFailed. EProcessCancelled is no EProcessError, so it passes
        // this handler and reaches the caller.
        base.Reason = error.what();
        return base;
    }
    if (run.ExitStatus == 0) {
        base.Result = TBaseResult::brRead;
        return base;
    }
    base.Reason = run.Errors;
    base.Result = ClassifyCatFailure(run.Errors);
    return base;
}

}  // namespace brimlow
