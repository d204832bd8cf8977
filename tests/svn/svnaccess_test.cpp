// Recognising sign-in and certificate failures in svn's error output, and the
// question records a back end asks with.
#include "svn/svnaccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimlow {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One piece of svn error text with the three results expected from it. Name also becomes the name
// gtest gives the case, so it has to be unique in the suite and made of ASCII letters and digits.
struct TClassifyCase {
    const char* Name;
    const char* ErrorOutput;
    // None goes with an empty Server and an empty CertificateFailures, whatever the text says.
    TSvnAccessFailure Failure;
    const char* Server;
    // The expected order does not follow svn's sentence. UntrustedAndMismatched names the hostname
    // first and the issuer second, yet expects unknown-ca before cn-mismatch. A reason that is not
    // recognised gives other, so a certificate failure does not come back without a reason.
    std::vector<std::string> CertificateFailures;
};

class ClassifyAccessFailureTest : public testing::TestWithParam<TClassifyCase> {};

TEST_P(ClassifyAccessFailureTest, ReadsSvnsErrorOutput) {
    const TClassifyCase& c = GetParam();
    TSvnAccessProblem problem = ClassifyAccessFailure(c.ErrorOutput);
    EXPECT_EQ(problem.Failure, c.Failure);
    EXPECT_EQ(problem.Server, c.Server);
    // Vector equality compares the order as well as the contents, so a change in the order of the
    // reasons fails here.
    EXPECT_EQ(problem.CertificateFailures, c.CertificateFailures);
}

// The line with E170013 opens sign-in, certificate and plain connection failures alike, so it
// cannot decide the outcome; the line after it does. ServerDown and PasswordRefused share that
// first line word for word and differ in the second. The function at the end turns Name into the
// case's name in the test report.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyAccessFailureTest,
    testing::Values(
        TClassifyCase{"NoCredentials",
                      "svn: E170013: Unable to connect to a repository at URL "
                      "'svn://127.0.0.1:3690/repo'\nsvn: E170001: Can't get username or password\n",
                      TSvnAccessFailure::SignIn,
                      "svn://127.0.0.1:3690",
                      {}},
        TClassifyCase{"PasswordRefused",
                      "svn: E170013: Unable to connect to a repository at URL "
                      "'svn://h/r'\nsvn: E170001: Authentication error from server: Password "
                      "incorrect\n",
                      TSvnAccessFailure::SignIn,
                      "svn://h",
                      {}},
        TClassifyCase{"HttpCredentialsExhausted",
                      "svn: E170013: Unable to connect to a repository at URL "
                      "'https://h:8443/svn/repo'\nsvn: E215004: No more credentials or we tried "
                      "too many times.\nAuthentication failed\n",
                      TSvnAccessFailure::SignIn,
                      "https://h:8443",
                      {}},
        TClassifyCase{"ServerDown",
                      "svn: E170013: Unable to connect to a repository at URL "
                      "'svn://h/r'\nsvn: E000111: Can't connect to host 'h': Connection refused\n",
                      TSvnAccessFailure::None,
                      "",
                      {}},
        TClassifyCase{"NotAWorkingCopy",
                      "svn: E155007: '/tmp/x' is not a working copy\n",
                      TSvnAccessFailure::None,
                      "",
                      {}},
        TClassifyCase{"UntrustedAndMismatched",
                      "svn: E170013: Unable to connect to a repository at URL "
                      "'https://127.0.0.1:39443/svn/repo'\nsvn: E230001: Server SSL certificate "
                      "verification failed: certificate issued for a different hostname, issuer "
                      "is not trusted\n",
                      TSvnAccessFailure::Certificate,
                      "https://127.0.0.1:39443",
                      {"unknown-ca", "cn-mismatch"}},
        TClassifyCase{"Expired",
                      "svn: E230001: Server SSL certificate verification failed: certificate has "
                      "expired\n",
                      TSvnAccessFailure::Certificate,
                      "",
                      {"expired"}},
        TClassifyCase{"NotYetValid",
                      "svn: E230001: Server SSL certificate verification failed: certificate is "
                      "not yet valid\n",
                      TSvnAccessFailure::Certificate,
                      "",
                      {"not-yet-valid"}},
        TClassifyCase{"UnknownReason",
                      "svn: E230001: Server SSL certificate verification failed: something new\n",
                      TSvnAccessFailure::Certificate,
                      "",
                      {"other"}}),
    [](const testing::TestParamInfo<TClassifyCase>& info) { return info.param.Name; });

// Follows a sign-in through its whole path: the question is built, an answer is packed by
// SignInAnswer, and ReadSignInAnswer takes it apart again.
TEST(SvnAccessQuestionTest, SignInAnswerCarriesNameAndPassword) {
    TDialogDescription question = SignInQuestion("svn://h", true);
    EXPECT_EQ(question.Kind, SignInQuestionKind);
    EXPECT_EQ(question.Message, "Sign-in refused");
    // The message appears when the second argument says an earlier attempt was refused; a first
    // question carries none.
    EXPECT_EQ(SignInQuestion("svn://h", false).Message, "");
    std::string user, password;
    // The password holds a blank, a colon and a tab, so none of these may be trimmed or serve as a
    // separator between name and password. ASSERT stops the test here because the two comparisons
    // below mean nothing after a failed read.
    ASSERT_TRUE(ReadSignInAnswer(SignInAnswer("alice", "p a:ss\tword"), user, password));
    EXPECT_EQ(user, "alice");
    EXPECT_EQ(password, "p a:ss\tword");
    TDialogResult cancelled;
    // Button 1 is not the sign-in button, so the result counts as cancelled.
    cancelled.Button = 1;
    EXPECT_FALSE(ReadSignInAnswer(cancelled, user, password));
    // A result without any fields is refused too. What user and password hold after a refusal is
    // not checked, so a caller has to go by the return value.
    EXPECT_FALSE(ReadSignInAnswer(TDialogResult{}, user, password));
    // A password of two lines cannot go to svn, which reads one line.
    EXPECT_FALSE(ReadSignInAnswer(SignInAnswer("alice", "two\nlines"), user, password));
}

TEST(SvnAccessQuestionTest, CertificateDetailsAreSvnsDescriptionWithoutTheQuestion) {
    // The error that follows stands on the same line as the question, so the cut has to fall at
    // the question itself; dropping whole lines by svn's prefix would not find it.
    const std::string prompt =
        "Error validating server certificate for 'https://127.0.0.1:39443':\n"
        " - The certificate is not issued by a trusted authority.\n"
        "Certificate information:\n"
        " - Valid: from Dec 16 2026 GMT until Dec 18 2026 GMT\n"
        " - Fingerprint: D0:45\n"
        "(R)eject, accept (t)emporarily or accept (p)ermanently? svn: E170013: ...";
    std::string details = CertificateDetails("svn: noise\n" + prompt);
    // Searching backwards from position 0 can match only at position 0, so this says that the
    // noise in front is gone and the details start with svn's own heading.
    EXPECT_EQ(details.rfind("Error validating", 0), 0u);
    EXPECT_THAT(details, HasSubstr("Fingerprint: D0:45"));
    EXPECT_THAT(details, HasSubstr("Valid: from"));
    EXPECT_THAT(details, Not(HasSubstr("(R)eject")));
    // Error output without the description gives an empty text, not the error line.
    EXPECT_EQ(CertificateDetails("svn: E230001: failed\n"), "");
    // Index 0 is Reject in the list below, so accepting a certificate takes a deliberate choice.
    // Reordering the buttons would change what the default means.
    EXPECT_EQ(CertificateQuestion("https://h", details).DefaultButton, 0u);
    EXPECT_EQ(CertificateButtons(),
              (std::vector<std::string>{"Reject", "Accept once", "Accept permanently"}));
}

}  // namespace
}  // namespace brimlow
