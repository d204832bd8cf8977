// What svn's error output says about access to a repository, and the questions
// a back end asks the user about it (sign-in, server certificate).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/markedtext.h"
#include "core/versioncontrol.h"

namespace brimlow {

enum class TSvnAccessFailure : std::uint8_t { None, SignIn, Certificate };

// One failed command's access problem.
struct TSvnAccessProblem {
    TSvnAccessFailure Failure = TSvnAccessFailure::None;
    std::string Url;     // the repository URL svn names; empty when it names none
    std::string Server;  // "scheme://host[:port]" of Url: the key of a sign-in
    // The certificate failures svn reported, in the words of
    // "--trust-server-cert-failures" (unknown-ca, cn-mismatch, expired, ...).
    std::vector<std::string> CertificateFailures;
};

// Reads svn's error output. A sign-in failure is E170001 (no or refused
// credentials) or E215004 (credentials exhausted); a certificate failure is
// E230001 with svn's reasons. Anything else is None, so a network failure stays
// a network failure.
TSvnAccessProblem ClassifyAccessFailure(std::string_view errorOutput);

// "scheme://host[:port]" of a URL; the URL itself when it has no path.
std::string ServerOfUrl(std::string_view url);

// The value of "--trust-server-cert-failures=": the failures joined by commas.
std::string JoinFailures(const std::vector<std::string>& failures);

// The question kinds a back end puts in TDialogDescription::Kind.
inline constexpr std::uint32_t SignInQuestionKind = 0x5349;       // "SI"
inline constexpr std::uint32_t CertificateQuestionKind = 0x4345;  // "CE"

// The message of a sign-in question asked again after the server refused.
inline constexpr const char* SignInRefusedMessage = TrNoop("Sign-in refused");

// Sign-in: Title is the server, Message empty or SignInRefusedMessage; the
// buttons are "OK" (0) and "Cancel" (1). The answer's Text is the user name, a
// line feed and the password.
TDialogDescription SignInQuestion(const std::string& server, bool refused);
std::vector<std::string> SignInButtons();
TDialogResult SignInAnswer(const std::string& userName, const std::string& password);
// The user name and password of an "OK" answer; false for any other answer.
bool ReadSignInAnswer(const TDialogResult& result, std::string& userName, std::string& password);

// Certificate: Title is the server, Message svn's description of the
// certificate (reasons, host name, validity, issuer, fingerprint).
enum class TCertificateChoice : std::int32_t { Reject = 0, AcceptOnce = 1, AcceptPermanently = 2 };
TDialogDescription CertificateQuestion(const std::string& server, const std::string& details);
// The captions of the choices, in the order of TCertificateChoice (marked English).
std::vector<std::string> CertificateButtons();

// The part of svn's interactive certificate prompt that describes the
// certificate, without the question line; empty when `prompt` holds none.
std::string CertificateDetails(std::string_view prompt);

}  // namespace brimlow
