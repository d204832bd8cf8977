// The main window's status bar: what the last operation found or why it failed.
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/changeplacement.h"
#include "core/itemlock.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "svn/svndocuments.h"
#include "ui/mainform.h"

namespace brimlow {

const QString TBrimlowMainForm::EmptyPathMessage =
    "No project chosen: enter the folder of a working copy, or choose one with \"...\".";
const QString TBrimlowMainForm::CloseWhileBusyQuestion =
    "An operation is still running.\nCancel it and close Brimlow?";

namespace {

// The lines of an operation log, without their line breaks, empty ones dropped.
QStringList LogLines(const std::string& log) {
    QStringList lines = QString::fromUtf8(log.data(), qsizetype(log.size()))
                            .split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
    return lines;
}

// Why an operation failed: svn's last error or warning, else the log's last line.
QString FailureReason(const std::string& log) {
    const QStringList lines = LogLines(log);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (IsSvnDiagnosticLine(line->toStdString())) {
            return *line;
        }
    }
    return lines.isEmpty() ? QString("no message") : lines.back();
}

QString ChangeCount(int count, const char* side) {
    return QString("%1 %2 change%3").arg(count).arg(side).arg(count == 1 ? "" : "s");
}

}  // namespace

void TBrimlowMainForm::BuildStatusBar() {
    lblStatus = Named(new QLabel(this), "lblStatus");
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(lblStatus, 1);
    lblIncomingUnknown =
        Named(new QLabel("Incoming changes are unknown: the repository could not be reached.",
                         remoteView->viewport()),
              "lblIncomingUnknown");
    lblIncomingUnknown->setWordWrap(true);
    lblIncomingUnknown->setAlignment(Qt::AlignCenter);
    lblIncomingUnknown->setEnabled(false);  // drawn greyed, like a hint
    // Clicks go through to the rows below the note.
    lblIncomingUnknown->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(remoteView->viewport());
    layout->addStretch(1);
    layout->addWidget(lblIncomingUnknown);
    lblIncomingUnknown->hide();
}

void TBrimlowMainForm::ShowStatus(const QString& text, bool failure) {
    lblStatus->setText(text);
    lblStatus->setProperty("failure", failure);
    lblStatus->setStyleSheet(failure ? "color: #b00020; font-weight: bold;" : QString());
    if (failure) {
        Notebook1->setCurrentWidget(Page1);
    }
}

TBrimlowMainForm::TWorkOutcome TBrimlowMainForm::WorkOutcome() {
    TWorkOutcome outcome;
    outcome.Succeeded = WorkThread->Succeeded();
    outcome.Unreachable = WorkControl->RepositoryUnreachable;
    outcome.FailedCommands = WorkControl->FailedCommands;
    outcome.Reason = FailureReason(WorkLog);
    return outcome;
}

void TBrimlowMainForm::ReportScan(const TWorkOutcome& outcome) {
    lblIncomingUnknown->setVisible(outcome.Succeeded && outcome.Unreachable);
    QString text;
    if (!outcome.Succeeded) {
        text = "Refresh failed: " + outcome.Reason;
    } else {
        text = ScanSummary(outcome.Unreachable);
    }
    if (!BatchFailure.isEmpty()) {
        // The failure of the batch stays in view after the refresh that follows it.
        text = BatchFailure + "  |  " + text;
        BatchFailure.clear();
        ShowStatus(text, true);
        return;
    }
    ShowStatus(text, !outcome.Succeeded);
}

void TBrimlowMainForm::ReportApply(const TWorkOutcome& outcome) {
    if (!outcome.Succeeded) {
        BatchFailure = "Do It! stopped: " + outcome.Reason;
    } else if (outcome.FailedCommands > 0) {
        BatchFailure = QString("Do It!: %1 svn command%2 failed: %3")
                           .arg(outcome.FailedCommands)
                           .arg(outcome.FailedCommands == 1 ? "" : "s")
                           .arg(outcome.Reason);
    } else {
        BatchFailure.clear();
        ShowStatus("Do It! done, refreshing", false);
        return;
    }
    ShowStatus(BatchFailure, true);
}

QString TBrimlowMainForm::ScanSummary(bool unreachable) {
    int incoming = 0;
    int local = 0;
    int lockedByOthers = 0;
    for (const std::unique_ptr<TFileStatus>& record : StatusList) {
        TChangeListSide side = ChangePlacement(record->State).Side;
        incoming += side == TChangeListSide::clRemote;
        local += side == TChangeListSide::clLocal;
        lockedByOthers += side != TChangeListSide::clNone && ItemLockOf(*record).HeldByOther();
    }
    QString text =
        unreachable
            ? "Incoming changes unknown (repository not reachable), " + ChangeCount(local, "local")
            : ChangeCount(incoming, "incoming") + " and " + ChangeCount(local, "local");
    if (lockedByOthers > 0) {
        text += "  |  " + Tr("%1 locked by others").arg(lockedByOthers);
    }
    try {
        auto vc = CreateVersionControl();
        vc->Callback = nullptr;  // a look-up the logs need not show
        if (std::unique_ptr<TSvnInfo> info = vc->GetSvnInfo(); info && !info->Entry.URL.empty()) {
            text += QString("  |  %1  |  revision %2")
                        .arg(QString::fromStdString(info->Entry.URL))
                        .arg(info->Entry.Revision);
        }
    } catch (const std::exception&) {
        // the counts are worth showing without the URL
    }
    return text;
}

}  // namespace brimlow
