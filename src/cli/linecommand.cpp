/*
 * Shared steps of the line commands: the constructor wires callback and back end together,
 * FolderAndWord splits the operands, and ReportLineWork turns a result into messages and an exit
 * status.
 */
#include "cli/linecommand.h"

#include <iostream>
#include <utility>

namespace brimlow::cli {

// Vc keeps the address of Callback, so the object must stay where it was built. Echo is dropped
// for JSON, whose output the console text would break up.
TLineCommand::TLineCommand(const TOptions& options, const std::string& dir, bool echo) {
    TConsoleSink console;
    if (echo && !options.Json) {
        console = [](std::string_view text) { std::cout << text << std::flush; };
    }
    SetUpBackEnd(Vc, Callback, options, dir, std::move(console));
}

int ReportLineWork(const TSVNVersionControl& vc, const TLineWorkResult& result,
                   const std::string& done) {
    if (!result.Ok()) {
        std::cerr << "brimlow-cli: " << result.Reason << "\n";
        if (!result.SvnErrors.empty() || result.Outcome == TLineWorkOutcome::Failed) {
            // The result's own svn errors come first; the back end's last error output stands in
            // only when the work failed without any.
            std::cerr << (result.SvnErrors.empty() ? vc.ErrorOutput : result.SvnErrors + "\n");
        }
        return ExitFailure;
    }
    std::cerr << "brimlow-cli: " << done << "\n";
    // Success can carry a reason too, printed as a note after `done`.
    if (!result.Reason.empty()) {
        std::cerr << "brimlow-cli: " << result.Reason << "\n";
    }
    return 0;
}

bool FolderAndWord(const TOptions& options, std::string& dir, std::string& word) {
    if (options.Operands.empty() || options.Operands.size() > 2) {
        return false;
    }
    // A single operand is the word; the empty folder then means the current one.
    dir = options.Operands.size() == 2 ? options.Operands[0] : "";
    word = options.Operands.back();
    return !word.empty();
}

}  // namespace brimlow::cli
