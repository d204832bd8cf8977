// Sign-in and server certificates against real servers: svnserve with a
// password file and Apache with mod_dav_svn over HTTPS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "support/svnservers.h"
#include "svn/svnaccesssession.h"

namespace brimlow {
namespace {

using test::ServerPassword;
using test::ServerUser;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs scans, history, commits and updates against servers that want a password or show an
// untrusted certificate, and checks which questions reach the user. A back end with scripted
// answers plays the user and records what it is asked. Accepted answers live in the
// TSvnAccessSession singleton, which the fixture clears around each test and some tests clear
// midway to imitate a restart. Button makes an answer that presses one button: 1 cancels a
// sign-in, while for a certificate 0 rejects, 1 accepts for the session and 2 accepts permanently.
TDialogResult Button(int index) {
    TDialogResult result;
    result.Button = index;
    return result;
}

// A back end whose questions are answered from a list and recorded.
struct TAnsweredBackEnd : test::TRecordingBackEnd {
    TAnsweredBackEnd(const std::string& wc, std::vector<TDialogResult> answers)
        : TRecordingBackEnd(wc), Answers(std::move(answers)) {
        Callback.OnAskDialog = [this](TPlainCallback*, const TDialogDescription& question,
                                      const std::vector<std::string>&, TDialogResult& result) {
            Questions.push_back(question);
            // The question is stored first, so the first one sees a size of 1 and takes answer 0.
            // Once the answers run out, result stays as the caller passed it in.
            if (Questions.size() <= Answers.size()) {
                result = Answers[Questions.size() - 1];
            }
        };
    }
    std::vector<TDialogResult> Answers;
    std::vector<TDialogDescription> Questions;
};

TDialogResult RightPassword() {
    return SignInAnswer(ServerUser, ServerPassword);
}

class SignInTest : public testing::Test {
protected:
    // The session is shared by the whole process. Without clearing it, a sign-in from one test
    // would let the next one through without a question.
    void SetUp() override { TSvnAccessSession::Instance().Clear(); }
    void TearDown() override { TSvnAccessSession::Instance().Clear(); }
};

TEST_F(SignInTest, ScanAsksOnceThenEveryCommandOfTheSessionIsSignedIn) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    std::string other = server.CheckOut("other");
    test::WriteFile(other + "/readme.txt", "theirs\n");
    // This commit makes r2 while wc still stands at r1, which gives the scan an incoming change to
    // find.
    server.SignedInSvn(other, {"commit", "-q", "-m", "theirs"});

    TAnsweredBackEnd scan(wc, {RightPassword()});
    TFileStatusList list;
    ASSERT_TRUE(scan.Vc.GetStatus(list)) << scan.Log;
    ASSERT_EQ(scan.Questions.size(), 1u);
    EXPECT_EQ(scan.Questions[0].Kind, SignInQuestionKind);
    EXPECT_EQ(scan.Questions[0].Title, server.Server);
    EXPECT_EQ(scan.Questions[0].Message, "");
    EXPECT_THAT(scan.Log, Not(HasSubstr("not reachable")));
    bool incoming = false;
    for (const auto& item : list) {
        // Only an answer from the server can reveal the remote change, so this shows that the scan
        // really was signed in and did not stop at local files.
        incoming |= item->Path == "readme.txt" && item->State == TFileState::fsChangedRemotely;
    }
    EXPECT_TRUE(incoming) << scan.Log;

    // A new back end without answers: its commands succeed only with the sign-in that the session
    // kept from the scan.
    TAnsweredBackEnd later(wc, {});
    TChangeLogList log;
    EXPECT_TRUE(later.Vc.GetLog(log));
    EXPECT_EQ(log.size(), 2u);  // the history up to HEAD, the colleague's commit included
    std::string content;
    later.Vc.GetFileContent("readme.txt", "", content);
    EXPECT_EQ(content, "theirs\n");
    EXPECT_TRUE(later.Questions.empty());
}

TEST_F(SignInTest, RefusedPasswordIsAskedAgain) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    TAnsweredBackEnd backEnd(wc, {SignInAnswer(ServerUser, "wrong"), RightPassword()});
    TChangeLogList log;
    ASSERT_TRUE(backEnd.Vc.GetLog(log));
    ASSERT_EQ(backEnd.Questions.size(), 2u);
    // The first question has an empty message; the repeated one tells the user why it is back.
    EXPECT_EQ(backEnd.Questions[1].Message, "Sign-in refused");
    EXPECT_EQ(log.size(), 1u);
}

// A refusal belongs to the operation it happened in: once the user cancelled,
// the next operation of the session asks plainly, and the right password works.
TEST_F(SignInTest, AfterARefusalAndCancelTheNextOperationAsksAfresh) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    TAnsweredBackEnd first(wc, {SignInAnswer(ServerUser, "wrong"), Button(1)});
    TChangeLogList log;
    EXPECT_FALSE(first.Vc.GetLog(log));
    ASSERT_EQ(first.Questions.size(), 2u);
    EXPECT_EQ(first.Questions[1].Message, "Sign-in refused");

    // The session is deliberately not cleared in between, so a refusal remembered there would show
    // up in this question's message.
    TAnsweredBackEnd second(wc, {RightPassword()});
    TFileStatusList list;
    ASSERT_TRUE(second.Vc.GetStatus(list)) << second.Log;
    ASSERT_EQ(second.Questions.size(), 1u);
    EXPECT_EQ(second.Questions[0].Kind, SignInQuestionKind);
    EXPECT_THAT(second.Questions[0].Message, Not(StartsWith(SignInRefusedMessage)));
}

// An svn that refuses the server certificate whatever it is told: the probe
// for the certificate's description shows it, every other command fails with
// E230001. Each command is noted in `calls`; after 20 the script stops
// refusing, so that a loop fails the test instead of hanging it.
std::string StubbornCertificateSvn(const std::string& dir, const std::string& calls) {
    // The folder name is placed in single quotes in the script, so it must not contain one itself.
    // The call is noted before anything is decided, which makes the probe count as well.
    return test::WriteScript(dir, "svn", "calls='" + calls + "'\n" + R"sh(echo "$*" >>"$calls"
case "$*" in *--force-interactive*)
  printf "Error validating server certificate for 'https://127.0.0.1:1':\n" >&2
  printf " - The certificate is not issued by a trusted authority.\n" >&2
  printf "Certificate information:\n - Fingerprint: D0:45\n" >&2
  printf "(R)eject, accept (t)emporarily or accept (p)ermanently? " >&2
  exit 1;;
esac
if [ "$(wc -l <"$calls")" -gt 20 ]; then echo 'svn: E000001: given up' >&2; exit 1; fi
echo "svn: E170013: Unable to connect to a repository at URL 'https://127.0.0.1:1/svn/repo'" >&2
echo 'svn: E230001: Server SSL certificate verification failed: issuer is not trusted' >&2
exit 1
)sh");
}

// Accepting a certificate svn goes on refusing ends the operation after the
// one run with the acceptance: running it again would change nothing.
TEST_F(SignInTest, ACertificateStillRefusedAfterAcceptanceEndsTheOperation) {
    test::TTempDir dir;
    const std::string calls = dir.Path() + "/calls";
    // One question is expected, yet three answers are supplied: a back end that kept asking would
    // be caught by the count and not stopped by a lack of answers.
    TAnsweredBackEnd backEnd(dir.Path(), {Button(1), Button(1), Button(1)});
    backEnd.Vc.SvnExe = StubbornCertificateSvn(dir.Path(), calls);
    TChangeLogList log;
    EXPECT_FALSE(backEnd.Vc.GetLog(log));
    EXPECT_EQ(backEnd.Questions.size(), 1u);
    std::string runs = test::ReadFile(calls);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 3) << runs;  // log, probe, log
    // The last log run must carry the acceptance. The failure name unknown-ca matches the
    // untrusted issuer that the script reports.
    EXPECT_THAT(runs.substr(runs.rfind("log ")),
                HasSubstr("--trust-server-cert-failures=unknown-ca"))
        << runs;
}

TEST_F(SignInTest, CancelEndsTheOperationAndSaysSo) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    TAnsweredBackEnd backEnd(wc, {Button(1)});
    TFileStatusList list;
    EXPECT_FALSE(backEnd.Vc.GetStatus(list));
    EXPECT_EQ(backEnd.Questions.size(), 1u);
    EXPECT_THAT(backEnd.Log, HasSubstr("Svn: sign-in to " + server.Server + " cancelled"));
    // A cancelled sign-in must not be reported as a server that cannot be reached, which would
    // send the user looking for a network fault.
    EXPECT_THAT(backEnd.Log, Not(HasSubstr("not reachable")));
    EXPECT_TRUE(list.empty());
}

TEST_F(SignInTest, WithoutAnAnswerTheScanSaysSignInIsNeeded) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    // No OnAskDialog is set here, unlike in TAnsweredBackEnd, so the log names the missing sign-in
    // and not a cancellation.
    test::TRecordingBackEnd backEnd(wc);  // nobody answers
    TFileStatusList list;
    EXPECT_FALSE(backEnd.Vc.GetStatus(list));
    EXPECT_THAT(backEnd.Log, HasSubstr("sign-in needed for " + server.Server));
    EXPECT_THAT(backEnd.Log, Not(HasSubstr("not reachable")));
}

TFileStatus* Find(TFileStatusList& list, const std::string& path) {
    for (auto& item : list) {
        if (item->Path == path) {
            return item.get();
        }
    }
    // The pointers returned above belong to the list and are valid only as long as their record
    // stays in it.
    return nullptr;
}

// Scans `wc`, gives `path` the action and applies it; the sign-in is answered.
void ApplySignedIn(const std::string& wc, const std::string& path, TFileAction action) {
    TAnsweredBackEnd backEnd(wc, {RightPassword()});
    TFileStatusList list;
    // A failed ASSERT leaves only this helper; the calling test carries on and fails at its own
    // checks.
    ASSERT_TRUE(backEnd.Vc.GetStatus(list)) << backEnd.Log;
    TFileStatus* item = Find(list, path);
    ASSERT_NE(item, nullptr) << backEnd.Log;
    item->Action = action;
    backEnd.Vc.BeginChanges();
    // The action is set on the scanned record before it is handed over, so the change carries the
    // state that the scan found.
    backEnd.Vc.AddChange(*item);
    EXPECT_TRUE(backEnd.Vc.ApplyChanges("signed in")) << backEnd.Log;
    EXPECT_THAT(backEnd.Log, Not(HasSubstr("E170001")));
}

TEST_F(SignInTest, CommitAndUpdateAfterSignIn) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    std::string other = server.CheckOut("other");
    test::WriteFile(wc + "/readme.txt", "mine\n");
    ApplySignedIn(wc, "readme.txt", TFileAction::faUpload);
    server.SignedInSvn(other, {"update", "-q"});
    EXPECT_EQ(test::ReadFile(other + "/readme.txt"), "mine\n");

    // The second round has to sign in anew, so the update is tested with its own question and not
    // with the sign-in left from the commit.
    TSvnAccessSession::Instance().Clear();
    test::WriteFile(other + "/readme.txt", "theirs\n");
    server.SignedInSvn(other, {"commit", "-q", "-m", "theirs"});
    ApplySignedIn(wc, "readme.txt", TFileAction::faUpdateLocal);
    EXPECT_EQ(test::ReadFile(wc + "/readme.txt"), "theirs\n");
}

TEST_F(SignInTest, PasswordIsInNoArgumentListLogConsoleOrDebugOutput) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    std::string argsLog = server.Temp() + "/args.log";
    std::string debug;
    // The sink holds a reference to the local string and is global, so it has to be removed before
    // this test ends.
    SetProcessDebugSink([&debug](const std::string& output) { debug += output; });
    TAnsweredBackEnd backEnd(wc, {RightPassword()});
    backEnd.Vc.SvnExe = test::WriteRecordingSvn(server.Temp(), argsLog);
    TFileStatusList list;
    // Results are kept in variables and checked later. An ASSERT at this point could return early
    // and leave the sink pointing at a dead string.
    bool scanned = backEnd.Vc.GetStatus(list);
    TChangeLogList log;
    bool logged = backEnd.Vc.GetLog(log);
    SetProcessDebugSink({});
    EXPECT_TRUE(scanned && logged) << backEnd.Log;
    std::string arguments = test::ReadFile(argsLog);
    // Finding these options also proves that the arguments were recorded, since an empty file
    // would pass the password check below without showing anything.
    EXPECT_THAT(arguments, HasSubstr("--password-from-stdin"));
    EXPECT_THAT(arguments, HasSubstr("--no-auth-cache"));
    for (const std::string* text : {&arguments, &backEnd.Log, &backEnd.Console, &debug}) {
        EXPECT_THAT(*text, Not(HasSubstr(ServerPassword)));
    }
    // svn was told not to keep it: its credential store stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(server.Home + "/.subversion/auth/svn.simple") ||
                !std::filesystem::exists(server.Home + "/.subversion/auth/svn.simple"));
}

class CertificateTest : public SignInTest {
protected:
    void SetUp() override {
        if (!test::TApacheServer::Available()) {
            // The skip returns from SetUp at once and the test body does not run. TearDown still
            // clears the session.
            GTEST_SKIP() << "Apache with mod_dav_svn is not installed (scripts/deps.sh)";
        }
        // This override replaces the inherited SetUp, so the clearing of the session has to be
        // called explicitly.
        SignInTest::SetUp();
    }
};

TEST_F(CertificateTest, RejectRunsNothingFurther) {
    test::TApacheServer server;
    std::string wc = server.CheckOut("wc");
    TAnsweredBackEnd backEnd(wc, {Button(0)});
    TChangeLogList log;
    EXPECT_FALSE(backEnd.Vc.GetLog(log));
    // A single question means that the rejection ended the operation before any sign-in was asked
    // for.
    ASSERT_EQ(backEnd.Questions.size(), 1u);
    EXPECT_EQ(backEnd.Questions[0].Kind, CertificateQuestionKind);
    EXPECT_THAT(backEnd.Questions[0].Message, HasSubstr("Fingerprint"));
    EXPECT_THAT(backEnd.Questions[0].Message, HasSubstr("Valid: from"));
    EXPECT_THAT(backEnd.Log, HasSubstr("was rejected"));
    // The last command run is the one that showed the certificate.
    std::size_t lastEcho = backEnd.Console.rfind(wc + " svn ");
    EXPECT_THAT(backEnd.Console.substr(lastEcho), HasSubstr("info --force-interactive"))
        << backEnd.Console;
}

TEST_F(CertificateTest, AcceptOnceHoldsForTheSessionOnly) {
    test::TApacheServer server;
    std::string wc = server.CheckOut("wc");
    // The order of the answers matters: the certificate is settled while the connection is set up,
    // before the server can ask for a password.
    TAnsweredBackEnd first(wc, {Button(1), RightPassword()});
    TChangeLogList log;
    ASSERT_TRUE(first.Vc.GetLog(log)) << first.Log;
    ASSERT_EQ(first.Questions.size(), 2u);
    EXPECT_EQ(first.Questions[0].Kind, CertificateQuestionKind);
    EXPECT_EQ(first.Questions[1].Kind, SignInQuestionKind);
    // The test server's certificate fails on two counts, issuer and host name, and both have to be
    // named for svn to go on.
    EXPECT_THAT(first.Console, HasSubstr("--trust-server-cert-failures=unknown-ca,cn-mismatch"));

    // With no answers at hand, this scan depends on the session for both the certificate and the
    // password.
    TAnsweredBackEnd sameSession(wc, {});
    TFileStatusList list;
    EXPECT_TRUE(sameSession.Vc.GetStatus(list)) << sameSession.Log;
    EXPECT_TRUE(sameSession.Questions.empty());

    TSvnAccessSession::Instance().Clear();  // a restart
    TAnsweredBackEnd restarted(wc, {Button(0)});
    EXPECT_FALSE(restarted.Vc.GetLog(log));
    ASSERT_EQ(restarted.Questions.size(), 1u);
    EXPECT_EQ(restarted.Questions[0].Kind, CertificateQuestionKind);
}

TEST_F(CertificateTest, AcceptPermanentlySurvivesARestart) {
    test::TApacheServer server;
    std::string wc = server.CheckOut("wc");
    TAnsweredBackEnd first(wc, {Button(2), RightPassword()});
    TChangeLogList log;
    ASSERT_TRUE(first.Vc.GetLog(log)) << first.Log;

    TSvnAccessSession::Instance().Clear();  // a restart
    // Only the password is supplied, because it was held by the session alone. A certificate
    // question would come first and break the count below.
    TAnsweredBackEnd restarted(wc, {RightPassword()});
    TFileStatusList list;
    ASSERT_TRUE(restarted.Vc.GetStatus(list)) << restarted.Log;
    ASSERT_EQ(restarted.Questions.size(), 1u);
    EXPECT_EQ(restarted.Questions[0].Kind, SignInQuestionKind);
    // The permanent acceptance works without the option, so it is not the back end that repeats it
    // on each command.
    EXPECT_THAT(restarted.Console, Not(HasSubstr("--trust-server-cert-failures")));
}

TEST_F(CertificateTest, UnattendedAcceptanceSignsInWithoutACertificateQuestion) {
    test::TApacheServer server;
    std::string wc = server.CheckOut("wc");
    TAnsweredBackEnd backEnd(wc, {RightPassword()});
    // This setting stands in for the certificate answer only; the password is still asked for,
    // hence the one question.
    backEnd.Vc.AcceptUnverifiedCertificates = true;
    TChangeLogList log;
    ASSERT_TRUE(backEnd.Vc.GetLog(log)) << backEnd.Log;
    ASSERT_EQ(backEnd.Questions.size(), 1u);
    EXPECT_EQ(backEnd.Questions[0].Kind, SignInQuestionKind);
}

}  // namespace
}  // namespace brimlow
