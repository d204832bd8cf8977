// Sign-in for brimlow-cli: credentials from the command line or the terminal,
// never from a file, and accepted certificate failures passed on to svn.
#pragma once

#include <iosfwd>
#include <string>

#include "core/versioncontrol.h"

namespace brimlow::cli {

struct TSignInOptions {
    std::string UserName;
    bool PasswordFromStdin = false;
    std::string TrustServerCertFailures;  // svn's failure words, comma-separated
};

// Reads what the options ask for before any command runs: the password, the
// first line of `input` (without its line break), when PasswordFromStdin is set;
// and makes every back end pass the accepted certificate failures to svn.
void PrepareSignIn(const TSignInOptions& options, std::istream& input);

// Answers a back end's sign-in question: with the given credentials the first
// time; from the terminal (password not echoed) when standard input is one and
// no password was given; otherwise not at all, after saying on standard error
// that a sign-in is needed. Certificate questions are never answered here.
bool AnswerSignIn(const TDialogDescription& description, TDialogResult& result);

}  // namespace brimlow::cli
