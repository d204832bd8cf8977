#include "cli/signin.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "svn/svnaccess.h"
#include "svn/svnversioncontrol.h"

namespace brimlow::cli {

namespace {

TSignInOptions Given;
std::string GivenPassword;  // memory only; never printed

std::string ReadLine(std::istream& input) {
    std::string line;
    std::getline(input, line);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// Shows `prompt` on standard error and reads a line from the terminal on
// standard input without showing it. Echo goes off before the prompt shows:
// turning it off drops what was typed until then, so a password typed as soon
// as the prompt appears would be shown and lost.
std::string ReadHidden(const std::string& prompt) {
    termios saved{};
    bool hidden = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hidden) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::cerr << prompt << std::flush;
    std::string line = ReadLine(std::cin);
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    }
    std::cerr << "\n";
    return line;
}

bool AskTerminal(const std::string& server, bool refused, TDialogResult& result) {
    if (refused) {
        std::cerr << SignInRefusedMessage << "\n";
    }
    std::string userName = Given.UserName;
    if (userName.empty()) {
        std::cerr << "User name for " << server << ": " << std::flush;
        userName = ReadLine(std::cin);
    }
    std::string password = ReadHidden("Password for " + userName + " at " + server + ": ");
    result = SignInAnswer(userName, password);
    return std::cin.good();
}

}  // namespace

void PrepareSignIn(const TSignInOptions& options, std::istream& input) {
    Given = options;
    if (options.PasswordFromStdin) {
        GivenPassword = ReadLine(input);
    }
    TSvnPromptSettings settings = DefaultPromptSettings();
    settings.TrustServerCertFailures = options.TrustServerCertFailures;
    SetDefaultPromptSettings(settings);
}

bool AnswerSignIn(const TDialogDescription& description, TDialogResult& result) {
    if (description.Kind != SignInQuestionKind) {
        return false;
    }
    bool refused = !description.Message.empty();
    if (Given.PasswordFromStdin && !refused && !Given.UserName.empty()) {
        result = SignInAnswer(Given.UserName, GivenPassword);
        return true;
    }
    if (!Given.PasswordFromStdin && ::isatty(STDIN_FILENO) &&
        AskTerminal(description.Title, refused, result)) {
        return true;
    }
    std::cerr << "brimlow-cli: " << (refused ? "sign-in refused; " : "") << "sign-in needed for "
              << description.Title << " (give --username NAME --password-from-stdin)\n";
    return false;
}

}  // namespace brimlow::cli
