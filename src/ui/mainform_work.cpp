// The main window's background operations: start, busy state, 100 ms poll, end.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "ui/mainform.h"

namespace brimlow {

namespace {

// The end of `text` that holds its last `lines` lines.
std::string_view LastLines(std::string_view text, int lines) {
    std::size_t at = text.size();
    while (lines > 0 && at > 0) {
        at = text.rfind('\n', at - 1);
        if (at == std::string_view::npos) {
            return text;
        }
        --lines;
    }
    return lines > 0 ? text : text.substr(at + 1);
}

// Appends `text`; of a memo that keeps a number of lines, only the lines it
// would keep are laid out.
void AppendText(QPlainTextEdit* memo, const std::string& text) {
    std::string_view shown = text;
    int keep = memo->maximumBlockCount();
    if (keep > 0 && (shown = LastLines(text, keep)).size() < text.size()) {
        // The text alone fills the memo: starting afresh is much quicker than
        // having the memo drop its old lines one by one.
        memo->clear();
    }
    if (shown.empty()) {
        return;
    }
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
    memo->moveCursor(QTextCursor::End);
}

void SetMenuEnabled(QMenu* menu, bool enabled) {
    for (QAction* action : menu->actions()) {
        action->setEnabled(enabled);
        if (action->menu()) {
            SetMenuEnabled(action->menu(), enabled);
        }
    }
}

}  // namespace

bool TBrimlowMainForm::IsBusy() const {
    return WorkThread != nullptr || MainThreadWork > 0;
}

void TBrimlowMainForm::RefreshProject() {
    if (IsBusy()) {
        return;
    }
    AddRecentPath(editProjectPath->currentText());
    LaunchRefresh();
}

void TBrimlowMainForm::LaunchRefresh() {
    if (WorkThread) {
        return;
    }
    ShowInfo("Refreshing, please wait");
    WorkControl = CreateVersionControl();
    ClearStatusList();
    WorkThread = std::make_unique<TVCExecuteThread>();
    WorkIsRefresh = true;
    WorkThread->StartStatus(WorkControl.get(), &StatusList);
    DisableControls();
}

void TBrimlowMainForm::LaunchApply(TFileStatusRefs* items, const std::string& comment) {
    if (WorkThread || items == nullptr) {
        return;
    }
    ShowInfo("Working, please wait");
    WorkControl = CreateVersionControl();
    WorkThread = std::make_unique<TVCExecuteThread>();
    WorkIsRefresh = false;
    WorkThread->StartApply(WorkControl.get(), items, comment);
    DisableControls();
}

void TBrimlowMainForm::Timer1Timer() {
    if (!WorkThread) {
        EnableControls();
        return;
    }
    PumpCallback(WorkThread->Callback);
    if (!WorkThread->IsFinished()) {
        return;
    }
    HideInfo();
    if (WorkIsRefresh) {
        FillChangeLists();
        BuildProjectTree();
        FreeWork();
        EnableControls();
    } else {
        FreeWork();
        EnableControls();
        RefreshProject();
    }
}

void TBrimlowMainForm::FreeWork() {
    WorkThread.reset();
    WorkControl.reset();
    WorkItems.reset();
    WorkIsRefresh = false;
#ifdef __GLIBC__
    // The worker thread allocated in a malloc arena of its own; what it freed
    // stays in the process unless handed back, and refresh after refresh the
    // window would keep the largest scan's worth in each arena.
    malloc_trim(0);
#endif
}

void TBrimlowMainForm::PumpCallback(TThreadSafeCallback& callback) {
    std::string text;
    float fraction = 0;
    if (callback.GetProgress(text, fraction)) {
        ShowProgress(QString::fromStdString(text), fraction);
    }
    AppendText(Memo1, callback.TakeLog(true));
    AppendText(Memo2, callback.TakeConsole(true));
}

void TBrimlowMainForm::ShowInfo(const QString& message) {
    Label1->setText(message);
    ProgressBar1->hide();
    btnCancelWork->setEnabled(true);
    pnlInfo->move(width() / 2 - pnlInfo->width() / 2, pnlInfo->y());
    pnlInfo->raise();
    pnlInfo->show();
    QApplication::processEvents();
}

void TBrimlowMainForm::ShowProgress(const QString& text, float fraction) {
    ProgressBar1->show();
    ProgressBar1->setValue(qRound(ProgressBar1->maximum() * fraction));
    Label2->show();
    Label2->setText(text);
}

void TBrimlowMainForm::HideInfo() {
    pnlInfo->hide();
}

void TBrimlowMainForm::CancelWork() {
    if (WorkControl) {
        WorkControl->Cancel();
        btnCancelWork->setEnabled(false);
        Label1->setText("Cancelling, please wait");
    }
}

void TBrimlowMainForm::SetActionControlsEnabled(bool enabled) {
    const std::initializer_list<QWidget*> controls = {
        remoteView,     localView,       btnDoIt,         btnCompare,  btnRefresh,
        chkHideNewDirs, chkHideNewFiles, editMasks,       btnRemToLoc, btnLocToRem,
        btnDelRem,      btnDelLoc,       editProjectPath, Button2};
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
    // The project view refers to the records a scan replaces: hold it back too.
    pageProjectView->setEnabled(enabled);
    for (QMenu* menu : {mnuFile, mnuEdit, mnuAction}) {
        SetMenuEnabled(menu, enabled);
    }
}

void TBrimlowMainForm::EnableControls() {
    Timer1->stop();
    SetActionControlsEnabled(true);
}

void TBrimlowMainForm::DisableControls() {
    Timer1->start();
    SetActionControlsEnabled(false);
}

void TBrimlowMainForm::closeEvent(QCloseEvent* event) {
    if (Timer1->isActive() || MainThreadWork > 0) {
        event->ignore();
        return;
    }
    ClearHistoryList();
    event->accept();
}

}  // namespace brimlow
