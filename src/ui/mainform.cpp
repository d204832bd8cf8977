// The main window's frame: components, menus, settings, recent paths, layout.
#include "ui/mainform.h"

#include "ui/accessquestions.h"
#include "ui/boundedlog.h"
#include "ui/passwordvault.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/applicationshell.h"
#include "app/settingsini.h"
#include "app/settingslocation.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "ui/dialogs/newprojectdialog.h"
#include "ui/dialogs/prefform.h"
#include "ui/formposition.h"
#include "ui/sharesplitter.h"
#include "ui/svnversionquery.h"
#include "ui/uitext.h"
#include "ui/windowsettings.h"

namespace brimlow {

namespace {

constexpr int MaxRecentPaths = 10;
constexpr const char* FormSection = "BrimlowMainForm";

// `caption` with `key`, its first occurrence in any letter case, as access key.
QString WithMnemonic(QString caption, QChar key) {
    qsizetype at = caption.indexOf(key, 0, Qt::CaseInsensitive);
    // A caption without the key is returned unchanged, with no access key. "Remote" with 'e'
    // becomes "R&emote", as the first match is at index 1.
    if (at >= 0) {
        caption.insert(at, '&');
    }
    return caption;
}

// Fills `parent` with a read-only memo and returns it. `parent` owns the memo and must not have a
// layout yet, since this installs one.
QPlainTextEdit* LogField(QWidget* parent, const char* name) {
    auto* memo = Named(new QPlainTextEdit(parent), name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);  // Tab moves on from a log, which takes no input
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    return memo;
}

}  // namespace

// The Build methods come before FormCreate, which writes captions, widths and saved settings into
// the widgets they make. BuildFrame comes first because it creates the page widgets.
TBrimlowMainForm::TBrimlowMainForm(TSettingsIni& settings, QWidget* parent)
    : QMainWindow(parent), Settings(settings) {
    Named(this, FormSection);
    setWindowTitle("Brimlow");
    resize(1044, 617);
    BuildFrame();
    BuildMenus();
    BuildChangesPage();
    BuildProjectPage();
    BuildHistoryPage();
    BuildLockActions();
    BuildInfoPanel();
    BuildStatusBar();
    FormCreate();
}

// The child widgets still exist here, as QWidget deletes them only after this body; FormDestroy
// needs them because it reads paths, check boxes and column widths from them.
TBrimlowMainForm::~TBrimlowMainForm() {
    FormDestroy();
}

void TBrimlowMainForm::BuildFrame() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Splitter3 = Named(new QSplitter(Qt::Vertical, central), "Splitter3");
    // Neither pane can be dragged down to nothing, so the pages and the logs both stay reachable.
    Splitter3->setChildrenCollapsible(false);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(4, 4, 4, 4);
    centralLayout->addWidget(Splitter3);

    Panel1 = Named(new QWidget(Splitter3), "Panel1");
    Label3 = Named(new QLabel(Panel1), "Label3");
    editProjectPath = Named(new QComboBox(Panel1), "editProjectPath");
    editProjectPath->setEditable(true);
    // Enter must not add whatever was typed to the list; paths enter it through AddRecentPath and
    // ReadSettings, which skip empty and duplicate ones.
    editProjectPath->setInsertPolicy(QComboBox::NoInsert);
    editProjectPath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Button2 = Named(new QPushButton("...", Panel1), "Button2");
    Button2->setFixedWidth(30);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Label3);
    pathRow->addWidget(editProjectPath, 1);
    pathRow->addWidget(Button2);
    Notebook2 = Named(new QTabWidget(Panel1), "Notebook2");
    pageChanges = Named(new QWidget, "pageChanges");
    pageProjectView = Named(new QWidget, "pageProjectView");
    pageHistory = Named(new QWidget, "pageHistory");
    // The tabs start without titles. ApplyTexts sets them by index 0 to 2, so a change of this
    // order must be made there too.
    Notebook2->addTab(pageChanges, QString());
    Notebook2->addTab(pageProjectView, QString());
    Notebook2->addTab(pageHistory, QString());
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(pathRow);
    panelLayout->addWidget(Notebook2, 1);

    Notebook1 = Named(new QTabWidget(Splitter3), "Notebook1");
    Page1 = Named(new QWidget, "Page1");
    Page2 = Named(new QWidget, "Page2");
    Memo1 = LogField(Page1, "Memo1");
    Memo2 = LogField(Page2, "Memo2");
    // A scan echoes svn's whole status document, about 215 bytes per item: the
    // console keeps its end, so the window stays quick and small.
    Memo2->setMaximumBlockCount(ConsoleLines);
    KeepLastLines(*Memo1, OperationLogLines);
    Notebook1->addTab(Page1, TrNoop("Operation Log"));
    Notebook1->addTab(Page2, TrNoop("Console"));
    // Console text that arrives while the page is hidden is held back, so it has to be brought
    // into the memo when the user turns to the page.
    connect(Notebook1, &QTabWidget::currentChanged, this, [this] {
        if (Notebook1->currentWidget() == Page2) {
            ShowHeldConsole();
        }
    });
    // Only the upper pane has a stretch factor, so it takes the extra height when the window grows
    // and the logs keep theirs.
    Splitter3->setStretchFactor(0, 1);
    // Based on the height of 617 set in the constructor: 494 pixels for the pages and 123 for the
    // logs.
    Splitter3->setSizes({617 - 123, 123});

    // Only prepared here, not started; once running it ticks ten times a second.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TBrimlowMainForm::Timer1Timer);
    connect(Button2, &QPushButton::clicked, this, &TBrimlowMainForm::Button2Click);
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is, the path
    // field included.
    for (int step : {1, -1}) {
        // Qt reports Shift+Tab as Key_Backtab, so the backward shortcut has to name that key.
        QKeySequence keys = step > 0 ? QKeySequence(Qt::CTRL | Qt::Key_Tab)
                                     : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step] {
            int count = Notebook2->count();
            // Adding count keeps the left side of % from going negative: from page 0 with step -1,
            // (0 - 1 + 3) % 3 gives 2, the last page.
            Notebook2->setCurrentIndex((Notebook2->currentIndex() + step + count) % count);
        });
    }
    // Choosing a project, from the recent list or by Enter in the field, refreshes it.
    connect(editProjectPath, &QComboBox::activated, this, &TBrimlowMainForm::RefreshProject);
    // With NoInsert the combo box sends no activated signal for a typed path that is not in its
    // list, so Enter needs a connection of its own.
    connect(editProjectPath->lineEdit(), &QLineEdit::returnPressed, this,
            &TBrimlowMainForm::RefreshProject);
}

void TBrimlowMainForm::BuildMenus() {
    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* item = Named(menu->addAction(caption), name);
        return item;
    };
    mnuFile = Named(menuBar()->addMenu(TrNoop("&File")), "mnuFile");
    // Usable whenever the window is idle: at first start it is the way to a
    // first working copy.
    mnuNewProject = action(mnuFile, "mnuNewProject", TrNoop("&NewProject"));
    Named(mnuFile->addSeparator(), "MenuItem26");
    mnuPrefs = action(mnuFile, "mnuPrefs", TrNoop("&Preferences"));
    Named(mnuFile->addSeparator(), "MenuItem24");
    mnuExit = action(mnuFile, "mnuExit", TrNoop("E&xit"));
    mnuEdit = Named(menuBar()->addMenu(TrNoop("&Edit")), "mnuEdit");
    mnuSelectAll = action(mnuEdit, "mnuSelectAll", TrNoop("Select &All"));
    // Captions passed as an empty QString here are filled in by ApplyTexts, which also adds their
    // access keys.
    mnuAction = Named(menuBar()->addMenu(QString()), "mnuAction");
    mnuRefresh = action(mnuAction, "mnuRefresh", QString());
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    mnuUpdateProject = action(mnuAction, "mnuUpdateProject", TrNoop("&Update Project"));
    Named(mnuAction->addSeparator(), "MenuItemLines");
    mnuBranchTag = action(mnuAction, "mnuBranchTag", TrNoop("&Branch or Tag…"));
    mnuSwitch = action(mnuAction, "mnuSwitch", TrNoop("S&witch…"));
    mnuMerge = action(mnuAction, "mnuMerge", TrNoop("&Merge…"));
    Named(mnuAction->addSeparator(), "MenuItem20");
    mnuRemToLocal = action(mnuAction, "mnuRemToLocal", QString());
    mnuLocalToRemote = action(mnuAction, "mnuLocalToRemote", QString());
    mnuRemRemote = action(mnuAction, "mnuRemRemote", QString());
    mnuDeleteLocal = action(mnuAction, "mnuDeleteLocal", QString());
    Named(mnuAction->addSeparator(), "MenuItem16");
    mnuCompare = action(mnuAction, "mnuCompare", QString());
    mnuCompare->setShortcut(QKeySequence(Qt::Key_F3));
    Named(mnuAction->addSeparator(), "MenuItem19");
    mnuDoIt = action(mnuAction, "mnuDoIt", QString());
    // Enter alone runs it from a change list; the menu names the key that works anywhere.
    mnuDoIt->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    mnuHelp = Named(menuBar()->addMenu(TrNoop("&Help")), "mnuHelp");
    mnuAbout = action(mnuHelp, "mnuAbout", TrNoop("&About"));

    connect(mnuNewProject, &QAction::triggered, this, [this] {
        // The dialog is handed in through SetNewProjectDialog and held in a QPointer, so the entry
        // does nothing before that call or after the dialog is destroyed.
        if (NewProjectDialog) {
            NewProjectDialog->ShowNonModal();
        }
    });
    connect(mnuPrefs, &QAction::triggered, this, [this] { ShowPreferences(Options); });
    connect(mnuExit, &QAction::triggered, qApp, &QApplication::quit);
    connect(mnuSelectAll, &QAction::triggered, this, &TBrimlowMainForm::SelectAll);
    connect(mnuRefresh, &QAction::triggered, this, &TBrimlowMainForm::RefreshProject);
    connect(mnuUpdateProject, &QAction::triggered, this, &TBrimlowMainForm::LaunchUpdate);
    ConnectLineMenu();
    connect(mnuRemToLocal, &QAction::triggered, this,
            [this] { SetSelectedAction(TFileAction::faUpdateLocal); });
    connect(mnuLocalToRemote, &QAction::triggered, this,
            [this] { SetSelectedAction(TFileAction::faUpload); });
    connect(mnuRemRemote, &QAction::triggered, this,
            [this] { SetSelectedAction(TFileAction::faRemoveRemote); });
    connect(mnuDeleteLocal, &QAction::triggered, this,
            [this] { SetSelectedAction(TFileAction::faDeleteLocal); });
    connect(mnuCompare, &QAction::triggered, this, &TBrimlowMainForm::CompareSelected);
    connect(mnuDoIt, &QAction::triggered, this, &TBrimlowMainForm::DoIt);
    connect(mnuAbout, &QAction::triggered, this, &TBrimlowMainForm::ShowAbout);
}

// The panel's parent is the window itself and no layout manages it, so it floats over the pages at
// a fixed place and size. It starts hidden, as do its progress bar and second label.
void TBrimlowMainForm::BuildInfoPanel() {
    pnlInfo = Named(new QFrame(this), "pnlInfo");
    pnlInfo->setFrameShape(QFrame::Box);
    pnlInfo->setAutoFillBackground(true);
    pnlInfo->setFixedSize(300, 120);
    pnlInfo->move(0, 120);
    Label1 = Named(new QLabel(pnlInfo), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    ProgressBar1 = Named(new QProgressBar(pnlInfo), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    Label2 = Named(new QLabel(pnlInfo), "Label2");
    Label2->hide();
    btnCancelWork = Named(new QPushButton(TrNoop("Cancel"), pnlInfo), "btnCancelWork");
    btnCancelWork->setAutoDefault(false);
    connect(btnCancelWork, &QPushButton::clicked, this, &TBrimlowMainForm::CancelWork);
    auto* layout = new QVBoxLayout(pnlInfo);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label2);
    layout->addWidget(btnCancelWork, 0, Qt::AlignHCenter);
    pnlInfo->hide();
}

// Supplies the captions the Build methods left empty, so every control named here must already
// exist.
void TBrimlowMainForm::ApplyTexts() {
    Notebook2->setTabText(0, UIText(TUIText::kPageWorkingChanges));
    Notebook2->setTabText(1, UIText(TUIText::kPageProjectView));
    Notebook2->setTabText(2, UIText(TUIText::kPageHistory));
    Label3->setText(UIText(TUIText::kLblCurrentProject));
    mnuAction->setTitle(WithMnemonic(UIText(TUIText::kActionMenu), 'A'));
    struct TCaption {
        TUIText Id;
        std::vector<QObject*> Targets;
    };
    // One text can serve a menu entry and several buttons, which keeps their wording the same. A
    // new control for the same action belongs in the matching target list.
    const TCaption captions[] = {
        {TUIText::kActionRefresh, {mnuRefresh, btnRefresh, btnViewRefresh, btnLogRefresh}},
        {TUIText::kActionRemoteToLocal, {mnuRemToLocal, btnRemToLoc}},
        {TUIText::kActionRemoveFromProject, {mnuRemRemote, btnDelRem}},
        {TUIText::kActionLocalToRemote, {mnuLocalToRemote, btnLocToRem}},
        {TUIText::kActionDeleteFromLocal, {mnuDeleteLocal, btnDelLoc}},
        {TUIText::kActionCompareFiles, {mnuCompare, btnCompare}},
        {TUIText::kActionDoIt, {mnuDoIt, btnDoIt}},
        {TUIText::kFilePath, {Label5}},
        {TUIText::kPropsDoChange, {btnPropChange}},
        {TUIText::kPropsDoChangeRec, {btnPropChangeRec}},
    };
    for (const TCaption& caption : captions) {
        for (QObject* target : caption.Targets) {
            // Actions, buttons and labels share no base class with a setText, but all have a
            // "text" property. A misspelt property name would raise no error; it would only create
            // a dynamic property.
            target->setProperty("text", UIText(caption.Id));
        }
    }
    // The entries of the "Action" menu get access keys; the buttons keep their captions.
    const std::pair<QAction*, char> keys[] = {
        {mnuRefresh, 'R'},     {mnuRemToLocal, 'e'}, {mnuLocalToRemote, 'L'}, {mnuRemRemote, 'v'},
        {mnuDeleteLocal, 'D'}, {mnuCompare, 'C'},    {mnuDoIt, 'I'},
    };
    // Has to follow the loop above, which sets the captions afresh. Run alone a second time, it
    // would insert another ampersand into each entry.
    for (auto [entry, key] : keys) {
        entry->setText(WithMnemonic(entry->text(), QChar(key)));
    }
    SetToolTips();
}

void TBrimlowMainForm::SetToolTips() {
    const std::pair<QWidget*, const char*> tips[] = {
        {btnRemToLoc,
         TrNoop("Take the selected items from the repository (update the local copy)")},
        {btnDelRem, TrNoop("Remove the selected items from the repository")},
        {btnLocToRem, TrNoop("Send the selected local changes to the repository")},
        {btnDelLoc, TrNoop("Delete the selected items from the local copy")},
        {btnDoIt, TrNoop("Carry out the actions of the selected rows of the active list")},
        {btnCompare, TrNoop("Compare the selected file with its repository version (F3)")},
        {btnRefresh, TrNoop("Scan the project for incoming and local changes (F5)")},
        {btnViewRefresh, TrNoop("Scan the project and rebuild its folder tree (F5)")},
        {btnLogRefresh, TrNoop("Read the project's change log")},
        {btnPropChange, TrNoop("Write the edited value of the chosen property")},
        {btnPropChangeRec, TrNoop("Write the svn:ignore masks here and in every folder below")},
        {Button2, TrNoop("Choose the project folder")},
        {btnCancelWork, TrNoop("Stop the running operation")},
    };
    for (auto [control, tip] : tips) {
        control->setToolTip(tip);
    }
}

// The order matters: LayoutButtons measures the captions set by ApplyTexts, and ReadSettings comes
// last so that saved values replace the defaults set before it.
void TBrimlowMainForm::FormCreate() {
    ApplyTexts();
    mnuSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    UpdateDoItButton();
    ComparerPath = ExecutableFolder() + "/filecomparer";
    // Back ends made by CreateVersionControl report through this object. The lambdas capture the
    // window, which holds WindowCallback as a member.
    WindowCallback.OnLog = [this](TPlainCallback*, std::string_view text, bool) {
        OnWindowLog(text);
    };
    WindowCallback.OnProgress = [this](TPlainCallback*, const std::string&, float fraction) {
        OnWindowProgress(fraction);
    };
    WindowCallback.OnAskDialog = [this](TPlainCallback*, const TDialogDescription& description,
                                        const std::vector<std::string>&, TDialogResult& result) {
        AnswerQuestion(description, result);
    };
    SetPasswordVault(MakeKeyringVault());
    LayoutButtons();
    // Gives the ratio for a first start; ReadSettings uses the resulting LeftViewWidth() as the
    // fallback when no width is stored.
    SetLeftViewWidth(DesignedLeftViewWidth);
    // If reading fails midway, the settings already applied stay and the others keep their
    // defaults.
    try {
        ReadSettings();
    } catch (...) {
        // a settings file that cannot be read never stops the start
    }
}

void TBrimlowMainForm::ReadSettings() {
    // Comes first because the pane width below is compared with the window's restored width.
    RestoreFormPosition(this, Settings);
    // Lays the child widgets out for the restored size now instead of at the next layout event.
    layout()->activate();
    const TWindowSettings values = ReadWindowSettings(Settings);
    // Reads SVNPath0 to SVNPath9. A missing or repeated entry is skipped without ending the loop,
    // so a gap does not hide the paths after it.
    for (int n = 0; n < MaxRecentPaths; ++n) {
        QString path = QString::fromStdString(
            Settings.ReadString(FormSection, "SVNPath" + std::to_string(n), ""));
        if (!path.isEmpty() && !RecentPaths().contains(path)) {
            editProjectPath->addItem(path);
        }
    }
    // Set after the items are added, because the first item added to an empty combo box becomes
    // current and fills the edit field.
    editProjectPath->setEditText(QString::fromStdString(values.LastPath));
    int left = Settings.ReadInteger(FormSection, "LeftViewWidth", LeftViewWidth());
    // A stored width beyond the window is replaced by half of it: 800 in a window 600 wide gives
    // 300, so the right list stays visible.
    SetLeftViewWidth(width() < left ? width() / 2 : left);
    ReadColumnWidths(remoteView, "LeftColumnWidth");
    ReadColumnWidths(localView, "RightColumnWidth");
    {
        // Restoring the two boxes must not look like a click by the user; their signals stay
        // blocked until the end of this block.
        QSignalBlocker dirs(chkHideNewDirs);
        QSignalBlocker files(chkHideNewFiles);
        chkHideNewDirs->setChecked(values.HideNewDirs);
        chkHideNewFiles->setChecked(values.HideNewFiles);
    }
    editMasks->setText(QString::fromStdString(values.NewFilesMask));
    Options = values.Options;
}

// Keys are numbered from 1, as in LeftColumnWidth1; column 0 is neither saved nor restored. A
// missing key leaves the column at its present width.
void TBrimlowMainForm::ReadColumnWidths(QTreeView* view, const std::string& key) {
    QHeaderView* header = view->header();
    for (int n = 1; n < header->count(); ++n) {
        header->resizeSection(
            n, Settings.ReadInteger(FormSection, key + std::to_string(n), header->sectionSize(n)));
    }
}

// Must use the same keys and starting column as ReadColumnWidths, or widths would come back on the
// wrong columns.
void TBrimlowMainForm::WriteColumnWidths(QTreeView* view, const std::string& key) {
    QHeaderView* header = view->header();
    for (int n = 1; n < header->count(); ++n) {
        Settings.WriteInteger(FormSection, key + std::to_string(n), header->sectionSize(n));
    }
}

void TBrimlowMainForm::FormDestroy() {
    // This runs from the destructor, where an escaping exception would end the program through
    // std::terminate before the cleanup below.
    try {
        WriteSettings();
    } catch (const std::exception& error) {
        // The program still ends; say why the settings were not kept.
        qWarning("Brimlow: settings not saved: %s", error.what());
    }
    // Freed before the status list, because a running operation may still use StatusList and
    // WorkItems refers to its records.
    FreeWork();
    ClearHistoryList();
    ClearStatusList();
}

void TBrimlowMainForm::WriteSettings() {
    SaveFormPosition(this, Settings);
    TWindowSettings values;
    values.LastPath = editProjectPath->currentText().toStdString();
    values.HideNewDirs = chkHideNewDirs->isChecked();
    values.HideNewFiles = chkHideNewFiles->isChecked();
    values.NewFilesMask = editMasks->text().toStdString();
    values.Options = Options;
    // The order of these writes is the order of a new file's sections and keys.
    WriteWindowSettings(Settings, values);
    Settings.WriteInteger(FormSection, "LeftViewWidth", LeftViewWidth());
    WriteColumnWidths(remoteView, "LeftColumnWidth");
    WriteColumnWidths(localView, "RightColumnWidth");
    // Numbered in the order of the combo box, so a restart shows the paths in the same order. An
    // empty entry is not written.
    QStringList paths = RecentPaths();
    for (int n = 0; n < paths.size(); ++n) {
        if (!paths[n].isEmpty()) {
            Settings.WriteString(FormSection, "SVNPath" + std::to_string(n),
                                 paths[n].toStdString());
        }
    }
}

// While the window is maximised or full screen, width() is that of the enlarged window, so the
// width it will return to is used instead. Without a valid normal geometry, width() has to do.
int TBrimlowMainForm::NormalWidth() const {
    const bool fills = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    return fills && normalGeometry().isValid() ? normalGeometry().width() : width();
}

// Turns `width` into a share of the normal width, then applies that share to the present width.
// 347 of 1044 is about 0.332, which in a window maximised to 1920 gives 638 pixels.
void TBrimlowMainForm::SetLeftViewWidth(int width) {
    const int normal = NormalWidth();
    // A window without width gets equal halves instead of a division by zero.
    LeftViewRatio = normal == 0 ? 0.5f : float(width) / normal;
    // While the splitter is not visible only the ratio is recorded; its panes are left alone.
    if (Splitter1->isVisible()) {
        Splitter1->SetFirstPaneSize(qRound(this->width() * LeftViewRatio));
    }
}

// Reverses SetLeftViewWidth. Rounding absorbs the float error, so 347 stored at a width of 1044
// comes back as 347.
int TBrimlowMainForm::LeftViewWidth() const {
    return qRound(NormalWidth() * LeftViewRatio);
}

// Takes the path and svn program as they stand at the call. It reads a widget, so call it on the
// main thread. The caller owns the result, which must not outlive the window because its Callback
// points to a member.
std::unique_ptr<TSVNVersionControl> TBrimlowMainForm::CreateVersionControl() {
    auto vc = std::make_unique<TSVNVersionControl>();
    vc->Callback = &WindowCallback;
    vc->SetProjectPath(editProjectPath->currentText().toStdString());
    vc->SvnExe = Options.SvnExe;
    return vc;
}

void TBrimlowMainForm::ClearStatusList() {
    StatusList.clear();
}

// The combo box's items are the recent list itself; no second copy has to be kept in step.
QStringList TBrimlowMainForm::RecentPaths() const {
    QStringList paths;
    for (int i = 0; i < editProjectPath->count(); ++i) {
        paths << editProjectPath->itemText(i);
    }
    return paths;
}

// A path already listed keeps its place; it is not moved to the front.
void TBrimlowMainForm::AddRecentPath(const QString& path) {
    if (path.isEmpty() || RecentPaths().contains(path)) {
        return;
    }
    // Inserting and removing items can change the edit field, so what the user sees there is saved
    // and put back at the end.
    QString text = editProjectPath->currentText();
    editProjectPath->insertItem(0, path);
    // New paths enter at index 0, so the one at index 10, the eleventh, has been there longest and
    // goes first.
    while (editProjectPath->count() > MaxRecentPaths) {
        editProjectPath->removeItem(MaxRecentPaths);
    }
    editProjectPath->setEditText(text);
}

void TBrimlowMainForm::Button2Click() {
    // made at first use: a file dialog reads its folder and icons, a third of
    // the window's start-up
    if (!SelectDirectoryDialog1) {
        SelectDirectoryDialog1 = Named(new QFileDialog(this), "SelectDirectoryDialog1");
        SelectDirectoryDialog1->setFileMode(QFileDialog::Directory);
        SelectDirectoryDialog1->setOption(QFileDialog::ShowDirsOnly);
    }
    // Set at each use, since the dialog is kept and the path field may have changed since the last
    // time.
    SelectDirectoryDialog1->setDirectory(editProjectPath->currentText());
    if (SelectDirectoryDialog1->exec() == QDialog::Accepted &&
        !SelectDirectoryDialog1->selectedFiles().isEmpty()) {
        // The field is set before the refresh because back ends take their project path from it.
        editProjectPath->setEditText(SelectDirectoryDialog1->selectedFiles().first());
        RefreshProject();
    }
}

// Measures against the present width, even when maximised, because the pane size belongs to that
// width. A pane dragged to 640 of 1920 is a third, which LeftViewWidth then reports as 348 for a
// normal width of 1044.
void TBrimlowMainForm::Splitter1Moved() {
    LeftViewRatio = width() == 0 ? 0.5f : float(Splitter1->FirstPaneSize()) / width();
}

void TBrimlowMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Measured again because Qt applies the final style and font to widgets when they are shown,
    // which can change their size hints.
    LayoutButtons();
}

// Each group gets the width of its widest caption: hints of 80, 95 and 70 make all three buttons
// 95 wide.
void TBrimlowMainForm::LayoutButtons() {
    auto sameWidth = [](std::initializer_list<QPushButton*> buttons) {
        int widest = 0;
        for (QPushButton* button : buttons) {
            // Lifts the fixed width left by an earlier call, as this method runs at creation and
            // again at each show.
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
            widest = std::max(widest, button->sizeHint().width());
        }
        for (QPushButton* button : buttons) {
            button->setFixedWidth(widest);
        }
    };
    sameWidth({btnDoIt, btnCompare, btnRefresh, btnViewRefresh, btnLogRefresh});
    sameWidth({btnRemToLoc, btnLocToRem, btnDelLoc, btnDelRem});
}

// The box opens at once; the client's version is asked in the background the
// first time (and again after the svn program changed) and filled in when known.
void TBrimlowMainForm::ShowAbout() {
    if (!SvnVersion || SvnVersion->Program() != Options.SvnExe) {
        // Destroys the old query before the new one is made; assignment alone would build the new
        // one while the old still existed.
        SvnVersion.reset();
        SvnVersion =
            std::make_unique<TSvnVersionQuery>(Options.SvnExe, this, [this] { UpdateAboutBox(); });
    }
    // The box deletes itself when closed, which empties the QPointer, so the next call makes a new
    // one. A box still open is reused.
    if (!AboutBox) {
        AboutBox = new QMessageBox(QMessageBox::Information, Tr("About Brimlow"), QString(),
                                   QMessageBox::Ok, this);
        AboutBox->setObjectName("AboutBox");
        AboutBox->setAttribute(Qt::WA_DeleteOnClose);
        AboutBox->setTextFormat(Qt::RichText);
    }
    // Called directly because an answer from an earlier opening brings no new callback; until
    // there is one, the text says that svn is being asked.
    UpdateAboutBox();
    // Returns without waiting for the box to close, so the answer can still arrive and update its
    // text.
    AboutBox->open();
}

// Also runs as the query's callback, when the user may already have closed the box; there is then
// nothing to update.
void TBrimlowMainForm::UpdateAboutBox() {
    if (!AboutBox || !SvnVersion) {
        return;
    }
    const std::optional<TSvnClientVersion> client = SvnVersion->Answer();
    // Three cases: no answer yet, an answer with a version, and an answer without one, which shows
    // the reason instead.
    const QString version = !client           ? Tr("not yet known (asking svn)")
                            : client->Version ? QString::fromStdString(*client->Version)
                                              : Tr("not available (%1)").arg(Tr(client->Reason));
    // The box renders rich text, so the version and program path are escaped; a '<' or '&' in a
    // path would otherwise be read as markup. Passing all values in one arg call keeps a "%1"
    // inside a value from being replaced.
    AboutBox->setText(Tr("<b>Brimlow</b> %1<br>A desktop front end for Subversion.<br><br>"
                         "svn client: %2 (%3)")
                          .arg(QApplication::applicationVersion(), version.toHtmlEscaped(),
                               QString::fromStdString(SvnVersion->Program()).toHtmlEscaped()));
}

void TBrimlowMainForm::OnWindowLog(std::string_view text) {
    // insertPlainText writes at the cursor, which the user may have moved by clicking in the log.
    Memo1->moveCursor(QTextCursor::End);
    // Inserted rather than appended, since appending would start a new paragraph for each piece.
    // WindowLogStream carries the decoding state from one call to the next.
    Memo1->insertPlainText(WindowLogStream.Decode(text));
    KeepLastLines(*Memo1, OperationLogLines);
    // Brings the view back to the newest text after the insertion and trimming.
    Memo1->moveCursor(QTextCursor::End);
}

void TBrimlowMainForm::OnWindowProgress(float fraction) {
    ProgressBar1->show();
    // Values outside 0 to 1 are clamped: 0.5 shows 50 and 1.2 shows 100, with the range set in
    // BuildInfoPanel.
    ProgressBar1->setValue(qRound(ProgressBar1->maximum() * std::clamp(fraction, 0.0f, 1.0f)));
}

}  // namespace brimlow
