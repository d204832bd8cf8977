// Background operations on the whole project: "Update Project", the checkout
// of a new working copy, and the blame of a file.
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <memory>

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/shownqname.h"
#include "svn/svnconflict.h"
#include "ui/blameform.h"
#include "ui/dialogs/newprojectdialog.h"
#include "ui/mainform.h"

namespace brimlow {

// Ties the dialog's checkout and cancel requests to this window's background work. Passing null
// only forgets the dialog.
void TBrimlowMainForm::SetNewProjectDialog(TNewProjectDialog* dialog) {
    NewProjectDialog = dialog;
    if (dialog == nullptr) {
        return;
    }
    // The dialog may be destroyed while the checkout still runs; the guarded pointer is null by
    // then and the result is not delivered to it.
    QPointer<TNewProjectDialog> guarded(dialog);
    dialog->OnCheckout = [this, guarded](const QString& url, const QString& folder) {
        // A false return means no checkout was started because the window was busy, and
        // CheckoutFinished is then not called.
        return LaunchCheckout(url, folder, [guarded](bool ok, const QString& message) {
            if (guarded) {
                guarded->CheckoutFinished(ok, message);
            }
        });
    };
    dialog->OnCancelCheckout = [this] { CancelWork(); };
}

void TBrimlowMainForm::LaunchUpdate() {
    if (editProjectPath->currentText().isEmpty()) {
        return;
    }
    StartWork(
        Tr("Updating, please wait"), [](TSVNVersionControl& vc) { vc.UpdateProject(); },
        [this](const TOperationOutcome& outcome) {
            ReportOutcome(Tr("Update Project"), outcome, Tr("Update Project done, refreshing"),
                          true);
            // Refreshes after a failure or cancellation too, as part of the update may already
            // have reached the working copy. EndWork has released the finished work by now, so it
            // no longer counts as busy.
            RefreshProject();
        });
}

void TBrimlowMainForm::LaunchMarkResolved(const std::vector<std::string>& paths) {
    StartWork(
        Tr("Marking resolved, please wait"),
        [paths](TSVNVersionControl& vc) {
            for (const std::string& path : paths) {
                // A file that still holds markers is logged and the loop goes on with the next
                // path.
                if (ResolveConflict(vc, path, TConflictAccept::caWorking) ==
                    TResolveOutcome::roMarkersLeft) {
                    vc.LogLine(FillText(TrNoop("Svn: \"%1\" still holds svn's conflict markers; "
                                               "it stays in conflict."),
                                        {ShownName(path)}));
                }
            }
        },
        [this](const TOperationOutcome& outcome) {
            ReportOutcome(Tr("Mark Resolved"), outcome, Tr("Marked resolved, refreshing"), true);
            RefreshProject();
        });
}

bool TBrimlowMainForm::LaunchBlame(const TBlameQuery& query, TBlameForm* window) {
    // Shared by the worker, which fills it, and the end function, which reads it; both run after
    // this call has returned.
    auto result = std::make_shared<TBlameResult>();
    return StartWork(
        Tr("Reading the blame, please wait"),
        [result, query](TSVNVersionControl& vc) { *result = vc.Blame(query); },
        [this, result, target = QPointer<TBlameForm>(window)](const TOperationOutcome& outcome) {
            // Taken before the result is moved into the window below.
            const QString shown = ShownQName(result->Query.Path);
            ReportOutcome(Tr("Blame"), outcome, Tr("Blame of %1").arg(shown), false);
            // If the blame window was closed meanwhile, the status is still reported and the
            // result is dropped.
            if (target) {
                target->ShowResult(std::move(*result));
            }
        });
}

bool TBrimlowMainForm::LaunchCheckout(
    const QString& url, const QString& folder,
    const std::function<void(bool ok, const QString& message)>& finished) {
    // Starts out as failed, so a checkout that is cancelled or breaks off before giving a result
    // still has a reason to hand to `finished`.
    auto result = std::make_shared<TCheckoutResult>(
        TCheckoutResult{TCheckoutOutcome::coFailed, TrNoop("The checkout did not finish.")});
    const std::string from = url.toStdString();
    const std::string into = QDir::cleanPath(folder).toStdString();
    return StartWork(
        Tr("Checking out, please wait"),
        [result, from, into](TSVNVersionControl& vc) { *result = vc.Checkout(from, into); },
        [this, result, folder, finished](const TOperationOutcome& outcome) {
            // Both must hold: the operation ran to its end, and the checkout itself reports
            // success.
            const bool done = outcome.Done() && result->Outcome == TCheckoutOutcome::coDone;
            ReportOutcome(Tr("Checkout"), outcome, Tr("Checkout done, refreshing"), done);
            // Called for every ending, before the early return, so the caller also learns of a
            // failed or cancelled checkout.
            finished(done, Tr(result->Reason));
            if (!done) {
                return;
            }
            // Must come before RefreshProject, which reads the project path from this field.
            editProjectPath->setEditText(QDir::cleanPath(folder));
            show();
            raise();
            activateWindow();
            RefreshProject();
        });
}

}  // namespace brimlow
