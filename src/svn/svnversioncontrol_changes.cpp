// The batch of changes: queued items run in passes, one svn command per pass for
// every item whose next operation is the same.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "base/markedtext.h"
#include "base/texttranslator.h"
#include "core/itemlock.h"
#include "core/showntext.h"
#include "svn/localdeletion.h"
#include "svn/svnversioncontrol.h"
#include "svn/targetsfile.h"

namespace brimlow {

namespace {

// Added to a commit that leaves the user's locks in place.
constexpr std::string_view KeepLocksWords = "--no-unlock";

// What the operation log says of one local deletion; nothing when there was
// nothing to delete.
// The line names the file by %1 and says the detail, in the user's language, by %2.
std::optional<std::string> DeletionSaid(const std::string& path, const TLocalDeletion& deletion) {
    const char* pattern = nullptr;
    switch (deletion.Result) {
        case TDeletionResult::drTrashed:
            pattern = TrNoop("Svn: \"%1\" moved to the trash: %2");
            break;
        case TDeletionResult::drDeletedForGood:
            pattern = TrNoop("Svn: \"%1\" deleted for good: %2");
            break;
        case TDeletionResult::drRefused:
            pattern = TrNoop("Svn: \"%1\" is not deleted: %2.");
            break;
        case TDeletionResult::drNotTrashed:
            pattern = TrNoop("Svn: \"%1\" is not deleted and stays where it is: %2.");
            break;
        case TDeletionResult::drNotThere:
            return std::nullopt;
    }
    const std::string detail = deletion.Result == TDeletionResult::drTrashed
                                   ? deletion.Where
                                   : TranslateText(deletion.Reason);
    return FillText(TranslateText(pattern), {ShownName(path), ShownName(detail)});
}

// Deletes the local files of `group` (with `leftBehind`, the copies undone
// moves left), to the trash where one can take them; the operation log says
// where each went. A missing file is no failure; a file left alone (a folder, a
// name leading elsewhere) is named in the operation log.
void DeleteLocalFiles(TSVNVersionControl& vc, const std::vector<TSVNUpdateItem*>& group,
                      bool leftBehind) {
    for (const TSVNUpdateItem* item : group) {
        const std::string& path = leftBehind ? item->LeftBehind : item->FileName;
        if (auto said = DeletionSaid(path, DeleteLocalFile(vc.ProjectPath, path))) {
            vc.LogLine(*said);
        }
    }
}

// Why svn would refuse to commit `item`: a lock someone else holds in the
// repository. Empty when nothing is known against it.
std::string CommitRefusal(const TFileStatus& item) {
    if (!item.Facts.LockedElsewhere()) {
        return {};
    }
    return LockDescription(ItemLockOf(item));
}

// `paths` once each, in their first order.
std::vector<std::string> WithoutRepeats(std::vector<std::string> paths) {
    // `seen` views the kept strings; the reserve keeps them where they are.
    std::vector<std::string> kept;
    kept.reserve(paths.size());
    std::unordered_set<std::string_view> seen;
    seen.reserve(paths.size());
    for (std::string& path : paths) {
        if (!seen.contains(path)) {
            seen.insert(kept.emplace_back(std::move(path)));
        }
    }
    return kept;
}

// svn refuses a name with a control character (a line break, a tab), and a
// command naming it fails for every other name of the command too. Such an
// item can only be unversioned.
bool SvnRefusesName(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// Turns each ResolveKeep next in line into the resolve the item's file calls
// for now: svn's conflict markers still in it are never committed.
void DecideKeepResolves(const std::string& projectPath, TSVNUpdateList& list) {
    for (const auto& item : list) {
        std::string& next = item->Operations.front();
        if (next == SvnOp::ResolveKeep) {
            next = KeepMineResolve(
                (std::filesystem::path(projectPath.empty() ? "." : projectPath) / item->FileName)
                    .string());
        }
    }
}

// The line of svn's error output that names `path` (quoted, whole or as the
// end of an absolute path); empty when none does.
std::string LineNaming(const std::vector<std::string>& lines, const std::string& path) {
    for (const std::string& line : lines) {
        if (line.find("'" + path + "'") != std::string::npos ||
            line.find("/" + path + "'") != std::string::npos) {
            return line;
        }
    }
    return {};
}

// Records the items of a command svn refused: those its error lines name, each
// with its line; when no line names one, every item of the command with svn's
// reason.
void FailGroup(TOperationOutcome& outcome, const std::string& errorOutput,
               const std::vector<TSVNUpdateItem*>& group) {
    const std::vector<std::string> lines = SvnErrorLines(errorOutput);
    const std::string reason = SvnFailureReason(errorOutput);
    std::vector<std::pair<std::string, std::string>> named;
    for (const TSVNUpdateItem* item : group) {
        if (std::string line = LineNaming(lines, item->FileName); !line.empty()) {
            named.emplace_back(item->FileName, line);
        }
    }
    if (named.empty()) {
        for (const TSVNUpdateItem* item : group) {
            named.emplace_back(item->FileName, reason);
        }
    }
    for (const auto& [path, line] : named) {
        outcome.FailItem(path, line);
    }
    outcome.Fail(reason, lines);
}

// The path operands of `command` for `group`, each once. A reverse merge names
// its item twice, as source and target: without a target svn merges into ".",
// records only merge info there and leaves the item as it was.
std::vector<std::string> CommandPaths(const TOperationCommand& command,
                                      const std::vector<TSVNUpdateItem*>& group) {
    std::vector<std::string> paths;
    for (const TSVNUpdateItem* item : group) {
        paths.push_back(item->FileName);
        if (command.WithAlong) {
            paths.insert(paths.end(), item->Along.begin(), item->Along.end());
        }
    }
    paths = WithoutRepeats(std::move(paths));
    if (command.Name == SvnOp::MergeReverse && !paths.empty()) {
        paths.push_back(paths.front());
    }
    return paths;
}

}  // namespace

std::string LeftOutReason(const std::string& projectPath, const TFileStatus& item,
                          const TOperationPlan& plan) {
    if (SvnRefusesName(item.Path) && item.Action != TFileAction::faDeleteLocal) {
        return TrNoop("svn takes no name with a control character");
    }
    if (std::optional<std::string> link = LinkOnTheWay(projectPath, item.Path)) {
        return FillText(
            TrNoop("\"%1\" is a symbolic link, which could lead outside the working copy"),
            {ShownName(*link)});
    }
    if (PlanCommits(plan)) {
        return CommitRefusal(item);
    }
    return {};
}

std::string WhyNothingIsDone(const std::string& projectPath, const TFileStatus& item) {
    TOperationPlan plan = PlanOperations(item);
    if (std::string reason = LeftOutReason(projectPath, item, plan); !reason.empty()) {
        return reason;
    }
    if (plan.Operations.empty()) {
        return FillText(TrNoop("\"%1\" does nothing for an item in the state \"%2\""),
                        {FileActionText(item.Action), FileStateText(item.State)});
    }
    return {};
}

bool BatchCommits(const TFileStatusRefs& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const TFileStatus* item) { return PlanCommits(PlanOperations(*item)); });
}

void TSVNVersionControl::BeginChanges() {
    ChangeList = std::make_unique<TSVNUpdateList>();
    TotalWeight = 0;
}

void TSVNVersionControl::LeaveOut(const std::string& path, const std::string& reason) {
    LogLine(FillText(TranslateText(TrNoop("Svn: \"%1\" is left out: %2.")),
                     {ShownName(path), TranslateText(reason)}));
    Outcome.LeaveOut(path, reason);
}

bool TSVNVersionControl::GetOperations(TFileState state, TFileAction action, bool isDirectory,
                                       std::vector<std::string>& operations) {
    TOperationPlan plan = PlanOperations(state, action, isDirectory);
    operations = std::move(plan.Operations);
    TotalWeight += plan.Weight;
    return plan.NeedsRevision;
}

void TSVNVersionControl::AddChange(const TFileStatus& fileStatus) {
    if (!ChangeList || fileStatus.Action == TFileAction::faNone) {
        return;
    }
    TOperationPlan plan = PlanOperations(fileStatus);
    if (std::string reason = LeftOutReason(ProjectPath, fileStatus, plan); !reason.empty()) {
        LeaveOut(fileStatus.Path, reason);
        return;
    }
    auto item = std::make_unique<TSVNUpdateItem>();
    item->FileName = fileStatus.Path;
    item->IsDirectory = fileStatus.IsDirectory;
    item->Operations = std::move(plan.Operations);
    item->Along = std::move(plan.Along);
    item->LeftBehind = std::move(plan.LeftBehind);
    TotalWeight += plan.Weight;
    if (plan.NeedsRevision) {
        bool isDirectory = false;
        std::uint32_t revision = 0;
        GetPathInfo(item->FileName, false, isDirectory, revision);
        item->RevisionBefore = static_cast<std::int32_t>(revision);
    }
    if (!item->Operations.empty()) {
        ChangeList->push_back(std::move(item));
    }
}

bool TSVNVersionControl::ApplyChanges(const std::string& comment) {
    CommitComment = comment;
    std::replace(CommitComment.begin(), CommitComment.end(), '"', '\'');
    if (CommitComment.empty()) {
        CommitComment = " ";
    }
    bool result = false;
    try {
        result = RunChanges();
    } catch (const EProcessCancelled&) {
        // The remaining commands are not run; the next scan shows where it stopped.
        CountLines = false;
        NoteCancelled();
    } catch (const std::exception& error) {
        // A command that cannot be started (svn missing, a list too long for the
        // system) ends the batch; the remaining commands are not run.
        CountLines = false;
        const std::string said = FillText(TrNoop("Svn: the batch stopped: %1"), {error.what()});
        LogLine(said);
        Outcome.Fail(said);
    }
    FreeChanges();
    ChangeList.reset();
    return result;
}

bool TSVNVersionControl::RunChanges() {
    if (!PrepareWorkingCopy()) {
        return false;
    }
    CountLines = true;
    LineCount = 0;
    LogLine(TrNoop("Starting svn operations."));
    while (ChangeList && !ChangeList->empty()) {
        RunPass();
    }
    LogLine(TrNoop("Svn operations complete."));
    CountLines = false;
    return true;
}

void TSVNVersionControl::RunPass() {
    DecideKeepResolves(ProjectPath, *ChangeList);
    const std::string op = ChangeList->front()->Operations.front();
    const TOperationCommand& command = OperationCommand(op);
    std::vector<TSVNUpdateItem*> group;
    for (const auto& item : *ChangeList) {
        if (item->Operations.front() == op) {
            group.push_back(item.get());
            if (command.OneFile) {
                break;
            }
        }
    }
    if (command.Words.empty()) {
        DeleteLocalFiles(*this, group, op == SvnOp::RmLeftBehind);
    } else if (op != SvnOp::MergeReverse || PrepareReverseMerge(*group.front())) {
        RunOperationCommand(command, group);
    }
    for (TSVNUpdateItem* item : group) {
        item->Operations.erase(item->Operations.begin());
    }
    std::erase_if(*ChangeList, [](const auto& item) { return item->Operations.empty(); });
}

bool TSVNVersionControl::PrepareReverseMerge(TSVNUpdateItem& item) {
    if (item.RevisionBefore > 0) {
        bool isDirectory = false;
        std::uint32_t revision = 0;
        GetPathInfo(item.FileName, false, isDirectory, revision);
        item.RevisionAfter = static_cast<std::int32_t>(revision);
    }
    if (item.RevisionBefore > 0 && item.RevisionAfter > 0) {
        return true;
    }
    // Merging back to revision 0 would reverse the file's whole history, and the
    // commit would write that to the repository.
    const std::string said = FillText(
        TrNoop("Svn: the revision of \"%1\" is unknown; its merge and commit are skipped."),
        {ShownName(item.FileName)});
    LogLine(said);
    Outcome.FailItem(item.FileName, said);
    if (item.Operations.size() > 1 && item.Operations[1] == SvnOp::Commit) {
        item.Operations.erase(item.Operations.begin() + 1);
    }
    return false;
}

void TSVNVersionControl::RunOperationCommand(const TOperationCommand& command,
                                             const std::vector<TSVNUpdateItem*>& group) {
    std::string words(command.Words);
    if (command.Name == SvnOp::MergeReverse) {
        const TSVNUpdateItem& item = *group.front();
        words += std::to_string(item.RevisionAfter) + ":" + std::to_string(item.RevisionBefore);
    }
    TSvnArgs args(words);
    std::string echo = words;
    if (command.TakesComment) {
        args.OptionValue(CommitComment);
        echo += " \"" + ShownText(CommitComment) + "\"";
    }
    if (command.Name == SvnOp::Commit && KeepLocks) {
        args.Words(KeepLocksWords);
        echo.append(" ").append(KeepLocksWords);
    }
    echo += ' ';
    const std::vector<std::string> paths = CommandPaths(command, group);
    for (const std::string& path : paths) {
        echo += "\"" + ShownName(path) + "\" ";
    }
    TTargetsFile targets;
    targets.AddPaths(args, paths);
    if (Callback) {
        Callback->Log("*** svn " + echo + "***\n\r\n\r", true);
    }
    LogLine(FillText(TrNoop("Svn performing: %1"), {command.Name}));
    std::string output;
    RunSvn(args, true, output);
    // A command that failed says why; the batch itself goes on.
    LogErrorOutput();
    if (IsSvnError(ErrorOutput)) {
        FailGroup(Outcome, ErrorOutput, group);
    }
}

void TSVNVersionControl::FreeChanges() {
    if (ChangeList) {
        ChangeList->clear();
    }
}

}  // namespace brimlow
