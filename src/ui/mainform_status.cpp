// The main window's status bar: what the last operation found or why it failed.
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include "core/changeplacement.h"
#include "core/itemlock.h"
#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "svn/repositoryline.h"
#include "svn/svndocuments.h"
#include "ui/mainform.h"
#include "ui/shownqname.h"

namespace brimlow {

const QString TBrimlowMainForm::EmptyPathMessage =
    "No project chosen: enter the folder of a working copy, or choose one with \"...\".";
const QString TBrimlowMainForm::CloseWhileBusyQuestion =
    "An operation is still running.\nCancel it and close Brimlow?";

namespace {

QString ChangeCount(int count, const char* side) {
    return QString("%1 %2 change%3").arg(count).arg(side).arg(count == 1 ? "" : "s");
}

}  // namespace

void TBrimlowMainForm::BuildStatusBar() {
    lblStatus = Named(new QLabel(this), "lblStatus");
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatus->setTextFormat(Qt::PlainText);  // a name in a reason is never markup
    statusBar()->addWidget(lblStatus, 1);
    lblLine = Named(new QLabel(this), "lblLine");
    lblLine->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(lblLine);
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
    // Names in a reason come from the operation log, shown escaped already;
    // this keeps any other text from reordering or breaking the bar.
    const std::string shown = ShownText(text.toStdString());
    lblStatus->setText(QString::fromUtf8(shown.data(), qsizetype(shown.size())));
    lblStatus->setProperty("failure", failure);
    lblStatus->setStyleSheet(failure ? "color: #b00020; font-weight: bold;" : QString());
    if (failure) {
        Notebook1->setCurrentWidget(Page1);
    }
}

void TBrimlowMainForm::ReadScanFacts(TSVNVersionControl& vc, TScanFacts& facts) {
    facts.Unreachable = vc.RepositoryUnreachable;
    TVersionControlCallback* callback = vc.Callback;
    vc.Callback = nullptr;  // a look-up the logs need not show
    if (std::unique_ptr<TSvnInfo> info = vc.GetSvnInfo()) {
        facts.Url = info->Entry.URL;
        facts.Revision = info->Entry.Revision;
        facts.Line = LocateLine(facts.Url, info->Entry.Repository.Root).Text();
    }
    vc.Callback = callback;
}

void TBrimlowMainForm::ReportScan(const TOperationOutcome& outcome, const TScanFacts& facts) {
    lblIncomingUnknown->setVisible(outcome.Done() && facts.Unreachable);
    ShowLine(facts);
    QString text = outcome.Done() ? ScanSummary(facts)
                   : outcome.Cancelled()
                       ? QString("Refresh cancelled")
                       : "Refresh failed: " + QString::fromStdString(outcome.Reason);
    if (!KeptFailure.isEmpty()) {
        // The failure of the operation before stays in view after this refresh.
        text = KeptFailure + "  |  " + text;
        KeptFailure.clear();
        ShowStatus(text, true);
        return;
    }
    ShowStatus(text, outcome.Failed());
}

void TBrimlowMainForm::ReportOutcome(const QString& name, const TOperationOutcome& outcome,
                                     const QString& doneText, bool refreshFollows) {
    KeptFailure.clear();
    if (outcome.Done()) {
        ShowStatus(doneText, false);
        return;
    }
    QString text = name + " cancelled";
    if (outcome.Failed()) {
        const std::size_t items = outcome.ProblemCount();
        text = name + " failed" +
               (items == 0 ? QString()
                           : QString(" for %1 item%2").arg(items).arg(items == 1 ? "" : "s")) +
               ": " + QString::fromStdString(outcome.Reason);
        OnWindowLog((text + "\r\n").toStdString());
        if (refreshFollows) {
            KeptFailure = text;
        }
    }
    ShowStatus(text, outcome.Failed());
}

void TBrimlowMainForm::ShowLine(const TScanFacts& facts) {
    if (facts.Line.empty()) {
        lblLine->clear();
        return;
    }
    QString text = Tr("%1, revision %2").arg(ShownQName(facts.Line)).arg(facts.Revision);
    const auto switched = std::count_if(StatusList.begin(), StatusList.end(),
                                        [](const auto& record) { return record->Facts.Switched; });
    if (switched > 0) {
        text += "  |  " + Tr(switched == 1 ? std::string("1 item switched")
                                           : std::to_string(switched) + " items switched");
    }
    lblLine->setText(text);
    lblLine->setProperty("switched", switched > 0);
    lblLine->setStyleSheet(switched > 0 ? "font-weight: bold;" : QString());
}

QString TBrimlowMainForm::ScanSummary(const TScanFacts& facts) {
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
        facts.Unreachable
            ? "Incoming changes unknown (repository not reachable), " + ChangeCount(local, "local")
            : ChangeCount(incoming, "incoming") + " and " + ChangeCount(local, "local");
    if (lockedByOthers > 0) {
        text += "  |  " + Tr("%1 locked by others").arg(lockedByOthers);
    }
    if (!facts.Url.empty()) {
        text += QString("  |  %1  |  revision %2")
                    .arg(QString::fromStdString(facts.Url))
                    .arg(facts.Revision);
    }
    return text;
}

}  // namespace brimlow
