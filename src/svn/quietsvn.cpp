/*
 * Runs svn once without showing anything and gathers its exit status and error text. Standard
 * output goes either to the caller's reader or into the result, never both. A failing exit status
 * is returned, not thrown, so callers must check it.
 */
#include "svn/quietsvn.h"

#include "svn/svnprogram.h"

namespace brimlow {

TQuietRun RunSvnQuietly(const std::string& workDir, const TSvnArgs& args,
                        const std::string& svnProgram, const TCancelToken* cancel,
                        const std::function<void(std::string_view)>& onOutput) {
    TQuietRun quiet;
    TProcessTextEvent reader;
    if (onOutput) {
        reader = [&onOutput](std::string_view text, bool&, bool&, std::string&) { onOutput(text); };
    }
    // The handlers hold references to onOutput and quiet, which outlive this call. Input is given
    // but empty, so standard input closes with nothing written.
    TProcessResult run = RunProcess({.WorkDir = workDir,
                                     .Args = args.Argv(),
                                     .Program = SvnProgramToRun(svnProgram),
                                     .OnOutput = reader,
                                     .OnPrompt = [&quiet](std::string_view text, bool&, bool&,
                                                          std::string&) { quiet.Errors += text; },
                                     .Cancel = cancel,
                                     .KeepOutput = !onOutput,
                                     .Input = std::string_view()});
    quiet.Output = std::move(run.Output);
    quiet.ExitStatus = run.ExitStatus;
    return quiet;
}

}  // namespace brimlow
