// Background operations on the whole project: "Update Project" and the checkout
// of a new working copy.
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <memory>

#include "desktop/desktopsupport.h"
#include "ui/blameform.h"
#include "ui/mainform.h"
#include "ui/smallforms.h"

namespace brimlow {

namespace {

// Starts `operation` on a new worker with the busy state, like an apply.
// False when an operation runs already.
bool LaunchOperation(TBrimlowMainForm& form, const QString& message,
                     std::unique_ptr<TSVNVersionControl> control,
                     const std::function<void(TSVNVersionControl&)>& operation) {
    if (form.WorkThread || form.IsBusy()) {
        return false;
    }
    form.ShowInfo(message);
    form.WorkControl = std::move(control);
    form.WorkThread = std::make_unique<TVCExecuteThread>();
    form.WorkIsRefresh = false;
    TSVNVersionControl* vc = form.WorkControl.get();
    form.WorkThread->StartOperation(vc, [vc, operation] { operation(*vc); });
    form.DisableControls();
    return true;
}

}  // namespace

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
    LaunchOperation(*this, "Updating, please wait", CreateVersionControl(),
                    [](TSVNVersionControl& vc) { vc.UpdateProject(); });
}

bool TBrimlowMainForm::LaunchBlame(const TBlameQuery& query, TBlameForm* window) {
    auto result = std::make_shared<TBlameResult>();
    if (!LaunchOperation(*this, "Reading the blame, please wait", CreateVersionControl(),
                         [result, query](TSVNVersionControl& vc) { *result = vc.Blame(query); })) {
        return false;
    }
    AfterWork = [this, result, target = QPointer<TBlameForm>(window)] {
        const bool done = result->Outcome == TBlameOutcome::boDone;
        const std::string path = result->Query.Path;
        ShowStatus(Tr((done ? "Blame of " : "No blame of ") + path), !done);
        if (target) {
            target->ShowResult(std::move(*result));
        }
    };
    return true;
}

bool TBrimlowMainForm::LaunchCheckout(
    const QString& url, const QString& folder,
    const std::function<void(bool ok, const QString& message)>& finished) {
    auto result = std::make_shared<TCheckoutResult>(
        TCheckoutResult{TCheckoutOutcome::coFailed, "The checkout did not finish."});
    const std::string from = url.toStdString();
    const std::string into = QDir::cleanPath(folder).toStdString();
    if (!LaunchOperation(
            *this, "Checking out, please wait", CreateVersionControl(),
            [result, from, into](TSVNVersionControl& vc) { *result = vc.Checkout(from, into); })) {
        return false;
    }
    AfterWork = [this, result, folder, finished] {
        const bool done = result->Outcome == TCheckoutOutcome::coDone;
        finished(done, QString::fromStdString(result->Message));
        if (!done) {
            return;
        }
        editProjectPath->setEditText(QDir::cleanPath(folder));
        show();
        raise();
        activateWindow();
        RefreshProject();
    };
    return true;
}

}  // namespace brimlow
