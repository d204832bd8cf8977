// Locks from the window: "Lock...", "Unlock", "Steal lock..." and "Break lock..."
// in the Action menu and the context menus of both change lists and the project
// tree, each run in the background like every operation.
#include <memory>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>

#include "app/settingsini.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "ui/dialogs/lockdialog.h"
#include "ui/locktext.h"
#include "ui/mainform.h"

namespace brimlow {

namespace {

constexpr const char* LockSection = "Locks";
// The slot's number is appended to this key, giving RecentComment0, RecentComment1 and so on.
constexpr const char* RecentCommentKey = "RecentComment";

std::vector<std::string> StdPaths(const QStringList& paths) {
    std::vector<std::string> list;
    for (const QString& path : paths) {
        list.push_back(path.toStdString());
    }
    return list;
}

QStringList QtPaths(const std::vector<std::string>& paths) {
    QStringList list;
    for (const std::string& path : paths) {
        list << QString::fromStdString(path);
    }
    return list;
}

// Whether someone else's lock stood in the way of a lock or unlock.
bool OthersLockInTheWay(const TLockResult& result) {
    return result.Outcome == TLockOutcome::LockedByOther ||
           result.Outcome == TLockOutcome::NotOwner;
}

// Someone else's lock on `path` as svn tells it now; "no lock" when it cannot
// be read (svn's own words on the failure have been said).
TLockState HolderOf(TSVNVersionControl& vc, const std::string& path) {
    // Caught here so that a failed look at the holder does not turn the result of the lock or
    // unlock before it into an exception. LockEnded shows the holder only when the state says
    // another user has the lock.
    try {
        return vc.ReadLock(path);
    } catch (const std::exception&) {
        return {};
    }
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
    // The three menus must exist by now; TreePopupMenu is made while the project page is built.
    // They share the same four actions, so a change to one action shows in every menu.
    for (QMenu* menu : {mnuAction, PopupMenu1, TreePopupMenu}) {
        menu->addSeparator();
        menu->addActions({mnuLock, mnuUnlock, mnuStealLock, mnuBreakLock});
    }
}

QStringList TBrimlowMainForm::LockTargets() const {
    if (Notebook2->currentWidget() == pageProjectView) {
        // The tree yields one file at most, and a selected folder counts as nothing, so the
        // callers return without doing anything. On the other pages the selection of the change
        // lists is used.
        QString path = SelectedTreeFile();
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    return SelectedListFiles();
}

QStringList TBrimlowMainForm::RecentLockComments() const {
    QStringList recent;
    for (int n = 0; n < MaxRecentLockComments; ++n) {
        std::string comment =
            Settings.ReadString(LockSection, RecentCommentKey + std::to_string(n), "");
        // Empty slots are skipped, so stored values "a", "" and "b" give a list of two.
        if (!comment.empty()) {
            recent << QString::fromStdString(comment);
        }
    }
    return recent;
}

bool TBrimlowMainForm::AskLockComment(const QStringList& paths, std::string& comment) {
    const QStringList recent = RecentLockComments();
    TLockDialog dialog(paths, recent, this);
    // On Cancel neither `comment` nor the stored comments are touched.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    comment = dialog.Comment().toStdString();
    const QStringList kept = WithRecentComment(recent, dialog.Comment());
    // All slots are written, not just the filled ones. For an index past the end value(n) gives an
    // empty string, so with two comments kept the slots from number 2 on are emptied and no old
    // comment stays behind.
    for (int n = 0; n < MaxRecentLockComments; ++n) {
        Settings.WriteString(LockSection, RecentCommentKey + std::to_string(n),
                             kept.value(n).toStdString());
    }
    return true;
}

bool TBrimlowMainForm::AgreedToTakeOverLocks(const std::vector<std::string>& paths,
                                             const std::vector<TLockState>& locks, bool steal) {
    // The two lists are matched by position, and the loop ends with the shorter one. Locks not
    // held by someone else raise no question; the first refusal gives up the whole request,
    // including the files already agreed to.
    for (std::size_t n = 0; n < paths.size() && n < locks.size(); ++n) {
        if (locks[n].HeldByOther() &&
            !AgreedToTakeOver(this, steal ? TLockTakeover::Steal : TLockTakeover::Break,
                              QString::fromStdString(paths[n]), locks[n])) {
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
    if (paths.isEmpty() || IsBusy()) {
        return;
    }
    TLockRequest request;
    request.Paths = StdPaths(paths);
    request.Force = steal;
    // Stealing asks for its comment later, in LaunchTakeover, once the locks are read and the user
    // has agreed to take them over.
    if (steal) {
        LaunchTakeover(request, true);
        return;
    }
    bool agreed = false;
    {
        // The guard lasts just as long as the dialog; the block ends it before LaunchLock starts
        // its work.
        TMainThreadWork asking(*this);
        agreed = AskLockComment(paths, request.Comment);
    }
    if (agreed) {
        LaunchLock(request, true);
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
    if (paths.isEmpty() || IsBusy()) {
        return;
    }
    TLockRequest request;
    request.Paths = StdPaths(paths);
    request.Force = breakLock;
    // A plain unlock starts without a question, while breaking goes through LaunchTakeover, where
    // `false` stands for break.
    if (breakLock) {
        LaunchTakeover(request, false);
    } else {
        LaunchLock(request, false);
    }
}

// The locks are read afresh: a scan's record may be older than a colleague's
// lock, and nothing is taken over without the question.
bool TBrimlowMainForm::LaunchTakeover(const TLockRequest& request, bool steal) {
    // The worker writes the locks here and the end function reads them, so both hold the list.
    auto locks = std::make_shared<std::vector<TLockState>>();
    return StartWork(
        "Reading the locks, please wait",
        [locks, paths = request.Paths](TSVNVersionControl& vc) { *locks = vc.ReadLocks(paths); },
        [this, locks, request, steal](const TOperationOutcome& outcome) {
            const QString name = steal ? "Steal lock" : "Break lock";
            if (!outcome.Done()) {
                ReportOutcome(name, outcome, QString(), false);
                return;
            }
            // The captured request is const inside this function, so the comment has to go into a
            // copy.
            TLockRequest taken = request;
            bool agreed = false;
            {
                TMainThreadWork asking(*this);
                // The order matters: the comment is asked for only after every takeover was agreed
                // to, and not at all for a break, which carries none.
                agreed = AgreedToTakeOverLocks(taken.Paths, *locks, steal) &&
                         (!steal || AskLockComment(QtPaths(taken.Paths), taken.Comment));
            }
            if (agreed) {
                LaunchLock(taken, steal);
            }
        });
}

bool TBrimlowMainForm::LaunchLock(const TLockRequest& request, bool lock) {
    auto result = std::make_shared<TLockResult>();
    auto holder = std::make_shared<TLockState>();
    return StartWork(
        lock ? "Locking, please wait" : "Unlocking, please wait",
        [request, lock, result, holder](TSVNVersionControl& vc) {
            *result = lock ? vc.Lock(request) : vc.Unlock(request);
            // The holder is read in the same background work, so the window does not wait for svn.
            // front() needs at least one path, which StartLock and StartUnlock ensure by returning
            // on an empty selection.
            if (OthersLockInTheWay(*result)) {
                *holder = HolderOf(vc, request.Paths.front());
            }
        },
        [this, request, lock, result, holder](const TOperationOutcome& outcome) {
            LockEnded(request, *result, *holder, lock, outcome);
        });
}

void TBrimlowMainForm::LockEnded(TLockRequest request, const TLockResult& result,
                                 const TLockState& holder, bool lock,
                                 const TOperationOutcome& outcome) {
    const QString name = lock ? "Lock" : "Unlock";
    ReportOutcome(name, outcome, name + " done, refreshing", true);
    const QStringList paths = QtPaths(request.Paths);
    bool updateFirst = false;
    {
        TMainThreadWork asking(*this);
        // The offer to update is made once per request: the repeated one carries UpdateFirst, so a
        // second OutOfDate result ends here instead of asking again.
        updateFirst = lock && result.Outcome == TLockOutcome::OutOfDate && !request.UpdateFirst &&
                      AgreedToUpdateBeforeLock(this, paths);
    }
    if (updateFirst) {
        request.UpdateFirst = true;
        LaunchLock(request, true);
        // The refresh is left to the repeated lock, which ends in this method too.
        return;
    }
    // The holder is checked as well, because the lock may be gone by the time it was read, or the
    // read may have failed. The message names the first path, the one whose holder LaunchLock
    // looked up.
    if (OthersLockInTheWay(result) && holder.HeldByOther()) {
        QMessageBox::information(
            this, lock ? Tr("Lock") : Tr("Unlock"),
            ShownPath(paths.value(0)) + "\n" + LockToolTip(holder) + "\n\n" +
                (lock ? Tr("\"Steal lock...\" takes it.") : Tr("\"Break lock...\" releases it.")));
    }
    RefreshProject();  // the lists show the locks as they are now
}

}  // namespace brimlow
