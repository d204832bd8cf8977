/*
 * Sorts svn's error output into certificate, sign-in or no access problem, and builds and reads
 * the questions that follow from it. ClassifyAccessFailure looks for error codes first and fetches
 * the URL and server only once a problem is found. The dialog helpers share two conventions that
 * must change together: button indexes, and a Text holding user name, line feed and password. The
 * functions keep no state between calls.
 */
#include "svn/svnaccess.h"

#include <array>
#include <utility>

#include "base/linebreaks.h"

namespace brimlow {

namespace {

constexpr std::string_view CertificateFailureCode = "E230001";
constexpr std::array<std::string_view, 2> SignInCodes = {"E170001", "E215004"};
constexpr std::string_view UrlIntro = "URL '";
constexpr std::string_view CertificateIntro = "Error validating server certificate for ";
constexpr std::string_view CertificateQuestionLine = "(R)eject, accept (t)emporarily";

// svn's reason texts in E230001 and the failure words that accept them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> CertificateReasons = {{
    {"issuer is not trusted", "unknown-ca"},
    {"certificate issued for a different hostname", "cn-mismatch"},
    {"certificate has expired", "expired"},
    {"certificate is not yet valid", "not-yet-valid"},
    {"other reason", "other"},
}};

// Matches the code only between "svn: " and a colon, as in "svn: E170001:", so the same characters
// inside a path or URL don't count on their own.
bool HasCode(std::string_view text, std::string_view code) {
    return text.find(std::string("svn: ") + std::string(code) + ":") != std::string_view::npos;
}

std::string_view LineAt(std::string_view text, std::size_t at) {
    std::size_t end = text.find('\n', at);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// Takes the text between "URL '" and the next quote. Without the intro or the closing quote the
// result is empty, and the server derived from it is then empty too.
std::string FirstUrl(std::string_view text) {
    std::size_t at = text.find(UrlIntro);
    if (at == std::string_view::npos) {
        return {};
    }
    at += UrlIntro.size();
    std::size_t end = text.find('\'', at);
    return end == std::string_view::npos ? std::string() : std::string(text.substr(at, end - at));
}

// The text must contain the certificate code: otherwise find gives npos and substr in LineAt
// throws. Only the code's own line is searched, and the words come out in table order. A line with
// "certificate has expired" and "issuer is not trusted" gives unknown-ca, expired.
std::vector<std::string> CertificateFailures(std::string_view text) {
    std::string_view line = LineAt(text, text.find(CertificateFailureCode));
    std::vector<std::string> failures;
    for (const auto& [reason, word] : CertificateReasons) {
        if (line.find(reason) != std::string_view::npos) {
            failures.emplace_back(word);
        }
    }
    // A reason svn words differently still has to yield a failure, so the list is never empty for
    // a certificate problem.
    if (failures.empty()) {
        failures.emplace_back("other");
    }
    return failures;
}

}  // namespace

TSvnAccessProblem ClassifyAccessFailure(std::string_view errorOutput) {
    TSvnAccessProblem problem;
    // The certificate is tested first and wins when the output holds a sign-in code as well.
    if (HasCode(errorOutput, CertificateFailureCode)) {
        problem.Failure = TSvnAccessFailure::Certificate;
        problem.CertificateFailures = CertificateFailures(errorOutput);
    } else {
        for (std::string_view code : SignInCodes) {
            if (HasCode(errorOutput, code)) {
                problem.Failure = TSvnAccessFailure::SignIn;
            }
        }
    }
    if (problem.Failure != TSvnAccessFailure::None) {
        problem.Url = FirstUrl(errorOutput);
        problem.Server = ServerOfUrl(problem.Url);
    }
    return problem;
}

std::string ServerOfUrl(std::string_view url) {
    std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return std::string(url);
    }
    std::size_t path = url.find('/', scheme + 3);
    return std::string(url.substr(0, path));
}

std::string JoinFailures(const std::vector<std::string>& failures) {
    std::string joined;
    for (const std::string& failure : failures) {
        joined.append(joined.empty() ? "" : ",").append(failure);
    }
    return joined;
}

TDialogDescription SignInQuestion(const std::string& server, bool refused) {
    TDialogDescription description;
    description.Title = server;
    description.Message = refused ? SignInRefusedMessage : "";
    description.Kind = SignInQuestionKind;
    description.DefaultButton = 0;
    return description;
}

std::vector<std::string> SignInButtons() {
    return {TrNoop("OK"), TrNoop("Cancel")};
}

TDialogResult SignInAnswer(const std::string& userName, const std::string& password) {
    TDialogResult result;
    result.Button = 0;
    result.Text = userName + "\n" + password;
    return result;
}

// Undoes SignInAnswer by splitting at the first line feed, so a user name can't contain one. An
// empty password is accepted, an empty user name is not. The outputs may already be overwritten
// when the last check returns false, so use them only on true.
bool ReadSignInAnswer(const TDialogResult& result, std::string& userName, std::string& password) {
    std::size_t split = result.Text.find('\n');
    if (result.Button != 0 || split == std::string::npos) {
        return false;
    }
    userName = result.Text.substr(0, split);
    password = result.Text.substr(split + 1);
    // svn reads one line of standard input as the password.
    return !userName.empty() && password.find('\n') == std::string::npos;
}

TDialogDescription CertificateQuestion(const std::string& server, const std::string& details) {
    TDialogDescription description;
    description.Title = server;
    description.Message = details;
    description.Kind = CertificateQuestionKind;
    // The enum value doubles as the button index, so CertificateButtons must keep its captions in
    // the enum's order.
    description.DefaultButton = static_cast<std::uint32_t>(TCertificateChoice::Reject);
    return description;
}

std::vector<std::string> CertificateButtons() {
    return {TrNoop("Reject"), TrNoop("Accept once"), TrNoop("Accept permanently")};
}

std::string CertificateDetails(std::string_view prompt) {
    std::size_t begin = prompt.find(CertificateIntro);
    std::size_t end = prompt.find(CertificateQuestionLine);
    // With the question line ahead of the intro, end - begin would wrap around to a huge length.
    if (begin == std::string_view::npos || end == std::string_view::npos || end < begin) {
        return {};
    }
    return std::string(WithoutTrailingLineBreaks(prompt.substr(begin, end - begin)));
}

}  // namespace brimlow
