// The Subversion back end: every operation runs the svn command-line client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/markedtext.h"
#include "base/processrunner.h"
#include "core/showntext.h"
#include "core/versioncontrol.h"
#include "svn/blameresult.h"
#include "svn/svnaccess.h"
#include "svn/svnaccesssession.h"
#include "svn/svnargs.h"
#include "svn/svnlocks.h"
#include "svn/svnoperations.h"
#include "svn/svnprogram.h"

namespace brimlow {

// The property that holds a folder's ignore masks, one mask a line.
inline constexpr const char* IgnoreMasksProperty = "svn:ignore";

class TSvnInfo;
class TStatusReader;

// A versioned folder of a working copy with its "svn:ignore" value.
struct TIgnoreFolder {
    std::string Path;   // relative to the project folder, "." for the root
    std::string Value;  // empty when the folder has none
};
class TStatusStream;
class TElementStream;

// Whether svn's error output reports an error (not only warnings).
bool IsSvnError(std::string_view errorOutput);
// Whether one line of output is svn's own error or warning (it names the reason
// of a failure, such as a folder that is not a working copy).
bool IsSvnDiagnosticLine(std::string_view line);

// svn's error output as lines, empty ones dropped.
std::vector<std::string> SvnErrorLines(std::string_view errorOutput);
// The most specific line of svn's error output: its last error together with
// the lines that continue it (a hook's message), else its last warning, else
// its last line; empty when there is none.
std::string SvnFailureReason(std::string_view errorOutput);

// The operation-log line of an operation the user cancelled.
inline constexpr const char* CancelledMessage = TrNoop("Svn: operation cancelled by the user");
// The operation-log line for a working copy another svn is working on.
inline constexpr const char* BusyMessage = TrNoop(
    "Svn: another svn program is working on this copy, so Brimlow leaves it alone. Try "
    "again when it has finished.");

// One page of a history: at most `Limit` revisions, newest first, from
// revision `From` down.
struct TLogQuery {
    std::string Path;        // relative to the project folder; empty for the whole project
    std::int32_t From = -1;  // the newest revision of the page; -1 for the newest of all
    std::int32_t Limit = 200;
    std::string Url;  // a line of the repository whose history is read instead; empty for none
};

// What a checkout came to.
enum class TCheckoutOutcome { coDone, coFolderNotEmpty, coFailed, coCancelled };
struct TCheckoutResult {
    TCheckoutOutcome Outcome = TCheckoutOutcome::coFailed;
    std::string Reason;  // for the user; empty when done
};

// Raised when the user cancelled a sign-in or rejected a server certificate:
// the operation ends as if cancelled.
class ESignInCancelled : public EProcessCancelled {};

// Raised when a repository wants a sign-in (or a certificate decision) and no
// one can give it: no callback, or one that does not answer.
class ESignInNeeded : public EProcessError {
public:
    using EProcessError::EProcessError;
};

// One queued item of a batch of changes: the operations still to run for it,
// next one first.
class TSVNUpdateItem {
public:
    std::string FileName;             // relative to the project folder
    std::int32_t RevisionBefore = 0;  // working revision when queued (reverse merges only)
    std::int32_t RevisionAfter = 0;   // working revision right before the reverse merge
    bool IsDirectory = false;
    std::vector<std::string> Operations;
    std::vector<std::string> Along;  // paths that join its commit and revert commands
    std::string LeftBehind;          // deleted from disk by "rmleftbehind"
};

using TSVNUpdateList = std::vector<std::unique_ptr<TSVNUpdateItem>>;

// Why a batch leaves `item` out before running, with its plan `plan`: a name
// svn refuses, a symbolic link on the way, a lock someone else holds on an
// item to commit. Empty when it is queued.
std::string LeftOutReason(const std::string& projectPath, const TFileStatus& item,
                          const TOperationPlan& plan);
// Why the item's chosen Action would do nothing for it: it would be left out,
// or its plan is empty. Empty when the action does something.
std::string WhyNothingIsDone(const std::string& projectPath, const TFileStatus& item);
// Whether the batch of `items`, with their chosen actions, runs a commit.
bool BatchCommits(const TFileStatusRefs& items);

// Where the two prompt answers come from; the embedding program may replace it.
struct TSvnPromptSettings {
    std::string CredentialReply = "60718";
    bool AcceptUnverifiedCertificates = false;
    // Certificate failures accepted for every server, in the words of
    // "--trust-server-cert-failures" joined by commas; empty for none.
    std::string TrustServerCertFailures;
};
// The defaults new back ends take; settings-aware programs set them at start-up.
void SetDefaultPromptSettings(const TSvnPromptSettings& settings);
TSvnPromptSettings DefaultPromptSettings();

// A reader for TSVNVersionControl::ReadSvn that feeds `stream` (a status or
// element stream) and stops svn once the stream has refused the document.
template <typename TStream>
std::function<bool(std::string_view)> FeedInto(TStream& stream) {
    return [&stream](std::string_view piece) {
        stream.Feed(piece);
        return !stream.Failed();
    };
}

class TSVNVersionControl : public TVersionControl {
public:
    TSVNVersionControl();
    ~TSVNVersionControl() override;

    std::string ProjectPath;
    std::string CommitComment;
    std::unique_ptr<TSVNUpdateList> ChangeList;  // the open batch; empty when none
    std::int32_t TotalWeight = 0;
    std::int32_t LineCount = 0;
    bool CountLines = false;
    std::string PromptBuffer;  // the end of the error output, as long as a prompt
    // The error output of the last command, for messages: its first
    // MaxErrorOutput bytes.
    std::string ErrorOutput;
    static constexpr std::size_t MaxErrorOutput = 64 * 1024;
    std::string SvnExe{DefaultSvnProgram};  // run as SvnProgramToRun(SvnExe)
    int ExitStatus = 0;                     // of the last svn command
    std::string CredentialReply;
    bool AcceptUnverifiedCertificates = false;
    std::string TrustServerCertFailures;
    // Set by a scan that showed the local status only, the repository unreachable:
    // the scan is done, but incoming changes are unknown.
    bool RepositoryUnreachable = false;
    // The batch's commits keep the user's locks on what they commit; otherwise
    // a commit releases them.
    bool KeepLocks = false;

    void SetProjectPath(const std::string& path) { ProjectPath = path; }
    // Stops the running svn command and makes every later one fail at once, so
    // the operation ends. Safe from any thread and from a signal handler.
    void Cancel() noexcept { CancelToken->Cancel(); }
    // Makes this back end stop with `token`, which others may share (the command
    // line tool cancels every back end from its interrupt handler).
    void ShareCancelToken(std::shared_ptr<TCancelToken> token) { CancelToken = std::move(token); }
    // Sends one operation-log line (text in the user's language, TranslateText,
    // + CR LF) to the callback.
    void LogLine(const std::string& text);
    // Records in Outcome that the operation failed: svn's error output of the
    // last command gives the error lines and the reason; `message` is the
    // reason when svn said nothing.
    void FailWithErrorOutput(const std::string& message);
    // Records in Outcome, and says in the operation log, that the user cancelled.
    void NoteCancelled();
    // Runs one svn command in ProjectPath and returns its standard output; with
    // showOutput the output is echoed to the console piece by piece. Throws
    // EProcessError when svn cannot be started.
    void RunSvn(const TSvnArgs& args, bool showOutput, std::string& output);
    // Like RunSvn, but hands the standard output to `reader` piece by piece as
    // it arrives instead of keeping it. A reader that returns false stops svn:
    // the rest of the output would not be read. When the command is run again
    // after a sign-in, `restart` runs first, so the reader can drop what it was
    // given.
    using TOutputReader = std::function<bool(std::string_view piece)>;
    void ReadSvn(const TSvnArgs& args, const TOutputReader& reader, bool showOutput,
                 const std::function<void()>& restart = {});

    // Output handler: echoes to the console and counts lines for progress.
    void OutputReceived(std::string_view text, bool& abort, bool& answered, std::string& reply);
    // Prompt handler: answers svn's credential and certificate prompts.
    void AnswerPrompt(std::string_view text, bool& abort, bool& answered, std::string& reply);

    bool GetStatus(TFileStatusList& list) override;
    bool GetLog(TChangeLogList& list) override;
    // Appends one page of the history of the project or of one of its items
    // (one not here yet is looked up in the repository); false like GetLog.
    bool GetLogPage(const TLogQuery& query, TChangeLogList& list);
    void BeginChanges() override;
    void AddChange(const TFileStatus& fileStatus) override;
    bool ApplyChanges(const std::string& comment) override;
    void GetKnownProperties(TStringList* list) override;
    bool GetProperties(const std::string& path, TStringList& list) override;
    void SetProperties(const std::string& path, const TStringList& list) override;
    void GetFileContent(const std::string& path, const std::string& revision,
                        std::string& content) override;
    // Who last changed each line of one file, with the text of the lines and
    // the log entries of the revisions named: one svn blame, one read of the
    // text (the working file from disk, or one svn cat) and one svn log.
    // Never throws; the blame's outcome replaces Outcome and is in the result.
    TBlameResult Blame(const TBlameQuery& query);

    // Removes property `name` from the item `path`; svn's messages go to the console.
    void RemoveProperty(const std::string& path, const std::string& name);
    // Every versioned folder of this working copy at or below `folder` with its
    // "svn:ignore" value, read with two listings that change nothing. Folders of
    // externals, unversioned folders, links and folders scheduled for deletion
    // are not among them. False, with svn's reason in `reason`, when a listing
    // fails or cannot be read.
    bool ReadIgnoreFolders(const std::string& folder, std::vector<TIgnoreFolder>& folders,
                           std::string& reason);
    // Sets "svn:ignore" of the folder `path` to `value`; false, with svn's reason
    // in `reason`, when svn refused.
    bool SetIgnoreValue(const std::string& path, const std::string& value, std::string& reason);
    // Updates the whole working copy to the newest revision; conflicts are left
    // in place for the user. True when svn finished without an error.
    bool UpdateProject();
    // Checks `url` out into `folder` (absolute, made as needed), which must be
    // empty or absent; this back end's project folder becomes its nearest
    // existing parent. Whatever did not succeed leaves the folder as it was.
    // Reports each received item as progress of unknown fraction (-1).
    TCheckoutResult Checkout(const std::string& url, const std::string& folder);

    // Locks the request's items (with its comment; Force takes the lock from
    // whoever holds it), after updating them when asked. Never throws: a
    // failure or cancel is in the result, with svn's words, and in Outcome,
    // svn's first line its reason.
    TLockResult Lock(const TLockRequest& request);
    // Releases the locks of the request's items; Force releases someone
    // else's. Never throws, like Lock.
    TLockResult Unlock(const TLockRequest& request);
    // The lock of one item as svn's info of the working copy and of the
    // repository tell it, and whether it needs one. Throws like RunSvn.
    TLockState ReadLock(const std::string& path);
    // The locks of `paths` in their order, like ReadLock. Never throws: a
    // failure or cancel is in Outcome, with the locks read until then.
    std::vector<TLockState> ReadLocks(const std::vector<std::string>& paths);

    // The info document of the project folder, or none when it cannot be read.
    std::unique_ptr<TSvnInfo> GetSvnInfo();
    // The project folder's repository URL ("" when unreadable), "/" appended on request.
    std::string GetRepositoryURL(bool withSlash);
    // Kind and working revision of one path; false when no info could be read.
    bool GetPathInfo(const std::string& path, bool fromRepository, bool& isDirectory,
                     std::uint32_t& revision);
    // `path` in the repository: the project's repository URL followed by the
    // escaped path, or `path` itself when the URL cannot be read.
    std::string RepositoryTarget(const std::string& path);
    // A path as the log names it ("/trunk/a.txt") as a URL below the
    // repository root; empty when the root cannot be read.
    std::string RepositoryRootTarget(const std::string& repositoryPath);

    // The batch: table of operations per state and action (adds the weight to
    // TotalWeight and returns whether the item needs its revision), the run of
    // the queued commands, and the release of queued items.
    bool GetOperations(TFileState state, TFileAction action, bool isDirectory,
                       std::vector<std::string>& operations);
    bool RunChanges();
    void FreeChanges();

private:
    std::shared_ptr<TCancelToken> CancelToken = std::make_shared<TCancelToken>();
    bool ScanStatus(TFileStatusList& list);
    // Runs the log command `args` and appends its entries; false like GetLog,
    // with the entries read before the failure kept.
    bool ReadLog(const TSvnArgs& args, TChangeLogList& list);
    // Ends the document of a log run; false (the failure recorded and logged)
    // when it was cut short or svn reported an error.
    bool FinishLog(TElementStream& log);
    // The three steps of Blame; a failure is recorded in Outcome, and the
    // first two answer false when the blame cannot go on.
    bool ReadBlameLines(TBlameResult& result);
    bool ReadBlameText(TBlameResult& result);
    void ReadBlameRevisions(TBlameResult& result);
    // Appends the file a blame is about, as svn names it.
    void AddBlameTarget(const TBlameQuery& query, TSvnArgs& args);
    // What svn is given for the history of `path`: the path when it is here,
    // its repository URL otherwise.
    std::string HistoryTarget(const std::string& path);
    // One status run read into `list`; `needsCleanup` tells whether svn said the
    // copy needs a cleanup (a folder left locked, an unfinished operation).
    bool ScanOnce(TFileStatusList& list, bool& needsCleanup);
    enum class TTidyResult : std::uint8_t { Busy, CleanedUp, Failed };
    // Runs svn's cleanup on a copy svn said needs one, after the log line
    // `message`, unless another svn is working on the copy: a cleanup would break
    // its locks and drop what it has not yet recorded. Then the copy is left
    // alone and the user is told.
    TTidyResult TidyWorkingCopy(const char* message);
    // Before a batch: whether svn says the copy needs a cleanup (a local status
    // lists a locked folder) and, if so, whether it got one. False when the batch
    // must not run.
    bool PrepareWorkingCopy();
    // The status document of the scan, or, when the repository could not be
    // reached, the local status; false (with its message logged) when neither.
    // `remote` is the document svn printed for the scan, read into `reader`.
    bool ReadStatusOrLocal(TStatusStream& remote, TStatusReader& reader, std::size_t& count);
    bool ReadLocalStatus(TStatusReader& reader, std::size_t& count);
    // Drops the leftover files svn wrote for the conflicts of the scan: they are
    // part of a conflict, not items of their own. One info run per batch of
    // conflicted items reads where svn put them.
    void DropConflictLeftovers(TStatusReader& reader);
    // Runs a command; when svn reports a sign-in or certificate failure, asks
    // the user and runs it again (after `restart`). Throws ESignInCancelled or
    // ESignInNeeded when the failure cannot be resolved.
    std::string Execute(const TSvnArgs& args, const TProcessTextEvent& onOutput, bool keepOutput,
                        const std::function<void()>& restart = {});
    // What the next run of a command gives svn for access.
    struct TAccess {
        std::string Server;
        std::optional<TSvnCredentials> Credentials;
        std::vector<std::string> TrustedFailures;
        bool CertificateAsked = false;
    };
    TAccess SessionAccess() const;
    std::string RunOnce(const TSvnArgs& args, const TAccess& access,
                        const TProcessTextEvent& onOutput, bool keepOutput);
    // Echoes and runs one command as given; `input`, when given, is all of its
    // standard input.
    std::string RunWithInput(const TSvnArgs& args, const TProcessTextEvent& onOutput,
                             bool keepOutput, std::optional<std::string_view> input);
    // Decides what the next run gives svn; false when running again is useless.
    bool ResolveAccess(const TSvnAccessProblem& problem, TAccess& access);
    bool ResolveSignIn(const std::string& server, TAccess& access);
    bool ResolveCertificate(const TSvnAccessProblem& problem, TAccess& access);
    // Asks the user for credentials for `server`.
    TSvnCredentials AskSignIn(const std::string& server, bool refused);
    // Lets svn show its certificate prompt and asks the user; the answer goes
    // to svn, which keeps a permanent acceptance in its own store.
    TCertificateChoice AskCertificate(const TSvnAccessProblem& problem);
    TShownTextStream EchoStream;  // svn's output as the console shows it
    // One pass of the batch: the first pending operation of the first queued
    // item, run for every queued item whose next operation is the same.
    void RunPass();
    // Logs that `path` is left out of the batch for `reason` and records it in
    // the outcome's LeftOut.
    void LeaveOut(const std::string& path, const std::string& reason);
    void RunOperationCommand(const TOperationCommand& command,
                             const std::vector<TSVNUpdateItem*>& group);
    // Reads the item's revision after its update; false (after an operation-log
    // line naming the file, with the item's commit dropped) when either revision
    // of the reverse merge is unknown.
    bool PrepareReverseMerge(TSVNUpdateItem& item);
    // Runs one lock, unlock or update command for `paths` and reads its outcome.
    TLockResult RunLockCommand(TSvnArgs args, const std::vector<std::string>& paths);
    // A checkout that did not start or failed without svn's words: `message`
    // logged and recorded as the failure.
    TCheckoutResult Refuse(TCheckoutOutcome outcome, const std::string& message);
    // When the last command ended with an svn error: logs it and records the
    // failure (`message` when svn gave no reason).
    void NoteCommandFailure(const std::string& message);
    // Logs svn's error output of the last command, when it printed any.
    void LogErrorOutput();
};

}  // namespace brimlow
