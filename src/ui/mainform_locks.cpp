// Locks from the window: "Lock...", "Unlock", "Steal lock..." and "Break lock..."
// in the Action menu and the context menus of both change lists and the project
// tree, each run in the background like every operation.
#include <algorithm>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>

#include "app/settingsini.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "ui/lockdialog.h"
#include "ui/locktext.h"
#include "ui/mainform.h"

namespace brimlow {

namespace {

constexpr const char* LockSection = "Locks";
constexpr const char* RecentCommentKey = "RecentComment";

std::vector<std::string> StdPaths(const QStringList& paths) {
    std::vector<std::string> list;
    for (const QString& path : paths) {
        list.push_back(path.toStdString());
    }
    return list;
}

}  // namespace

void TBrimlowMainForm::BuildLockActions() {
    auto entry = [this](const char* name, const char* caption, void (TBrimlowMainForm::*slot)()) {
        auto* action = Named(new QAction(caption, this), name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuLock = entry("mnuLock", "Loc&k...", &TBrimlowMainForm::LockSelected);
    mnuLock->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuUnlock = entry("mnuUnlock", "U&nlock", &TBrimlowMainForm::UnlockSelected);
    mnuStealLock = entry("mnuStealLock", "S&teal lock...", &TBrimlowMainForm::StealSelectedLock);
    mnuBreakLock = entry("mnuBreakLock", "&Break lock...", &TBrimlowMainForm::BreakSelectedLock);
    for (QMenu* menu : {mnuAction, PopupMenu1, TreePopupMenu}) {
        menu->addSeparator();
        menu->addActions({mnuLock, mnuUnlock, mnuStealLock, mnuBreakLock});
    }
}

QStringList TBrimlowMainForm::LockTargets() const {
    if (Notebook2->currentWidget() == pageProjectView) {
        QString path = SelectedTreeFile();
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    return SelectedListFiles();
}

TLockState TBrimlowMainForm::CurrentLockOf(const QString& path) {
    const std::string wanted = path.toStdString();
    auto found = std::find_if(StatusList.begin(), StatusList.end(),
                              [&wanted](const auto& record) { return record->Path == wanted; });
    // The scan's record answers when it shows someone else's lock. One that shows
    // no lock or the user's own may be older than a colleague's lock, or come from
    // a scan without the repository: svn is asked then, so that nothing is taken
    // over without the question.
    if (found != StatusList.end()) {
        if (TLockState lock = ItemLockOf(**found); lock.HeldByOther()) {
            return lock;
        }
    }
    TMainThreadWork work(*this);
    try {
        std::unique_ptr<TSVNVersionControl> vc = CreateVersionControl();
        return vc->ReadLock(path.toStdString());
    } catch (const std::exception&) {
        return {};  // unknown: svn will say why when the operation runs
    }
}

QStringList TBrimlowMainForm::RecentLockComments() const {
    QStringList recent;
    for (int n = 0; n < MaxRecentLockComments; ++n) {
        std::string comment =
            Settings.ReadString(LockSection, RecentCommentKey + std::to_string(n), "");
        if (!comment.empty()) {
            recent << QString::fromStdString(comment);
        }
    }
    return recent;
}

bool TBrimlowMainForm::AskLockComment(const QStringList& paths, std::string& comment) {
    const QStringList recent = RecentLockComments();
    TLockDialog dialog(paths, recent, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    comment = dialog.Comment().toStdString();
    const QStringList kept = WithRecentComment(recent, dialog.Comment());
    for (int n = 0; n < MaxRecentLockComments; ++n) {
        Settings.WriteString(LockSection, RecentCommentKey + std::to_string(n),
                             kept.value(n).toStdString());
    }
    return true;
}

// Asks about every target someone else holds; false when the user declined one.
bool TBrimlowMainForm::AgreedToTakeOverLocks(const QStringList& paths, bool steal) {
    for (const QString& path : paths) {
        TLockState lock = CurrentLockOf(path);
        if (lock.HeldByOther() &&
            !AgreedToTakeOver(this, steal ? TLockTakeover::Steal : TLockTakeover::Break, path,
                              lock)) {
            return false;
        }
    }
    return true;
}

void TBrimlowMainForm::LockSelected() {
    StartLock(false);
}

void TBrimlowMainForm::StealSelectedLock() {
    StartLock(true);
}

void TBrimlowMainForm::StartLock(bool steal) {
    const QStringList paths = LockTargets();
    if (paths.isEmpty() || IsBusy() || (steal && !AgreedToTakeOverLocks(paths, true))) {
        return;
    }
    TLockRequest request;
    request.Paths = StdPaths(paths);
    request.Force = steal;
    if (AskLockComment(paths, request.Comment)) {
        LaunchLock(request, [this, request](const TLockResult& result) {
            LockFinished(request, result, true);
        });
    }
}

void TBrimlowMainForm::UnlockSelected() {
    StartUnlock(false);
}

void TBrimlowMainForm::BreakSelectedLock() {
    StartUnlock(true);
}

void TBrimlowMainForm::StartUnlock(bool breakLock) {
    const QStringList paths = LockTargets();
    if (paths.isEmpty() || IsBusy() || (breakLock && !AgreedToTakeOverLocks(paths, false))) {
        return;
    }
    TLockRequest request;
    request.Paths = StdPaths(paths);
    request.Force = breakLock;
    LaunchUnlock(request, [this, request](const TLockResult& result) {
        LockFinished(request, result, false);
    });
}

void TBrimlowMainForm::LockFinished(TLockRequest request, const TLockResult& result, bool lock) {
    if (result.Done() || result.Outcome == TLockOutcome::Cancelled) {
        RefreshProject();  // the lists show the new locks
        return;
    }
    const QString reason = QString::fromStdString(result.Reason).split('\n').value(0);
    ShowStatus((lock ? Tr("Lock failed: %1") : Tr("Unlock failed: %1")).arg(reason), true);
    QStringList paths;
    for (const std::string& path : request.Paths) {
        paths << QString::fromStdString(path);
    }
    if (lock && result.Outcome == TLockOutcome::OutOfDate && !request.UpdateFirst &&
        AgreedToUpdateBeforeLock(this, paths)) {
        request.UpdateFirst = true;
        LaunchLock(request, [this, request](const TLockResult& again) {
            LockFinished(request, again, true);
        });
        return;
    }
    if (result.Outcome == TLockOutcome::LockedByOther || result.Outcome == TLockOutcome::NotOwner) {
        TLockState held = CurrentLockOf(paths.value(0));
        QMessageBox::information(
            this, lock ? Tr("Lock") : Tr("Unlock"),
            paths.value(0) + "\n" + LockToolTip(held) + "\n\n" +
                (lock ? Tr("\"Steal lock...\" takes it.") : Tr("\"Break lock...\" releases it.")));
    }
}

}  // namespace brimlow
