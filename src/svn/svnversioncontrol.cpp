/*
 * Passes svn commands to Execute and handles the text they print. Standard output goes through
 * OutputReceived, which echoes it and turns line breaks into progress; error output goes through
 * AnswerPrompt, which keeps its beginning in ErrorOutput and replies to prompts. When a command
 * has failed, SvnFailureReason picks the reason out of ErrorOutput, and FailWithErrorOutput
 * records it in Outcome. The prompt answers come from process-wide defaults, which each back end
 * copies when it is constructed.
 */
#include "svn/svnversioncontrol.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "base/linebreaks.h"
#include "base/processrunner.h"
#include "base/texttranslator.h"
#include "svn/svndocuments.h"

namespace brimlow {

namespace {
// Held for every read and write of PromptSettings, since back ends may be constructed on one
// thread while another sets the defaults.
std::mutex PromptSettingsGuard;
TSvnPromptSettings PromptSettings;

constexpr std::string_view PasswordPrompt = "Password for ";
constexpr std::string_view UserNamePrompt = "Username:";
constexpr std::string_view CertificatePrompt =
    "(R)eject, accept (t)emporarily or accept (p)ermanently?";

// Line breaks in `text`: CR LF and LF CR count once, CR CR and LF LF twice.
int CountLineBreaks(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        ++count;
        char pair = c == '\r' ? '\n' : '\r';
        // The second half of a mixed pair is skipped here, so CR LF CR LF gives 2, and LF LF CR
        // also gives 2: one lone LF, then one pair.
        if (i + 1 < text.size() && text[i + 1] == pair) {
            ++i;
        }
    }
    return count;
}
}  // namespace

void SetDefaultPromptSettings(const TSvnPromptSettings& settings) {
    std::lock_guard lock(PromptSettingsGuard);
    PromptSettings = settings;
}

TSvnPromptSettings DefaultPromptSettings() {
    std::lock_guard lock(PromptSettingsGuard);
    return PromptSettings;
}

TSVNVersionControl::TSVNVersionControl() {
    // One copy taken under the lock keeps the three values consistent with each other. Defaults
    // set later don't reach a back end that already exists.
    TSvnPromptSettings settings = DefaultPromptSettings();
    CredentialReply = settings.CredentialReply;
    AcceptUnverifiedCertificates = settings.AcceptUnverifiedCertificates;
    TrustServerCertFailures = settings.TrustServerCertFailures;
}

TSVNVersionControl::~TSVNVersionControl() {
    FreeChanges();
}

void TSVNVersionControl::LogLine(const std::string& text) {
    if (Callback) {
        Callback->Log(ShownText(TranslateText(text)) + "\r\n", false);
    }
}

void TSVNVersionControl::RunSvn(const TSvnArgs& args, bool showOutput, std::string& output) {
    TProcessTextEvent onOutput;
    if (showOutput) {
        onOutput = [this](std::string_view text, bool& abort, bool& answered, std::string& reply) {
            OutputReceived(text, abort, answered, reply);
        };
    }
    // With showOutput false the handler stays empty, so nothing is echoed or counted, but the
    // output is still kept and returned.
    output = Execute(args, onOutput, true);
}

void TSVNVersionControl::ReadSvn(const TSvnArgs& args, const TOutputReader& reader, bool showOutput,
                                 const std::function<void()>& restart) {
    Execute(
        args,
        [this, &reader, showOutput](std::string_view text, bool& abort, bool& answered,
                                    std::string& reply) {
            // Echoing comes before the reader, so the console also shows the piece that makes the
            // reader stop svn.
            if (showOutput) {
                OutputReceived(text, abort, answered, reply);
            }
            if (!reader(text)) {
                abort = true;
            }
        },
        false, restart);
}

void TSVNVersionControl::OutputReceived(std::string_view text, bool& /*abort*/, bool& /*answered*/,
                                        std::string& /*reply*/) {
    if (!Callback) {
        return;
    }
    int lines = 0;
    // A positive TotalWeight is also what makes the division below valid; otherwise `lines` stays
    // 0 and no progress is sent.
    if (CountLines && TotalWeight > 0) {
        lines = CountLineBreaks(text);
        LineCount += lines;
    }
    if (Callback->ShowsConsole()) {
        Callback->Log(EchoStream.Feed(text), true);
    }
    // Progress is sent only for a piece that contains a line break. With LineCount 10 and
    // TotalWeight 40 it reports 0.25.
    if (lines > 0) {
        Callback->Progress(std::string(),
                           static_cast<float>(LineCount) / static_cast<float>(TotalWeight));
    }
}

// Error output may never end: each piece is looked at once, together with the
// end of the one before it in case a prompt was cut in two, so the time spent
// is linear and the memory held is bounded.
void TSVNVersionControl::AnswerPrompt(std::string_view text, bool& /*abort*/, bool& answered,
                                      std::string& reply) {
    // Only the room left is filled: with 65530 bytes held, a 20-byte piece adds its first 6.
    // Prompt detection below goes on after the limit is reached.
    if (ErrorOutput.size() < MaxErrorOutput) {
        ErrorOutput.append(text.substr(0, MaxErrorOutput - ErrorOutput.size()));
    }
    PromptBuffer.append(text);
    if (PromptBuffer.find(PasswordPrompt) != std::string::npos ||
        PromptBuffer.find(UserNamePrompt) != std::string::npos) {
        reply = CredentialReply + "\n\r";
    } else if (PromptBuffer.find(CertificatePrompt) != std::string::npos) {
        reply = AcceptUnverifiedCertificates ? "t\n\r" : "R\n\r";
    } else {
        // Keep what could still be the start of a prompt.
        constexpr std::size_t Keep =
            std::max({PasswordPrompt.size(), UserNamePrompt.size(), CertificatePrompt.size()}) - 1;
        // The longest prompt has 55 characters, so the last 54 are enough to complete any prompt
        // cut between two pieces.
        if (PromptBuffer.size() > Keep) {
            PromptBuffer.erase(0, PromptBuffer.size() - Keep);
        }
        return;
    }
    answered = true;
    // Without this the answered prompt would be found again in the next piece and get a second
    // reply.
    PromptBuffer.clear();
}

bool IsSvnError(std::string_view errorOutput) {
    // Errors are "svn: E" and a number, warnings "svn: warning: W" and a number.
    return errorOutput.find("svn: E") != std::string_view::npos;
}

bool IsSvnDiagnosticLine(std::string_view line) {
    return line.starts_with("svn: E") || line.starts_with("svn: warning: W");
}

std::vector<std::string> SvnErrorLines(std::string_view errorOutput) {
    std::vector<std::string> lines;
    while (!errorOutput.empty()) {
        std::size_t end = errorOutput.find_first_of("\r\n");
        std::string_view line = errorOutput.substr(0, end);
        if (!line.empty()) {
            lines.emplace_back(line);
        }
        // Each CR or LF ends a line, so CR LF leaves an empty line between its two characters,
        // which the check above drops.
        errorOutput.remove_prefix(end == std::string_view::npos ? errorOutput.size() : end + 1);
    }
    return lines;
}

std::string SvnFailureReason(std::string_view errorOutput) {
    const std::vector<std::string> lines = SvnErrorLines(errorOutput);
    auto last = [&lines](bool (*matches)(std::string_view)) {
        auto found = std::find_if(lines.rbegin(), lines.rend(),
                                  [matches](const std::string& line) { return matches(line); });
        // base() points one past the element found, hence the step back; lines.end() stands for no
        // match.
        return found == lines.rend() ? lines.end() : std::prev(found.base());
    };
    // An error wins over a warning even when the warning comes later.
    auto from = last(IsSvnError);
    if (from == lines.end()) {
        from = last(IsSvnDiagnosticLine);
    }
    if (from == lines.end()) {
        return lines.empty() ? std::string() : lines.back();
    }
    std::string reason = *from;
    // Lines are joined until svn's next own message: "svn: E1: blocked", "no ticket", "svn:
    // warning: W2: x" gives "svn: E1: blocked no ticket".
    for (auto line = std::next(from); line != lines.end() && !line->starts_with("svn: "); ++line) {
        reason += " " + *line;
    }
    return reason;
}

void TSVNVersionControl::FailWithErrorOutput(const std::string& message) {
    std::string reason = SvnFailureReason(ErrorOutput);
    Outcome.Fail(reason.empty() ? message : reason, SvnErrorLines(ErrorOutput));
}

void TSVNVersionControl::NoteCancelled() {
    Outcome.Cancel();
    LogLine(CancelledMessage);
}

void TSVNVersionControl::LogErrorOutput() {
    // LogLine adds its own line break, so trailing ones are removed; output made only of line
    // breaks logs nothing.
    std::string text = StripTrailingLineBreaks(ErrorOutput);
    if (!text.empty()) {
        LogLine(text);
    }
}

}  // namespace brimlow
