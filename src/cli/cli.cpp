/*
 * Connects the commands to the svn back end. SetUpBackEnd gives a TSVNVersionControl the
 * process-wide cancel token, a callback and a folder; the callback sends log text to standard
 * error and svn's console text to the given sink. Failure later reports from the same object's
 * ErrorOutput. The back end holds a plain pointer to the callback, so the callback must live as
 * long as the back end uses it.
 */
#include "cli/cli.h"

#include <signal.h>

#include <memory>

#include <filesystem>
#include <iostream>

#include "base/pathtext.h"
#include "core/showntext.h"

namespace brimlow::cli {

std::string ProjectFolder(const std::string& dir) {
    // With /work as the current folder, an empty `dir` becomes "/work/.", then "/work/", and ends
    // as "/work". The normalising is textual only, so symbolic links are not resolved.
    std::filesystem::path path = std::filesystem::absolute(dir.empty() ? "." : dir);
    return std::string(WithoutTrailingSeparators(path.lexically_normal().string()));
}

namespace {

// Ctrl-C (or SIGTERM) stops the running svn command cleanly and ends the command.
std::shared_ptr<TCancelToken> InterruptToken() {
    static std::shared_ptr<TCancelToken> token = [] {
        auto made = std::make_shared<TCancelToken>();
        // Static, so the handler needs no capture and converts to the plain function pointer that
        // sigaction takes.
        static TCancelToken* raw = made.get();
        struct sigaction action {};
        action.sa_handler = [](int) { raw->Cancel(); };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        return made;
    }();
    return token;
}

}  // namespace

void SetUpBackEnd(TSVNVersionControl& vc, TPlainCallback& callback, const TOptions& options,
                  const std::string& dir, TConsoleSink console) {
    vc.ShareCancelToken(InterruptToken());
    // Has to be read before the move below, which leaves `console` unspecified.
    callback.ConsoleShown = static_cast<bool>(console);
    callback.OnLog = [console = std::move(console)](TPlainCallback*, std::string_view text,
                                                    bool toConsole) {
        if (!toConsole) {
            std::cerr << ShownText(text) << std::flush;
        } else if (console) {
            console(text);
        }
    };
    callback.OnAskDialog = [](TPlainCallback*, const TDialogDescription& description,
                              const std::vector<std::string>&,
                              TDialogResult& result) { AnswerSignIn(description, result); };
    vc.Callback = &callback;
    vc.SvnExe = options.SvnExe;
    vc.SetProjectPath(ProjectFolder(dir));
}

int Failure(const TSVNVersionControl& vc, const std::string& message) {
    std::cerr << "brimlow-cli: " << ShownText(message) << "\n"
              << ShownText(vc.ErrorOutput) << std::flush;
    return ExitFailure;
}

}  // namespace brimlow::cli
