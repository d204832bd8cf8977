// Running svn commands against repositories that want a sign-in or whose server
// certificate svn does not trust: the failed command is run again once the user
// has decided. The password reaches svn only through its standard input.
#include <algorithm>

#include "base/markedtext.h"
#include "svn/svnaccesssession.h"
#include "svn/svnprogram.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// A command that lets svn show its certificate prompt on standard error.
constexpr std::string_view CertificateProbe = "info --force-interactive";
// svn's answer to its prompt that stores the certificate in its own store.
constexpr std::string_view AcceptPermanentlyReply = "p\n";

// True only when each failure is already in trusted. With {unknown-ca, expired} trusted, a server
// failing with {unknown-ca} is covered; the other way round it is not. An empty trusted list
// covers nothing, not even an empty failure list, so a certificate nobody accepted still leads to
// the question.
bool Covers(const std::vector<std::string>& trusted, const std::vector<std::string>& failures) {
    for (const std::string& failure : failures) {
        if (std::find(trusted.begin(), trusted.end(), failure) == trusted.end()) {
            return false;
        }
    }
    return !trusted.empty();
}

}  // namespace

// Starts a command with what earlier commands of the session settled for this project's server.
// While no server is linked to ProjectPath all fields stay empty, and the first run goes out
// without a sign-in.
TSVNVersionControl::TAccess TSVNVersionControl::SessionAccess() const {
    TSvnAccessSession& session = TSvnAccessSession::Instance();
    TAccess access;
    access.Server = session.ServerOf(ProjectPath);
    if (!access.Server.empty()) {
        access.Credentials = session.Credentials(access.Server);
        access.TrustedFailures = session.TrustedFailures(access.Server);
    }
    return access;
}

// Repeats the command until svn stops refusing access or ResolveAccess has nothing new to try.
// access lives across the rounds, so each answer, and the fact that the certificate was already
// dealt with, reaches the next run. Only the last run's output is returned; a user who cancels
// leaves through an exception instead.
std::string TSVNVersionControl::Execute(const TSvnArgs& args, const TProcessTextEvent& onOutput,
                                        bool keepOutput, const std::function<void()>& restart) {
    TAccess access = SessionAccess();
    for (;;) {
        std::string output = RunOnce(args, access, onOutput, keepOutput);
        TSvnAccessProblem problem = ClassifyAccessFailure(ErrorOutput);
        if (problem.Failure == TSvnAccessFailure::None || !ResolveAccess(problem, access)) {
            return output;
        }
        // onOutput has already seen text of the refused run; restart lets the caller drop it
        // before the same output starts again from the beginning.
        if (restart) {
            restart();
        }
    }
}

std::string TSVNVersionControl::RunOnce(const TSvnArgs& args, const TAccess& access,
                                        const TProcessTextEvent& onOutput, bool keepOutput) {
    // The options are added to a copy, so a second round builds them from the current access
    // instead of piling them onto those of the first.
    TSvnArgs actual = args;
    std::string input;
    if (access.Credentials) {
        // svn is told not to keep the password: where it keeps one in clear.
        actual.Words("--no-auth-cache --password-from-stdin --username")
            .OptionValue(access.Credentials->UserName, false);
        input = access.Credentials->Password + "\n";
    }
    std::string trusted = JoinFailures(access.TrustedFailures);
    // Joins the session's accepted failures and the configured ones into one comma-separated
    // value: "unknown-ca" and "expired" give "unknown-ca,expired", while an empty first part gets
    // no leading comma.
    if (!TrustServerCertFailures.empty()) {
        trusted.append(trusted.empty() ? "" : ",").append(TrustServerCertFailures);
    }
    if (!trusted.empty()) {
        // svn honours the accepted failures only without prompting.
        actual.Words("--non-interactive --trust-server-cert-failures=" + trusted);
    }
    // The optional holds a view of the local input, which stays alive because RunWithInput returns
    // only after the process has ended.
    return RunWithInput(actual, onOutput, keepOutput,
                        access.Credentials ? std::optional<std::string_view>(input) : std::nullopt);
}

std::string TSVNVersionControl::RunWithInput(const TSvnArgs& args,
                                             const TProcessTextEvent& onOutput, bool keepOutput,
                                             std::optional<std::string_view> input) {
    if (Callback) {
        Callback->Log(ShownName(ProjectPath + " svn " + args.Text()) + "\n\r", true);
    }
    // State of the previous run is cleared first: Execute classifies ErrorOutput after each run,
    // and leftover text would make a good run look refused.
    EchoStream = {};
    PromptBuffer.clear();
    ErrorOutput.clear();
    TProcessTextEvent onPrompt = [this](std::string_view text, bool& abort, bool& answered,
                                        std::string& reply) {
        AnswerPrompt(text, abort, answered, reply);
    };
    ExitStatus = 0;
    TProcessResult result = RunProcess({.WorkDir = ProjectPath,
                                        .Args = args.Argv(),
                                        .Program = SvnProgramToRun(SvnExe),
                                        .OnOutput = onOutput,
                                        .OnPrompt = onPrompt,
                                        .Cancel = CancelToken.get(),
                                        .KeepOutput = keepOutput,
                                        .Input = input});
    ExitStatus = result.ExitStatus;
    return std::move(result.Output);
}

bool TSVNVersionControl::ResolveAccess(const TSvnAccessProblem& problem, TAccess& access) {
    // The server is taken from svn's message, then from the session, and last from the repository
    // URL. Any other failure counts as a certificate problem, since Execute has already filtered
    // out None.
    if (problem.Failure == TSvnAccessFailure::SignIn) {
        std::string server = problem.Server.empty() ? access.Server : problem.Server;
        if (server.empty()) {
            server = ServerOfUrl(GetRepositoryURL(false));  // svn named no URL
        }
        return ResolveSignIn(server, access);
    }
    return ResolveCertificate(problem, access);
}

bool TSVNVersionControl::ResolveSignIn(const std::string& server, TAccess& access) {
    TSvnAccessSession& session = TSvnAccessSession::Instance();
    // Credentials present in access went with the run that just failed, so svn has turned them
    // down. Without them, the session may still know a sign-in for this server, which is then
    // tried before asking anyone.
    bool refused = access.Credentials.has_value();
    std::optional<TSvnCredentials> known;
    if (refused) {
        // Forgetting comes before the question, so a refused password does not stay in the session
        // if AskSignIn throws.
        session.ForgetCredentials(server);
    } else {
        known = session.Credentials(server);
    }
    access.Credentials = known ? *known : AskSignIn(server, refused);
    access.Server = server;
    // Stored before svn has tried them; if they are wrong, the next round comes back here with
    // refused set and removes them. Linking ProjectPath to the server lets the next command sign
    // in on its first run.
    session.SetCredentials(server, *access.Credentials);
    session.SetServerOf(ProjectPath, server);
    return true;
}

bool TSVNVersionControl::ResolveCertificate(const TSvnAccessProblem& problem, TAccess& access) {
    if (access.CertificateAsked) {
        return false;  // accepted, and still refused: running again changes nothing
    }
    // Set before any decision, so one command handles a certificate once and cannot loop on a
    // server that keeps refusing.
    access.CertificateAsked = true;
    TSvnAccessSession& session = TSvnAccessSession::Instance();
    // No dialog appears when the settings accept any certificate or the session already accepted
    // all of these failures, for example through another project on the same server.
    bool accepted = AcceptUnverifiedCertificates ||
                    Covers(session.TrustedFailures(problem.Server), problem.CertificateFailures);
    TCertificateChoice choice = accepted ? TCertificateChoice::AcceptOnce : AskCertificate(problem);
    if (choice == TCertificateChoice::Reject) {
        LogLine(
            FillText(TrNoop("Svn: the server certificate of %1 was rejected"), {problem.Server}));
        throw ESignInCancelled();
    }
    // Only a one-time acceptance has to be passed along as options. After a permanent one svn
    // finds the certificate in its own store, so the plain rerun is enough.
    if (choice == TCertificateChoice::AcceptOnce) {
        access.TrustedFailures = problem.CertificateFailures;
        session.TrustFailures(problem.Server, problem.CertificateFailures);
        session.SetServerOf(ProjectPath, problem.Server);
    }
    return true;
}

TSvnCredentials TSVNVersionControl::AskSignIn(const std::string& server, bool refused) {
    TDialogResult result;
    bool answered =
        Callback && Callback->AskDialog(SignInQuestion(server, refused), SignInButtons(), result);
    TSvnCredentials credentials;
    // A readable answer wins. Button 1 then means the user cancelled; everything else, including
    // no Callback or a dialog nobody answered, ends in ESignInNeeded.
    if (answered && ReadSignInAnswer(result, credentials.UserName, credentials.Password)) {
        return credentials;
    }
    if (answered && result.Button == 1) {
        LogLine(FillText(TrNoop("Svn: sign-in to %1 cancelled"), {server}));
        throw ESignInCancelled();
    }
    LogLine(FillText(TrNoop("Svn: sign-in needed for %1"), {server}));
    throw ESignInNeeded(FillText(TrNoop("sign-in needed for %1"), {server}));
}

TCertificateChoice TSVNVersionControl::AskCertificate(const TSvnAccessProblem& problem) {
    TSvnArgs probe(CertificateProbe);
    probe.Path(problem.Url.empty() ? problem.Server : problem.Url, false);
    // Without input svn shows the certificate, reads the end of its input and stops.
    RunWithInput(probe, {}, false, std::string_view());
    // The probe has replaced the refused command's ErrorOutput, so the details come from the
    // probe, while problem still holds the original failure. Without details no dialog is shown.
    std::string details = CertificateDetails(ErrorOutput);
    TDialogResult result;
    bool answered = Callback && !details.empty() &&
                    Callback->AskDialog(CertificateQuestion(problem.Server, details),
                                        CertificateButtons(), result);
    // The button number is cast to the enum below, so a number outside its range must be turned
    // away here.
    if (!answered || result.Button < 0 ||
        result.Button > static_cast<std::int32_t>(TCertificateChoice::AcceptPermanently)) {
        LogLine(
            FillText(TrNoop("Svn: the server certificate of %1 is not trusted"), {problem.Server}));
        throw ESignInNeeded(
            FillText(TrNoop("the server certificate of %1 is not trusted"), {problem.Server}));
    }
    auto choice = static_cast<TCertificateChoice>(result.Button);
    if (choice == TCertificateChoice::AcceptPermanently) {
        // The first probe has already ended, so svn is run once more to show its prompt again and
        // receive the reply.
        RunWithInput(probe, {}, false, AcceptPermanentlyReply);
    }
    return choice;
}

}  // namespace brimlow
