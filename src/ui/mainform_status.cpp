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
#include "desktop/shownqname.h"
#include "svn/repositoryline.h"
#include "svn/svndocuments.h"
#include "ui/mainform.h"

namespace brimlow {

// Stays untranslated here; RefreshProject passes it through Tr at the moment it shows it, in the
// status bar and in a message box.
const char* const TBrimlowMainForm::EmptyPathMessage =
    TrNoop("No project chosen: enter the folder of a working copy, or choose one with \"...\".");
const char* const TBrimlowMainForm::CloseWhileBusyQuestion =
    TrNoop("An operation is still running.\nCancel it and close Brimlow?");

namespace {

// How many changes the lists hold, as one sentence in the user's language.
QString ChangeCounts(int incoming, int local, bool unreachable) {
    // The incoming count is left out here, because a scan that did not reach the repository cannot
    // tell none from unknown.
    if (unreachable) {
        return local == 1
                   ? Tr("Incoming changes unknown (repository not reachable), 1 local change")
                   : Tr("Incoming changes unknown (repository not reachable), %1 local changes")
                         .arg(local);
    }
    // Each combination of singular and plural is a whole sentence of its own, so a translation
    // never has to join fragments. Zero takes the plural: 1 and 0 give "1 incoming change and 0
    // local changes".
    if (incoming == 1) {
        return local == 1 ? Tr("1 incoming change and 1 local change")
                          : Tr("1 incoming change and %1 local changes").arg(local);
    }
    return local == 1 ? Tr("%1 incoming changes and 1 local change").arg(incoming)
                      : Tr("%1 incoming changes and %2 local changes").arg(incoming).arg(local);
}

// "`name` failed" with the number of items it failed for, and svn's reason.
QString FailureText(const QString& name, std::size_t items, const QString& reason) {
    // A failure that is not tied to single items counts none, so the sentence leaves the number
    // out.
    if (items == 0) {
        return Tr("%1 failed: %2").arg(name, reason);
    }
    // The reason is filled in last, so a "%1" inside svn's text is not taken for a placeholder.
    return items == 1 ? Tr("%1 failed for 1 item: %2").arg(name, reason)
                      : Tr("%1 failed for %2 items: %3").arg(name).arg(items).arg(reason);
}

}  // namespace

// Needs remoteView to exist already, since the note about unknown incoming changes is a child of
// its viewport.
void TBrimlowMainForm::BuildStatusBar() {
    lblStatus = Named(new QLabel(this), "lblStatus");
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatus->setTextFormat(Qt::PlainText);  // a name in a reason is never markup
    statusBar()->addWidget(lblStatus, 1);
    lblLine = Named(new QLabel(this), "lblLine");
    lblLine->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(lblLine);
    lblIncomingUnknown = Named(
        new QLabel(TrNoop("Incoming changes are unknown: the repository could not be reached."),
                   remoteView->viewport()),
        "lblIncomingUnknown");
    lblIncomingUnknown->setWordWrap(true);
    lblIncomingUnknown->setAlignment(Qt::AlignCenter);
    lblIncomingUnknown->setEnabled(false);  // drawn greyed, like a hint
    // Clicks go through to the rows below the note.
    lblIncomingUnknown->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretch above the label pushes the note to the bottom edge of the list, and the layout
    // keeps it there when the view is resized.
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
    // The empty style sheet takes back the red of an earlier failure.
    lblStatus->setStyleSheet(failure ? "color: #b00020; font-weight: bold;" : QString());
    // A failure brings Page1 to the front; any other status leaves the page the user has open.
    if (failure) {
        Notebook1->setCurrentWidget(Page1);
    }
}

// Runs on the worker, after GetStatus has succeeded. It touches no widget and writes only to
// `facts`, which the main thread reads once the operation has ended.
void TBrimlowMainForm::ReadScanFacts(TSVNVersionControl& vc, TScanFacts& facts) {
    facts.Unreachable = vc.RepositoryUnreachable;
    TVersionControlCallback* callback = vc.Callback;
    vc.Callback = nullptr;  // a look-up the logs need not show
    // Without info the URL and line stay empty, which ShowLine and ScanSummary take as the sign to
    // leave those parts out.
    if (std::unique_ptr<TSvnInfo> info = vc.GetSvnInfo()) {
        facts.Url = info->Entry.URL;
        facts.Revision = info->Entry.Revision;
        facts.Line = LocateLine(facts.Url, info->Entry.Repository.Root).Text();
    }
    vc.Callback = callback;
}

// Called at the end of a refresh, after the lists are filled, because the summary and the switched
// count are taken from StatusList.
void TBrimlowMainForm::ReportScan(const TOperationOutcome& outcome, const TScanFacts& facts) {
    lblIncomingUnknown->setVisible(outcome.Done() && facts.Unreachable);
    ShowLine(facts);
    QString text = outcome.Done()        ? ScanSummary(facts)
                   : outcome.Cancelled() ? Tr("Refresh cancelled")
                                         : Tr("Refresh failed: %1").arg(Tr(outcome.Reason));
    // A failed update followed by a good refresh reads "Update Project failed: ...  |  2 incoming
    // changes and 1 local change", still marked as a failure.
    if (!KeptFailure.isEmpty()) {
        // The failure of the operation before stays in view after this refresh.
        text = KeptFailure + "  |  " + text;
        // Cleared once used, so the failure is carried through one refresh and not repeated by the
        // next.
        KeptFailure.clear();
        ShowStatus(text, true);
        return;
    }
    ShowStatus(text, outcome.Failed());
}

// Shows how an operation ended. Pass `refreshFollows` as true only when the caller starts a
// refresh next: ReportScan then puts the kept failure in front of its own text, which would
// otherwise overwrite it.
void TBrimlowMainForm::ReportOutcome(const QString& name, const TOperationOutcome& outcome,
                                     const QString& doneText, bool refreshFollows) {
    // Drops what an earlier operation left, so a later refresh cannot show a failure that is no
    // longer the latest.
    KeptFailure.clear();
    if (outcome.Done()) {
        ShowStatus(doneText, false);
        return;
    }
    // An outcome that is neither done nor failed is a cancelled one; this text stands unless the
    // failure below replaces it.
    QString text = Tr("%1 cancelled").arg(name);
    if (outcome.Failed()) {
        text = FailureText(name, outcome.ProblemCount(), Tr(outcome.Reason));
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
    // Counts over the whole StatusList, including records that appear in neither change list.
    const auto switched = std::count_if(StatusList.begin(), StatusList.end(),
                                        [](const auto& record) { return record->Facts.Switched; });
    if (switched > 0) {
        text += "  |  " +
                (switched == 1 ? Tr("1 item switched") : Tr("%1 items switched").arg(switched));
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
        // A record counts for the side its state places it on; one placed on neither side adds to
        // no number, and its lock is not looked at either.
        TChangeListSide side = ChangePlacement(record->State).Side;
        incoming += side == TChangeListSide::clRemote;
        local += side == TChangeListSide::clLocal;
        lockedByOthers += side != TChangeListSide::clNone && ItemLockOf(*record).HeldByOther();
    }
    // With 2 incoming, 1 local and one of them locked, the text becomes "2 incoming changes and 1
    // local change  |  1 locked by others", followed by the URL and revision when they are known.
    QString text = ChangeCounts(incoming, local, facts.Unreachable);
    if (lockedByOthers > 0) {
        text += "  |  " + Tr("%1 locked by others").arg(lockedByOthers);
    }
    if (!facts.Url.empty()) {
        text += "  |  " + QString::fromStdString(facts.Url) + "  |  " +
                Tr("revision %1").arg(facts.Revision);
    }
    return text;
}

}  // namespace brimlow
