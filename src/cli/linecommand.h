// What the line commands of brimlow-cli (branches, branch, tag, switch, merge)
// share: the back end set up for a folder, their operands and their report.
#pragma once

#include <string>

#include "cli/cli.h"
#include "svn/svnbranches.h"

namespace brimlow::cli {

// The back end of one line command and its callback.
struct TLineCommand {
    TPlainCallback Callback;
    TSVNVersionControl Vc;
    // With `echo`, svn's commands and output go to standard output (in text mode).
    TLineCommand(const TOptions& options, const std::string& dir, bool echo);
};

// Prints the outcome of line work (`done` when it succeeded); returns the exit status.
int ReportLineWork(const TSVNVersionControl& vc, const TLineWorkResult& result,
                   const std::string& done);

// "[DIR] WORD": the folder (the current one when absent) and the word; false
// when the operands are not one or two, or the word is empty.
bool FolderAndWord(const TOptions& options, std::string& dir, std::string& word);

}  // namespace brimlow::cli
