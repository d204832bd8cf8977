// The main window's background operations: start, busy state, 100 ms poll, end.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "desktop/desktopsupport.h"
#include "ui/boundedlog.h"
#include "ui/mainform.h"
#include "ui/showerrors.h"
#include "ui/utf8stream.h"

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

void AppendDecoded(QPlainTextEdit* memo, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    memo->moveCursor(QTextCursor::End);
}

// Appends the next piece of `stream`; of a memo that keeps a number of lines,
// only the lines it would keep are laid out.
void AppendText(QPlainTextEdit* memo, TUtf8Stream& stream, const std::string& text) {
    std::string_view shown = text;
    int keep = memo->maximumBlockCount();
    if (keep > 0 && (shown = LastLines(text, keep)).size() < text.size()) {
        // The text alone fills the memo: starting afresh is much quicker than
        // having the memo drop its old lines one by one.
        memo->clear();
        stream.Finish();  // held-back bytes belong to lines that are dropped
    }
    AppendDecoded(memo, stream.Decode(shown));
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
    if (editProjectPath->currentText().trimmed().isEmpty()) {
        // An empty path would scan whatever folder the program was started in.
        ShowStatus(Tr(EmptyPathMessage), true);
        QMessageBox::information(this, "Brimlow", Tr(EmptyPathMessage));
        return;
    }
    AddRecentPath(editProjectPath->currentText());
    LaunchRefresh();
}

// Nothing here processes events: a click queued meanwhile finds the window busy.
bool TBrimlowMainForm::StartWork(const QString& message, TWorkOperation operation, TWorkEnd end,
                                 std::unique_ptr<TSVNVersionControl> control) {
    if (IsBusy() || !operation) {
        return false;
    }
    WorkControl = control ? std::move(control) : CreateVersionControl();
    WorkThread = std::make_unique<TVCExecuteThread>();
    WorkEnd = std::move(end);
    FocusBeforeWork = QApplication::focusWidget();
    TSVNVersionControl* vc = WorkControl.get();
    WorkThread->StartOperation(vc, [vc, operation = std::move(operation)] { operation(*vc); });
    DisableControls();
    ShowInfo(message);
    return true;
}

void TBrimlowMainForm::LaunchRefresh() {
    if (IsBusy()) {
        return;
    }
    // The previous scan's records are freed on the worker: a million of them
    // would hold up the window longer than it may stall.
    auto previous = std::make_shared<TFileStatusList>(std::move(StatusList));
    ClearStatusList();
    auto facts = std::make_shared<TScanFacts>();
    StartWork(
        Tr("Refreshing, please wait"),
        [this, facts, previous](TSVNVersionControl& vc) {
            previous->clear();
            if (vc.GetStatus(StatusList)) {
                ReadScanFacts(vc, *facts);
            }
        },
        [this, facts](const TOperationOutcome& outcome) {
            FillChangeLists();
            BuildProjectTree();
            ReportScan(outcome, *facts);
        });
}

void TBrimlowMainForm::LaunchApply(TFileStatusRefs* items, const std::string& comment,
                                   bool keepLocks) {
    if (items == nullptr) {
        return;
    }
    StartWork(
        Tr("Working, please wait"),
        [items, comment, keepLocks](TSVNVersionControl& vc) {
            vc.KeepLocks = keepLocks;
            vc.BeginChanges();
            for (TFileStatus* item : *items) {
                vc.AddChange(*item);
            }
            vc.ApplyChanges(comment);
        },
        [this](const TOperationOutcome& outcome) {
            ReportOutcome(Tr("Do It!"), outcome, Tr("Do It! done, refreshing"), true);
            RefreshProject();
        });
}

void TBrimlowMainForm::Timer1Timer() {
    if (!WorkThread) {
        EnableControls();
        if (CloseWhenIdle) {  // asked to close while the timer still ran
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    PumpCallback(WorkThread->Callback);
    // After an answer the worker goes on: what it reports is taken at the next tick.
    if (AskPendingQuestion(WorkThread->Callback) || !WorkThread->IsFinished()) {
        return;
    }
    EndWork();
}

void TBrimlowMainForm::EndWork() {
    PumpCallback(WorkThread->Callback);  // what came after the tick before
    const TOperationOutcome outcome = WorkThread->Outcome();
    if (outcome.Done() && ProgressBar1->isVisible() && ProgressBar1->maximum() > 0) {
        ProgressBar1->setValue(ProgressBar1->maximum());
    }
    HideInfo();
    TWorkEnd end = std::move(WorkEnd);
    WorkEnd = nullptr;
    FreeWork();
    EnableControls();
    if (CloseWhenIdle) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (end) {
        RunShowingErrors([&] { end(outcome); });
    }
}

void TBrimlowMainForm::FreeWork() {
    AppendDecoded(Memo1, WorkLogStream.Finish());
    KeepLastLines(*Memo1, OperationLogLines);
    // Laying out the console's lines is most of the window's work at the end
    // of a scan: a hidden console keeps holding them until it is shown. Held
    // text that may end inside a character is shown now, so the character ends
    // where the operation did.
    const bool heldEndsWhole =
        !HeldConsole.empty() && static_cast<unsigned char>(HeldConsole.back()) < 0x80;
    if (Notebook1->currentWidget() == Page2 || !heldEndsWhole) {
        ShowHeldConsole();
        AppendDecoded(Memo2, WorkConsoleStream.Finish());
    }
    std::string().swap(ConsoleTaken);
    WorkThread.reset();
    WorkControl.reset();
    WorkItems.reset();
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
    AppendText(Memo1, WorkLogStream, callback.TakeLog(true));
    KeepLastLines(*Memo1, OperationLogLines);
    callback.TakeConsole(ConsoleTaken);
    if (ConsoleTaken.empty()) {
        return;
    }
    if (Notebook1->currentWidget() == Page2) {
        ShowHeldConsole();
        AppendText(Memo2, WorkConsoleStream, ConsoleTaken);
        return;
    }
    // A scan's tick may bring several times the lines the console keeps: only
    // the ones kept are copied.
    const std::string_view kept = LastLines(ConsoleTaken, ConsoleLines);
    if (kept.size() < ConsoleTaken.size()) {
        HeldConsole.assign(kept);
        HeldConsoleFills = true;
        return;
    }
    HeldConsole.append(ConsoleTaken);
    if (HeldConsole.size() >= HeldConsoleTrimBytes) {
        KeepLastHeldLines();
    }
}

void TBrimlowMainForm::KeepLastHeldLines() {
    std::string_view kept = LastLines(HeldConsole, ConsoleLines);
    if (kept.size() < HeldConsole.size()) {
        HeldConsole.erase(0, HeldConsole.size() - kept.size());
        HeldConsoleFills = true;
    }
}

void TBrimlowMainForm::ShowHeldConsole() {
    KeepLastHeldLines();
    if (HeldConsoleFills) {
        Memo2->clear();
        WorkConsoleStream.Finish();  // held-back bytes belong to lines that were dropped
    }
    AppendDecoded(Memo2, WorkConsoleStream.Decode(HeldConsole));
    HeldConsole.clear();
    HeldConsoleFills = false;
}

void TBrimlowMainForm::ShowInfo(const QString& message) {
    Label1->setText(message);
    ProgressBar1->hide();
    Label2->hide();
    btnCancelWork->setEnabled(true);
    pnlInfo->move(width() / 2 - pnlInfo->width() / 2, pnlInfo->y());
    pnlInfo->raise();
    pnlInfo->show();
}

void TBrimlowMainForm::ShowProgress(const QString& text, float fraction) {
    ProgressBar1->show();
    // A negative fraction: how much is left is unknown, the bar only shows activity.
    ProgressBar1->setRange(0, fraction < 0 ? 0 : 100);
    // Counted lines may pass the estimate: the bar stays full rather than
    // ignoring a value beyond its range.
    ProgressBar1->setValue(qRound(ProgressBar1->maximum() * std::clamp(fraction, 0.0f, 1.0f)));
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
        Label1->setText(Tr("Cancelling, please wait"));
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
    UpdateDoItButton();
    if (FocusBeforeWork && FocusBeforeWork->isEnabled() && FocusBeforeWork->isVisible()) {
        FocusBeforeWork->setFocus();
    }
    FocusBeforeWork = nullptr;
}

void TBrimlowMainForm::DisableControls() {
    Timer1->start();
    SetActionControlsEnabled(false);
}

void TBrimlowMainForm::closeEvent(QCloseEvent* event) {
    if (MainThreadWork > 0 && !WorkThread) {
        // A question before an operation is open; it is answered first.
        event->ignore();
        return;
    }
    if (Timer1->isActive() || IsBusy()) {
        event->ignore();
        if (!CloseWhenIdle && QMessageBox::question(this, "Brimlow", Tr(CloseWhileBusyQuestion),
                                                    QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No) == QMessageBox::Yes) {
            // The window closes when the operation has ended (EndWork).
            CloseWhenIdle = true;
            CancelWork();
        }
        return;
    }
    ClearHistoryList();
    event->accept();
}

}  // namespace brimlow
