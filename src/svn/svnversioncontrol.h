// The Subversion back end: every operation runs the svn command-line client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/versioncontrol.h"
#include "svn/processrunner.h"
#include "svn/svnargs.h"
#include "svn/svnoperations.h"

namespace brimlow {

class TSvnInfo;
class TStatusReader;
class TStatusStream;

// Whether svn's error output reports an error (not only warnings).
bool IsSvnError(std::string_view errorOutput);
// Whether one line of output is svn's own error or warning (it names the reason
// of a failure, such as a folder that is not a working copy).
bool IsSvnDiagnosticLine(std::string_view line);

// The operation-log line of an operation the user cancelled.
inline constexpr const char* CancelledMessage = "Svn: operation cancelled by the user";

// One queued item of a batch of changes: the operations still to run for it,
// next one first.
class TSVNUpdateItem {
public:
    std::string FileName;             // relative to the project folder
    std::int32_t RevisionBefore = 0;  // working revision when queued (reverse merges only)
    std::int32_t RevisionAfter = 0;   // working revision right before the reverse merge
    bool IsDirectory = false;
    std::vector<std::string> Operations;
};

using TSVNUpdateList = std::vector<std::unique_ptr<TSVNUpdateItem>>;

// Where the two prompt answers come from; the embedding program may replace it.
struct TSvnPromptSettings {
    std::string CredentialReply = "60718";
    bool AcceptUnverifiedCertificates = false;
};
// The defaults new back ends take; settings-aware programs set them at start-up.
void SetDefaultPromptSettings(const TSvnPromptSettings& settings);
TSvnPromptSettings DefaultPromptSettings();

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
    std::string PromptBuffer;
    std::string ErrorOutput;  // all error output of the last command, for messages
    std::string SvnExe = "svn";
    std::string CredentialReply;
    bool AcceptUnverifiedCertificates = false;
    // Set by a scan that showed the local status only, the repository unreachable.
    bool RepositoryUnreachable = false;
    // The commands of the last batch that ended with an svn error.
    int FailedCommands = 0;

    void SetProjectPath(const std::string& path) { ProjectPath = path; }
    // Stops the running svn command and makes every later one fail at once, so
    // the operation ends. Safe from any thread and from a signal handler.
    void Cancel() noexcept { CancelToken->Cancel(); }
    // Makes this back end stop with `token`, which others may share (the command
    // line tool cancels every back end from its interrupt handler).
    void ShareCancelToken(std::shared_ptr<TCancelToken> token) { CancelToken = std::move(token); }
    // Sends one operation-log line (text + CR LF) to the callback.
    void LogLine(const std::string& text);
    // Runs one svn command in ProjectPath and returns its standard output; with
    // showOutput the output is echoed to the console piece by piece. Throws
    // EProcessError when svn cannot be started.
    void RunSvn(const TSvnArgs& args, bool showOutput, std::string& output);
    // Like RunSvn, but hands the standard output to `reader` piece by piece as
    // it arrives instead of keeping it.
    using TOutputReader = std::function<void(std::string_view piece)>;
    void ReadSvn(const TSvnArgs& args, const TOutputReader& reader, bool showOutput);

    // Output handler: echoes to the console and counts lines for progress.
    void OutputReceived(std::string_view text, bool& abort, bool& answered, std::string& reply);
    // Prompt handler: answers svn's credential and certificate prompts.
    void AnswerPrompt(std::string_view text, bool& abort, bool& answered, std::string& reply);

    bool GetStatus(TFileStatusList& list) override;
    bool GetLog(TChangeLogList& list) override;
    void BeginChanges() override;
    void AddChange(const TFileStatus& fileStatus) override;
    bool ApplyChanges(const std::string& comment) override;
    void GetKnownProperties(TStringList* list) override;
    bool GetProperties(const std::string& path, TStringList& list) override;
    void SetProperties(const std::string& path, const TStringList& list) override;
    void GetFileContent(const std::string& path, const std::string& revision,
                        std::string& content) override;

    // The info document of the project folder, or none when it cannot be read.
    std::unique_ptr<TSvnInfo> GetSvnInfo();
    // The project folder's repository URL ("" when unreadable), "/" appended on request.
    std::string GetRepositoryURL(bool withSlash);
    // Kind and working revision of one path; false when no info could be read.
    bool GetPathInfo(const std::string& path, bool fromRepository, bool& isDirectory,
                     std::uint32_t& revision);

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
    // The status document of the scan, or, when the repository could not be
    // reached, the local status; false (with its message logged) when neither.
    // `remote` is the document svn printed for the scan, read into `reader`.
    bool ReadStatusOrLocal(TStatusStream& remote, TStatusReader& reader, std::size_t& count);
    bool ReadLocalStatus(TStatusReader& reader, std::size_t& count);
    std::string Execute(const TSvnArgs& args, const TProcessTextEvent& onOutput, bool keepOutput);
    std::string EchoText;  // the piece of output being echoed to the console
    // One pass of the batch: the first pending operation of the first queued
    // item, run for every queued item whose next operation is the same.
    void RunPass();
    void RunOperationCommand(const TOperationCommand& command,
                             const std::vector<TSVNUpdateItem*>& group);
    // Reads the item's revision after its update; false (after an operation-log
    // line naming the file, with the item's commit dropped) when either revision
    // of the reverse merge is unknown.
    bool PrepareReverseMerge(TSVNUpdateItem& item);
    // `path` in the repository: the project's repository URL followed by the
    // escaped path, or `path` itself when the URL cannot be read.
    std::string RepositoryTarget(const std::string& path);
    // Logs svn's error output of the last command, when it printed any.
    void LogErrorOutput();
};

}  // namespace brimlow
