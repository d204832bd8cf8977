// The main window: project path, the three pages (changes, project view,
// history), the operation log and console, and the cycle of background
// operations. Its behaviour is split by page into mainform*.cpp files.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/comparisonrequest.h"
#include "core/countguard.h"
#include "core/filestatus.h"
#include "core/itemlock.h"
#include "core/stringlist.h"
#include "core/vcexecutethread.h"
#include "core/versioncontrol.h"
#include "svn/svnbranches.h"
#include "svn/svnversioncontrol.h"
#include "ui/uioptions.h"
#include "ui/utf8stream.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMessageBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeView;

namespace brimlow {

class TSettingsIni;
class TNewProjectDialog;
class TPasswordVault;
class TAccessQuestions;
class TShareSplitter;
class TBlameForm;
class TSvnVersionQuery;
class TRepositoryBrowser;
class TMergeDialog;
class TLinePicker;
struct TLineChoices;

// State of each page that only its own file knows; defined there. Each page is a
// QObject and the context of every connection that reaches its handlers or the
// window from its controls, so they all end with the page, before the window's
// widgets are destroyed.
struct TChangesPage;
struct TProjectPage;
struct THistoryPage;
struct TChangesPageDeleter {
    void operator()(TChangesPage* page) const;
};
struct TProjectPageDeleter {
    void operator()(TProjectPage* page) const;
};
struct THistoryPageDeleter {
    void operator()(THistoryPage* page) const;
};

class TBrimlowMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and restores its settings (FormCreate).
    TBrimlowMainForm(TSettingsIni& settings, QWidget* parent = nullptr);
    // Writes the settings (FormDestroy).
    ~TBrimlowMainForm() override;

    // Keeps the dialog and lets its "Ok" check a project out (mainform_update.cpp).
    void SetNewProjectDialog(TNewProjectDialog* dialog);

    // --- frame ---
    QWidget* Panel1;
    QLabel* Label3;
    QComboBox* editProjectPath;
    QPushButton* Button2;
    QTabWidget* Notebook2;
    QWidget* pageChanges;
    QWidget* pageProjectView;
    QWidget* pageHistory;
    QSplitter* Splitter3;
    QTabWidget* Notebook1;
    QWidget* Page1;
    QPlainTextEdit* Memo1;
    QWidget* Page2;
    QPlainTextEdit* Memo2;  // the console: keeps its last ConsoleLines lines
    static constexpr int ConsoleLines = 10000;
    // Console text held while the console is hidden is cut to its last
    // ConsoleLines lines once it grows past this.
    static constexpr std::size_t HeldConsoleTrimBytes = 1 << 20;
    QFrame* pnlInfo;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* Label2;
    QPushButton* btnCancelWork;  // stops the running background operation
    // The status bar: the last operation's result; a failure in an error style.
    QLabel* lblStatus;
    // Over remoteView after a scan that could not reach the repository.
    QLabel* lblIncomingUnknown;
    // The status bar's right end: the copy's line and revision, and how many
    // items are switched to another line.
    QLabel* lblLine;
    void ShowStatus(const QString& text, bool failure);
    static const char* const EmptyPathMessage;        // English; shown through Tr()
    static const char* const CloseWhileBusyQuestion;  // English; shown through Tr()
    QMenu* PopupMenu1;
    QFileDialog* SelectDirectoryDialog1 = nullptr;  // made when first shown
    QTimer* Timer1;
    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuAction;
    QMenu* mnuHelp;
    QAction* mnuNewProject;
    QAction* mnuPrefs;
    QAction* mnuExit;
    QAction* mnuSelectAll;
    QAction* mnuRefresh;
    QAction* mnuUpdateProject;  // "Update Project"
    QAction* mnuBranchTag;      // "Branch or Tag…": a copy of the copy's line in the repository
    QAction* mnuSwitch;         // "Switch…": the working copy to another line
    QAction* mnuMerge;          // "Merge…": another line's changes into the working copy
    QAction* mnuRemToLocal;
    QAction* mnuLocalToRemote;
    QAction* mnuRemRemote;
    QAction* mnuDeleteLocal;
    QAction* mnuCompare;
    QAction* mnuDoIt;
    QAction* mnuAbout;
    // The lock entries, shared by the Action menu and the context menus of both
    // change lists and the project tree (mainform_locks.cpp).
    QAction* mnuLock;       // "Lock...": asks for a comment (Ctrl+L)
    QAction* mnuUnlock;     // releases this copy's locks
    QAction* mnuStealLock;  // takes someone else's lock, after a question
    QAction* mnuBreakLock;  // releases someone else's lock, after a question

    // --- changes page ---
    QWidget* Panel2;
    QPushButton* btnRemToLoc;
    QPushButton* btnDelRem;
    QPushButton* btnLocToRem;
    QPushButton* btnDelLoc;
    QPushButton* btnDoIt;
    QPushButton* btnCompare;
    QPushButton* btnRefresh;
    QCheckBox* chkHideNewDirs;
    QCheckBox* chkHideNewFiles;
    QLineEdit* editMasks;
    TShareSplitter* Splitter1;
    QTreeView* remoteView;
    QTreeView* localView;
    QAction* MenuItem7;          // "View Difference"
    QAction* mnuPopCompareHead;  // base version beside the repository's newest
    QAction* mnuPopHistory;      // "Show history" of the selected row
    QMenu* TreePopupMenu;        // context menu of the project tree
    QAction* mnuTreeHistory;     // "Show history" of the selected node
    QAction* mnuPopBlame;        // "Blame" of the selected row
    QAction* mnuTreeBlame;       // "Blame" of the selected file node

    // the conflict view of the selected conflict
    QAction* mnuPopResolveConflict;
    // tells svn the selected conflicts are settled
    QAction* mnuPopMarkResolved;

    // --- project page ---
    QWidget* Panel4;
    QPushButton* btnViewRefresh;
    QSplitter* Splitter2;
    QTreeView* treeProjectView;
    QWidget* Panel3;
    QLabel* Label5;
    QLineEdit* editControlPath;
    QListWidget* listPropNames;
    QPlainTextEdit* Memo4;
    QPushButton* btnPropChange;
    QPushButton* btnPropChangeRec;
    QPushButton* btnPropAdd;     // "Add property": a new name with the value of Memo4
    QPushButton* btnPropRemove;  // "Remove property": the chosen one

    // --- history page ---
    QLabel* Label4;
    QLineEdit* editFilterLog;
    QPushButton* btnLogRefresh;
    QSplitter* Splitter4;
    QTreeView* listviewLog;
    QPlainTextEdit* Memo3;
    QLabel* lblHistoryPath;       // names the item whose history is shown
    QPushButton* btnHistoryAll;   // back to the whole project's history
    QPushButton* btnHistoryLine;  // "Other line…": the history of another line
    QPushButton* btnLogMerge;     // merges the revisions selected of another line
    QLabel* lblLogStatus;         // how much is loaded and what the search covers
    QPushButton* btnLogMore;      // "Load more"
    QListWidget* listLogPaths;    // the changed paths of the selected revision
    QMenu* LogPathsMenu;          // context menu of listLogPaths
    QAction* mnuLogPathBlame;     // "Blame" of a changed file in its revision

    // --- state ---
    TFileStatusList StatusList;
    QTreeView* CurrentView = nullptr;
    TVersionControlUIOptions Options;
    std::string ComparerPath;
    float LeftViewRatio = 0.5f;
    TStringList NodeProperties;
    TPlainCallback WindowCallback;
    std::unique_ptr<TVCExecuteThread> WorkThread;
    std::unique_ptr<TSVNVersionControl> WorkControl;
    std::unique_ptr<TFileStatusRefs> WorkItems;

    // --- frame operations ---
    std::unique_ptr<TSVNVersionControl> CreateVersionControl();
    void ClearStatusList();
    void AddRecentPath(const QString& path);
    QStringList RecentPaths() const;
    // Gives the buttons of a group one width; layouts keep them in place.
    void LayoutButtons();
    void ApplyTexts();
    void SetToolTips();
    // Margin between a page's button panel and its left and right edges.
    static constexpr int PanelMargin = 10;
    // The designed width of remoteView, its width at the designed window size.
    static constexpr int DesignedLeftViewWidth = 347;
    // Makes remoteView `width` pixels wide at the window's current (normal) width
    // and keeps that share of the window's width from then on.
    void SetLeftViewWidth(int width);
    // remoteView's width at the window's normal (not maximised) width: the
    // "LeftViewWidth" setting, which a restart gives back unchanged.
    int LeftViewWidth() const;

    // --- background operations: one door for all (mainform_work.cpp) ---
    // The part of an operation that runs on the worker thread, given the
    // operation's back end. It may use only what it captured and what the window
    // leaves alone while busy (StatusList, WorkItems).
    using TWorkOperation = std::function<void(TSVNVersionControl& vc)>;
    // What happens once the operation has ended: runs on the main thread, with the
    // window idle again (it may start the next operation), given the outcome.
    using TWorkEnd = std::function<void(const TOperationOutcome& outcome)>;
    // Starts an operation that runs svn: marks the window busy before any event is
    // processed, shows `message` with Cancel, runs `operation` on a worker with
    // `control` (a back end made by CreateVersionControl when none is given), and
    // calls `end` once it has ended. False, with nothing done, while busy.
    bool StartWork(const QString& message, TWorkOperation operation, TWorkEnd end,
                   std::unique_ptr<TSVNVersionControl> control = nullptr);
    // The status bar's and the operation log's word on an ended operation:
    // `doneText` when done, else "`name` failed: " and svn's reason (kept in
    // view after the refresh that follows when `refreshFollows`).
    void ReportOutcome(const QString& name, const TOperationOutcome& outcome,
                       const QString& doneText, bool refreshFollows);
    void RefreshProject();
    void LaunchRefresh();
    // Runs the batch of `items`; with `keepLocks` its commits keep the user's
    // locks, otherwise they release them.
    void LaunchApply(TFileStatusRefs* items, const std::string& comment, bool keepLocks = false);
    // Updates the whole working copy in the background, then refreshes
    // (mainform_update.cpp).
    void LaunchUpdate();
    // Locks (`lock`) or unlocks the request's items in the background, then
    // says how it ended and refreshes; a lock refused because the file is out
    // of date offers the update first, one that someone else's lock stood in
    // the way of names that lock (mainform_locks.cpp). False (nothing started)
    // while an operation runs.
    bool LaunchLock(const TLockRequest& request, bool lock);
    // Reads the locks of the request's items in the background, asks about
    // each one someone else holds (Cancel the default), then steals (`steal`,
    // after asking for the comment) or breaks them. False while busy.
    bool LaunchTakeover(const TLockRequest& request, bool steal);
    // Checks `url` out into `folder` in the background; on success the window
    // shows and refreshes the new working copy. `finished` learns the outcome
    // (and the reason of a failure). False (nothing started) while an
    // operation runs.
    bool LaunchCheckout(const QString& url, const QString& folder,
                        const std::function<void(bool ok, const QString& message)>& finished);
    // Tells svn in the background that the working items `paths` settle
    // their conflicts, then refreshes (mainform_update.cpp).
    void LaunchMarkResolved(const std::vector<std::string>& paths);
    void ShowInfo(const QString& message);
    void ShowProgress(const QString& text, float fraction);
    void HideInfo();
    void DisableControls();
    void EnableControls();
    void FreeWork();
    void PumpCallback(TThreadSafeCallback& callback);
    // Shows the console text held while the console was hidden.
    void ShowHeldConsole();
    // Drops the held console text before its last ConsoleLines lines.
    void KeepLastHeldLines();
    void Timer1Timer();
    // The poll that found the worker finished: the window turns idle, then the
    // operation's end runs.
    void EndWork();
    // Stops the running svn command; the operation then ends through the usual
    // poll (an apply runs no further command, and the refresh after it follows).
    void CancelWork();
    bool IsBusy() const;
    // Reads the blame `query` asks for in the background and shows it in
    // `window` (when that still exists); false (nothing started) while busy.
    bool LaunchBlame(const TBlameQuery& query, TBlameForm* window);

    // --- blame windows (mainform_blame.cpp) ---
    // Opens a blame window beside this one and reads `query` for it.
    TBlameForm* OpenBlame(const TBlameQuery& query);
    // The blame of the selected row of the current list, when it is a file.
    void BlameSelected();

    // --- lines of development (mainform_branches.cpp) ---
    // Each reads where the copy is and the lines beside it in the background,
    // shows its dialog, and runs the work it asks for in the background.
    void BranchOrTag();
    void SwitchLine();
    void MergeLine();
    // Shows the repository browser at `rootUrl` over `parent`, opened towards
    // `startUrl`; the URL chosen there, or none.
    std::optional<QString> BrowseRepository(QWidget* parent, const std::string& rootUrl,
                                            const std::string& startUrl);
    // Lists folder `url` in the background for `browser`; false while busy.
    bool LaunchListFolder(const std::string& url, TRepositoryBrowser* browser);
    // Reads the preview of a merge of `source` in the background for `dialog`.
    bool LaunchMergePreview(const QString& source, const std::vector<std::int32_t>& revisions,
                            TMergeDialog* dialog);
    void LaunchCopy(TLineKind kind, const QString& name, const QString& comment,
                    TCopySource source);
    // Switches to the line `word` names, then refreshes the whole copy.
    void LaunchSwitch(const QString& word);
    // Merges `source` (all, or `revisions`), then refreshes; a refusal offers
    // Update Project.
    void LaunchMerge(const QString& source, const std::vector<std::int32_t>& revisions);
    // Finds the line `word` names in the background and shows its history.
    void ShowLineHistory(const QString& word);
    // Asks which line's history to show ("Other line…" of the history page).
    void ChooseHistoryLine();
    // The Merge dialog with the revisions selected in the history of another
    // line chosen (cherry-picking), their preview started.
    void MergeFromHistory();

    // --- questions of back ends (mainform_questions.cpp) ---
    // Where "Remember" keeps passwords; the desktop keyring unless replaced.
    void SetPasswordVault(std::unique_ptr<TPasswordVault> vault);
    // Answers a back end's sign-in or certificate question in a dialog; false
    // for a question it does not know.
    bool AnswerQuestion(const TDialogDescription& description, TDialogResult& result);
    // Shows the question the worker posted, if any, and releases the worker;
    // true when it answered one.
    bool AskPendingQuestion(TThreadSafeCallback& callback);

    // --- changes page (mainform_changes.cpp) ---
    void FillChangeLists();
    void SetSelectedAction(TFileAction action);
    // Says on the status bar when the chosen action does nothing for one of
    // `records` (nothing to do, or the batch would leave it out), and why.
    void SayWhatDoesNothing(const std::vector<TFileStatus*>& records);
    void UpdateDoItButton();
    bool ApplyView(QTreeView* view);
    void DoIt();
    void SelectAll();
    void CompareSelected();
    void RunComparer(const QString& projectFolder, const QString& itemPath,
                     const TComparisonRequest& request = {});
    // The base version of the selected row beside the repository's newest
    // version, for rows that have one (incoming changes, conflicts).
    void CompareSelectedWithHead();
    // "Show history" of the selected row of the current list.
    void ShowSelectedHistory();
    // The paths of the files (not folders) selected in the current list.
    QStringList SelectedListFiles() const;
    // The conflict view of the selected row, when it is a conflict.
    void ResolveSelectedConflict();
    // Marks the selected conflicts resolved, unless a file of them still holds
    // svn's conflict markers (then the user is told which, and nothing runs).
    void MarkSelectedResolved();

    // --- project page (mainform_project.cpp) ---
    void BuildProjectTree();
    void ChangeIgnoreRecursively(TFileStatus* folder, const QStringList& lines);
    // The path of the file selected in the project tree; empty for a folder or none.
    QString SelectedTreeFile() const;

    // --- locks (mainform_locks.cpp) ---
    // The files the lock entries act on: the selected files of the current list,
    // or the file selected in the project tree when that page is shown.
    QStringList LockTargets() const;
    void LockSelected();
    void UnlockSelected();
    void StealSelectedLock();
    void BreakSelectedLock();
    // The remembered lock comments, newest first.
    QStringList RecentLockComments() const;

    // --- history page (mainform_history.cpp) ---
    void RefreshHistory();
    void ClearHistoryList();
    // Shows the history of `path` (relative to the project; empty for the whole
    // project) on the history page, newest page first.
    void ShowHistoryOf(const QString& path);
    // The same for the line of the repository at `url`; its revisions can be
    // selected together and merged into the working copy.
    void ShowHistoryOfLine(const std::string& url);
    // The revisions selected on the history page, oldest first.
    std::vector<TRevisionNote> SelectedHistoryRevisions() const;
    // Appends the next page of the history shown, when there is one.
    void LoadMoreHistory();

protected:
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void showEvent(QShowEvent* event) override;

private:
    void BuildFrame();
    void BuildMenus();
    void BuildInfoPanel();
    void BuildChangesPage();  // mainform_changes.cpp
    void BuildProjectPage();  // mainform_project.cpp
    void BuildHistoryPage();  // mainform_history.cpp
    void BuildHistoryPaging();
    void BuildLockActions();
    void StartLock(bool steal);
    void StartUnlock(bool breakLock);
    // Asks for the comment of a lock on `paths` and remembers it; false when cancelled.
    bool AskLockComment(const QStringList& paths, std::string& comment);
    // Asks about each of `paths` whose lock in `locks` (in the same order)
    // someone else holds; false when the user declined one.
    bool AgreedToTakeOverLocks(const std::vector<std::string>& paths,
                               const std::vector<TLockState>& locks, bool steal);
    // The end of a lock or unlock: says how it went, offers what may help (an
    // update before the lock) and refreshes.
    void LockEnded(TLockRequest request, const TLockResult& result, const TLockState& holder,
                   bool lock, const TOperationOutcome& outcome);
    void BuildLogPathsMenu();
    void ReadHistoryPage();
    void UpdateHistoryNote();
    void FormCreate();
    void FormDestroy();
    void ReadSettings();
    void WriteSettings();
    void ReadColumnWidths(QTreeView* view, const std::string& key);
    void WriteColumnWidths(QTreeView* view, const std::string& key);
    int NormalWidth() const;
    void Button2Click();
    void Splitter1Moved();
    void ShowAbout();
    void UpdateAboutBox();
    void SetActionControlsEnabled(bool enabled);
    void OnWindowLog(std::string_view text);
    void OnWindowProgress(float fraction);

    TSettingsIni& Settings;
    QPointer<TNewProjectDialog> NewProjectDialog;  // empty once the dialog is destroyed
    std::unique_ptr<TChangesPage, TChangesPageDeleter> Changes;
    std::unique_ptr<TProjectPage, TProjectPageDeleter> Project;
    std::unique_ptr<THistoryPage, THistoryPageDeleter> History;
    // Set while a question before an operation is open (a property change): no
    // user action may then start an operation or change the lists.
    int MainThreadWork = 0;
    friend class TMainThreadWork;
    std::unique_ptr<TPasswordVault> Vault;
    // The svn client's version for the About box, asked when the box first
    // opens; the box shows it once known.
    std::unique_ptr<TSvnVersionQuery> SvnVersion;
    QPointer<QMessageBox> AboutBox;
    std::unique_ptr<TAccessQuestions> Questions;
    bool Asking = false;                // a question dialog is open; timer ticks do not ask again
    TWorkEnd WorkEnd;                   // the end of the running operation
    QPointer<QWidget> FocusBeforeWork;  // gets the focus back once idle

    // --- status bar (mainform_status.cpp) ---
    // What a scan learnt beside the records, read on the worker.
    struct TScanFacts {
        bool Unreachable = false;  // only the local status could be read
        std::string Url;           // the project's repository URL; empty when unknown
        std::string Line;          // the line the copy is on: "trunk", "branches/NAME", ...
        int Revision = 0;
    };
    void BuildStatusBar();
    void ConnectLineMenu();  // mainform_branches.cpp
    // Lets `picker` of `dialog` open the repository browser, at its root or at
    // the copy's own line.
    void ConnectBrowse(TLinePicker* picker, QWidget* dialog, const TCopyPlace& place,
                       bool fromRoot);
    // Shows the Merge dialog, `preset` applied to it, and runs the merge it asks for.
    void RunMergeDialog(const TLineChoices& choices, const std::vector<std::string>& changes,
                        const std::function<void(TMergeDialog&)>& preset);
    // The lines beside the copy, read in the background, handed to `then`
    // with the paths of the local changes when `withChanges`.
    using TLinesReady =
        std::function<void(const TLineChoices& choices, const std::vector<std::string>& changes)>;
    void ReadLinesThen(bool withChanges, TLinesReady then);
    // Says how line work ended: the status bar and, for a failure, the
    // operation log and a message with svn's reason. True when the user chose
    // Update Project in that message (offered with `offerUpdate`).
    bool ReportLineWork(const QString& name, const TOperationOutcome& outcome,
                        const TLineWorkResult& result, const QString& doneText, bool offerUpdate);
    void ShowLine(const TScanFacts& facts);
    // Reads the facts of the scanned working copy (on the worker).
    static void ReadScanFacts(TSVNVersionControl& vc, TScanFacts& facts);
    void ReportScan(const TOperationOutcome& outcome, const TScanFacts& facts);
    QString ScanSummary(const TScanFacts& facts);
    QString KeptFailure;  // shown again with the result of the refresh that follows
    // The user chose to close while busy: the operation was cancelled, and the
    // window closes when it has ended (EndWork).
    bool CloseWhenIdle = false;
    // The streams of text that reach the memos, each decoded with its own state.
    TUtf8Stream WorkLogStream;
    TUtf8Stream WorkConsoleStream;
    TUtf8Stream WindowLogStream;
    // The console text of the operation that runs, taken tick after tick, and
    // what of it (and of operations before it) waits for the console to be
    // shown: a scan echoes svn's whole status document, and laying out lines
    // nobody sees is most of the window's work during and after a scan.
    // Past HeldConsoleTrimBytes only the last ConsoleLines lines are kept;
    // when older ones were dropped, HeldConsoleFills says the console starts
    // afresh.
    std::string ConsoleTaken;
    std::string HeldConsole;
    bool HeldConsoleFills = false;
};

// Marks the window busy while a question before an operation is open.
class TMainThreadWork : public TCountGuard {
public:
    explicit TMainThreadWork(TBrimlowMainForm& form) : TCountGuard(form.MainThreadWork) {}
};

}  // namespace brimlow
