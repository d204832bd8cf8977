// The main window: project path, the three pages (changes, project view,
// history), the operation log and console, and the cycle of background
// operations. Its behaviour is split by page into mainform*.cpp files.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <string>

#include "core/filestatus.h"
#include "core/stringlist.h"
#include "core/vcexecutethread.h"
#include "core/versioncontrol.h"
#include "svn/svnversioncontrol.h"
#include "ui/uioptions.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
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

// State of each page that only its own file knows; defined there.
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

    void SetNewProjectDialog(TNewProjectDialog* dialog) { NewProjectDialog = dialog; }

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
    QFrame* pnlInfo;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QLabel* Label2;
    QPushButton* btnCancelWork;  // stops the running background operation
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
    QAction* mnuRemToLocal;
    QAction* mnuLocalToRemote;
    QAction* mnuRemRemote;
    QAction* mnuDeleteLocal;
    QAction* mnuCompare;
    QAction* mnuDoIt;
    QAction* mnuAbout;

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
    QSplitter* Splitter1;
    QTreeView* remoteView;
    QTreeView* localView;
    QAction* MenuItem7;  // "View Difference"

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

    // --- history page ---
    QLabel* Label4;
    QLineEdit* editFilterLog;
    QPushButton* btnLogRefresh;
    QSplitter* Splitter4;
    QTreeView* listviewLog;
    QPlainTextEdit* Memo3;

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
    bool WorkIsRefresh = false;
    std::unique_ptr<TFileStatusRefs> WorkItems;

    // --- frame operations ---
    std::unique_ptr<TSVNVersionControl> CreateVersionControl();
    void ClearStatusList();
    void AddRecentPath(const QString& path);
    QStringList RecentPaths() const;
    void LayoutButtons();
    void ApplyTexts();

    // --- background operations ---
    void RefreshProject();
    void LaunchRefresh();
    void LaunchApply(TFileStatusRefs* items, const std::string& comment);
    void ShowInfo(const QString& message);
    void ShowProgress(const QString& text, float fraction);
    void HideInfo();
    void DisableControls();
    void EnableControls();
    void FreeWork();
    void PumpCallback(TThreadSafeCallback& callback);
    void Timer1Timer();
    // Stops the running svn command; the operation then ends through the usual
    // poll (an apply runs no further command, and the refresh after it follows).
    void CancelWork();
    bool IsBusy() const;

    // --- changes page (mainform_changes.cpp) ---
    void FillChangeLists();
    void SetSelectedAction(TFileAction action);
    void UpdateDoItButton();
    bool ApplyView(QTreeView* view);
    void DoIt();
    void SelectAll();
    void CompareSelected();
    void RunComparer(const QString& projectFolder, const QString& itemPath);

    // --- project page (mainform_project.cpp) ---
    void BuildProjectTree();
    void ChangeIgnoreRecursively(TFileStatus* folder, const QStringList& lines);

    // --- history page (mainform_history.cpp) ---
    void RefreshHistory();
    void ClearHistoryList();

protected:
    void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildFrame();
    void BuildMenus();
    void BuildInfoPanel();
    void BuildChangesPage();  // mainform_changes.cpp
    void BuildProjectPage();  // mainform_project.cpp
    void BuildHistoryPage();  // mainform_history.cpp
    void FormCreate();
    void FormDestroy();
    void ReadSettings();
    void WriteSettings();
    void ReadColumnWidths(QTreeView* view, const std::string& key);
    void WriteColumnWidths(QTreeView* view, const std::string& key);
    int RemoteViewWidth() const;
    void SetRemoteViewWidth(int width);
    void Button2Click();
    void Splitter1Moved();
    void ShowAbout();
    void SetActionControlsEnabled(bool enabled);
    void OnWindowLog(const std::string& text);
    void OnWindowProgress(float fraction);

    TSettingsIni& Settings;
    TNewProjectDialog* NewProjectDialog = nullptr;
    std::unique_ptr<TChangesPage, TChangesPageDeleter> Changes;
    std::unique_ptr<TProjectPage, TProjectPageDeleter> Project;
    std::unique_ptr<THistoryPage, THistoryPageDeleter> History;
    // Set while a main-thread operation lets the window process events: no user
    // action may then start a refresh or change the lists.
    int MainThreadWork = 0;
    friend class TMainThreadWork;
};

// Marks a main-thread operation (property change, history read) for its lifetime.
class TMainThreadWork {
public:
    explicit TMainThreadWork(TBrimlowMainForm& form) : Form(form) { ++Form.MainThreadWork; }
    ~TMainThreadWork() { --Form.MainThreadWork; }
    TMainThreadWork(const TMainThreadWork&) = delete;
    TMainThreadWork& operator=(const TMainThreadWork&) = delete;

private:
    TBrimlowMainForm& Form;
};

}  // namespace brimlow
