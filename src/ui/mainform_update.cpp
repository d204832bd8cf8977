// Background operations on the whole project: "Update Project" and the checkout
// of a new working copy.
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <memory>

#include "ui/mainform.h"
#include "ui/smallforms.h"

namespace brimlow {

void TBrimlowMainForm::SetNewProjectDialog(TNewProjectDialog* dialog) {
    NewProjectDialog = dialog;
    if (dialog == nullptr) {
        return;
    }
    QPointer<TNewProjectDialog> guarded(dialog);
    dialog->OnCheckout = [this, guarded](const QString& url, const QString& folder) {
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
        "Updating, please wait", [](TSVNVersionControl& vc) { vc.UpdateProject(); },
        [this](const TOperationOutcome& outcome) {
            ReportOutcome("Update Project", outcome, "Update Project done, refreshing", true);
            RefreshProject();
        });
}

bool TBrimlowMainForm::LaunchCheckout(
    const QString& url, const QString& folder,
    const std::function<void(bool ok, const QString& message)>& finished) {
    auto result = std::make_shared<TCheckoutResult>(
        TCheckoutResult{TCheckoutOutcome::coFailed, "The checkout did not finish."});
    const std::string from = url.toStdString();
    const std::string into = QDir::cleanPath(folder).toStdString();
    return StartWork(
        "Checking out, please wait",
        [result, from, into](TSVNVersionControl& vc) { *result = vc.Checkout(from, into); },
        [this, result, folder, finished](const TOperationOutcome& outcome) {
            const bool done = outcome.Done() && result->Outcome == TCheckoutOutcome::coDone;
            ReportOutcome("Checkout", outcome, "Checkout done, refreshing", done);
            finished(done, QString::fromStdString(result->Message));
            if (!done) {
                return;
            }
            editProjectPath->setEditText(QDir::cleanPath(folder));
            show();
            raise();
            activateWindow();
            RefreshProject();
        });
}

}  // namespace brimlow
