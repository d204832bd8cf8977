// Locks from the window: the entries of the Action menu and the context menus,
// the lock dialog with its recent comments, the question before a steal, and
// the commit dialog's "Keep my locks".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "gui/changelists.h"
#include "ui/dialogs/lockdialog.h"
#include "ui/locktext.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

// Answers the modal windows that open while `action` runs, one answer each, in
// order.
void WithModals(const std::vector<std::function<void(QWidget*)>>& answers,
                const std::function<void()>& action) {
    // Index of the answer that is due; it equals the number of answers once each expected window
    // has opened.
    std::size_t next = 0;
    // The window answered last may still be visible at the next poll while it closes. Remembering
    // it keeps that window from using up the answer meant for the next one.
    QWidget* answered = nullptr;
    QTimer poll;
    poll.setInterval(20);
    // A modal window blocks `action` but runs an event loop of its own, so timeouts still arrive
    // and can answer it. The captured locals are declared before the timer or live beside it, so
    // they stay valid for each call.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != answered && modal->isVisible() && next < answers.size()) {
            answered = modal;
            // The index moves on before the answer runs, so a timeout during the answer already
            // sees the next one as due.
            answers[next++](modal);
        }
    });
    poll.start();
    // Polling ends with this function: when a window opens only after background work, the wait
    // for that work has to be part of `action`.
    action();
    EXPECT_EQ(next, answers.size()) << "modal windows answered";
}

// Enters the comment and presses OK. The ASSERT leaves only this function, so a window of another
// type is reported by its class name and is not dereferenced.
void ConfirmLock(QWidget* modal, const QString& comment) {
    auto* dialog = qobject_cast<TLockDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
    dialog->cmbLockComment->setEditText(comment);
    dialog->LockButtons->button(QDialogButtonBox::Ok)->click();
}

// Each test starts with readme.txt changed in the local working copy, listed and selected, because
// the lock entries are triggered on the selected row. Box.Other is a second working copy, from
// which a colleague's locks are taken.
class LocksWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ShowWindow(Form());
        Box.Write(Box.Local, "readme.txt", "changed here\n");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a list
        // that was never filled.
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
        test::ClickRow(Form().localView, "readme.txt");
    }
    TBrimlowMainForm& Form() { return *Fixture.Form; }
    bool WaitIdle() {
        return test::WaitFor([this] { return !Form().IsBusy(); });
    }
    // Asks by URL instead of through a working copy, so the answer shows the lock the repository
    // holds and not what a client remembers of it.
    std::string RepositoryInfo() {
        return test::RunSvnOk(Box.Temp(), {"info", Box.RepoUrl + "/readme.txt"});
    }

    // Members are destroyed in reverse order, so the window goes before the sandbox it works on.
    // Keep this order.
    test::TSvnSandbox Box;
    test::TWindowFixture Fixture;
};

TEST_F(LocksWindowTest, TheEntriesAreInTheActionMenuAndEveryContextMenuWithAccessKeys) {
    for (QMenu* menu : {Form().mnuAction, Form().PopupMenu1, Form().TreePopupMenu}) {
        for (QAction* entry :
             {Form().mnuLock, Form().mnuUnlock, Form().mnuStealLock, Form().mnuBreakLock}) {
            // Compares pointers: the menus have to share the same QAction objects, and a copy with
            // an equal caption would fail.
            EXPECT_TRUE(menu->actions().contains(entry))
                << menu->objectName().toStdString() << " " << entry->text().toStdString();
            EXPECT_TRUE(entry->text().contains('&')) << entry->text().toStdString();
        }
    }
    EXPECT_EQ(Form().mnuLock->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(Form().localView->model()->headerData(TChangeListModel::colLock, Qt::Horizontal),
              "Lock");
}

// Runs one round trip: lock with a comment, release, then open the dialog again and cancel it. The
// repository shows whether the first two steps took effect, and the dialog's list shows what was
// remembered.
TEST_F(LocksWindowTest, LockAsksForACommentRemembersItAndUnlockReleases) {
    WithModals({[](QWidget* modal) { ConfirmLock(modal, "painting the sky"); }},
               [&] { Form().mnuLock->trigger(); });
    ASSERT_TRUE(WaitIdle());
    EXPECT_THAT(RepositoryInfo(), HasSubstr("painting the sky"));
    EXPECT_EQ(Form().RecentLockComments(), QStringList{"painting the sky"});

    // The next lock offers the comment again.
    test::ClickRow(Form().localView, "readme.txt");
    // Triggered without an answer at hand, since releasing one's own lock is expected to open no
    // window.
    Form().mnuUnlock->trigger();
    ASSERT_TRUE(WaitIdle());
    // svn info prints the "Lock Owner" line only for a locked path, so its absence shows the
    // release.
    EXPECT_THAT(RepositoryInfo(), testing::Not(HasSubstr("Lock Owner")));
    QStringList offered;
    test::ClickRow(Form().localView, "readme.txt");
    // Collects the entries before clicking Cancel, while the dialog is sure to exist.
    WithModals({[&offered](QWidget* modal) {
                   auto* dialog = qobject_cast<TLockDialog*>(modal);
                   ASSERT_NE(dialog, nullptr);
                   for (int i = 0; i < dialog->cmbLockComment->count(); ++i) {
                       offered << dialog->cmbLockComment->itemText(i);
                   }
                   dialog->LockButtons->button(QDialogButtonBox::Cancel)->click();
               }},
               [&] { Form().mnuLock->trigger(); });
    EXPECT_EQ(offered, QStringList{"painting the sky"});
    // Checked without waiting first: a cancelled dialog must not have started an operation.
    EXPECT_FALSE(Form().IsBusy());
}

// Tries the steal twice. Cancelling the question must leave alice's lock in place; agreeing leads
// on to the lock dialog, whose comment then replaces hers.
TEST_F(LocksWindowTest, StealingAsksNamingOwnerAndCommentWithCancelAsTheDefault) {
    Box.Svn(Box.Other, {"lock", "-q", "--username", "alice", "-m", "final mix", "readme.txt"});
    QString question;
    WithModals({[&question](QWidget* modal) {
                   auto* box = qobject_cast<QMessageBox*>(modal);
                   ASSERT_NE(box, nullptr);
                   question = box->text();
                   // With Cancel as the default, pressing Enter by reflex doesn't take the lock
                   // away.
                   EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
                   box->button(QMessageBox::Cancel)->click();
               }},
               [&] {
                   // The lock is read afresh in the background before the question.
                   Form().mnuStealLock->trigger();
                   // Waiting inside the action keeps the poll alive until the question has come.
                   // After WithModals the wait would be too late, as the answers are counted
                   // there.
                   ASSERT_TRUE(WaitIdle());
               });
    EXPECT_THAT(question.toStdString(), HasSubstr("alice"));
    EXPECT_THAT(question.toStdString(), HasSubstr("final mix"));
    EXPECT_THAT(question.toStdString(), HasSubstr(" UTC"));
    EXPECT_THAT(RepositoryInfo(), HasSubstr("Lock Owner: alice"));

    test::ClickRow(Form().localView, "readme.txt");
    // The order matters: the question comes first, and the lock dialog opens only once it is
    // agreed to.
    WithModals({[](QWidget* modal) { test::PressButton(modal, "&Steal lock"); },
                [](QWidget* modal) { ConfirmLock(modal, "taken over"); }},
               [&] {
                   Form().mnuStealLock->trigger();
                   ASSERT_TRUE(WaitIdle());
               });
    // svn on file:// may name the owner after its cached user name: the new
    // comment shows that the lock was taken.
    EXPECT_THAT(RepositoryInfo(), HasSubstr("taken over"));
}

// A lock someone else's lock stands in the way of ends through the one outcome:
// the status bar and the operation log say it once with svn's words, and the
// user is told whose lock it is and how to take it.
TEST_F(LocksWindowTest, ALockRefusedForAColleaguesLockIsSaidOnceAndNamesTheirLock) {
    // SetUp has already refreshed the list, so this lock is newer than what the window has read,
    // and it is svn that refuses the attempt.
    Box.Svn(Box.Other, {"lock", "-q", "--username", "alice", "-m", "final mix", "readme.txt"});
    QString told;
    // Two windows are due: the lock dialog, then the message about the refusal.
    WithModals({[](QWidget* modal) { ConfirmLock(modal, "mine"); },
                [&told](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    told = box->text();
                    box->button(QMessageBox::Ok)->click();
                }},
               [&] {
                   Form().mnuLock->trigger();
                   ASSERT_TRUE(WaitIdle());
               });
    EXPECT_THAT(told.toStdString(), HasSubstr("alice"));
    EXPECT_THAT(told.toStdString(), HasSubstr("final mix"));
    EXPECT_THAT(told.toStdString(), HasSubstr("Steal lock"));
    const QString status = Form().lblStatus->text();
    // W160035 is svn's code for a path that is already locked; the status has to carry svn's own
    // words after the prefix.
    EXPECT_TRUE(status.startsWith("Lock failed: svn: warning: W160035")) << status.toStdString();
    EXPECT_TRUE(Form().lblStatus->property("failure").toBool());
    // Counts occurrences in the whole log, so a second report of the same failure would give 2.
    EXPECT_EQ(Form().Memo1->toPlainText().count("Lock failed: "), 1)
        << Form().Memo1->toPlainText().toStdString();
    EXPECT_THAT(RepositoryInfo(), HasSubstr("Lock Owner: alice"));
}

TEST_F(LocksWindowTest, KeepMyLocksIsRememberedAndKeepsTheLockThroughTheCommit) {
    // Locking from Box.Local gives this working copy the lock token. An svn commit releases such
    // locks by default, so a lock that survives shows that the check box took effect.
    Box.Svn(Box.Local, {"lock", "-q", "-m", "mine", "readme.txt"});
    EXPECT_FALSE(Fixture.Settings->ReadBool("Commit", "KeepLocks", false));
    test::WithModal(
        [](QWidget* modal) {
            auto* dialog = qobject_cast<TCommitForm*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->chkKeepLocks->isChecked());
            dialog->chkKeepLocks->setChecked(true);
            // An empty comment would be refused with a message box of its own.
            dialog->Memo1->setPlainText("keeps the lock");
            dialog->Button1->click();
        },
        [&] { Form().btnDoIt->click(); });
    ASSERT_TRUE(WaitIdle());
    // Revision 2 proves that the commit went through; without this check, a commit that never ran
    // would also leave the lock in place.
    EXPECT_THAT(RepositoryInfo(), HasSubstr("Revision: 2"));
    EXPECT_THAT(RepositoryInfo(), HasSubstr("Lock Comment (1 line):\nmine"));
    EXPECT_TRUE(Fixture.Settings->ReadBool("Commit", "KeepLocks", false));
}

TEST(LockTextTest, TheColumnAndItsToolTip) {
    struct TCase {
        TLockState Lock;
        const char* Column;
    };
    // The tool tip checks below pick cases 2 and 4 by index, so add new cases at the end.
    const TCase cases[] = {
        {{}, ""},
        {{.NeedsLock = true}, "lock before editing"},
        {{.Owner = "alice", .Comment = "c", .Created = "2024-05-02T09:15:30.1Z"}, "alice"},
        {{.Owner = "bob", .Here = true}, "you"},
        {{.Owner = "alice", .Broken = true}, "broken"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(LockColumnText(c.Lock).toStdString(), c.Column);
    }
    // The stored time 2024-05-02T09:15:30.1Z is shown to the minute, as 2024-05-02 09:15 UTC.
    QString tip = LockToolTip(cases[2].Lock);
    EXPECT_TRUE(tip.contains("alice") && tip.contains("2024-05-02 09:15 UTC") && tip.contains("c"))
        << tip.toStdString();
    EXPECT_TRUE(LockToolTip(cases[4].Lock).contains("broken"));
}

TEST(LockTextTest, RecentCommentsKeepTheNewestFirstOnce) {
    QStringList recent = {"a", "b"};
    // A comment used again moves to the front and isn't listed twice: a, b becomes b, a.
    EXPECT_EQ(WithRecentComment(recent, "b"), (QStringList{"b", "a"}));
    // A comment of blanks only leaves the list as it was.
    EXPECT_EQ(WithRecentComment(recent, "  "), recent);
    QStringList many;
    // Fills the list exactly to its limit, so that one more comment has to push another out.
    for (int i = 0; i < MaxRecentLockComments; ++i) {
        many << QString::number(i);
    }
    QStringList kept = WithRecentComment(many, "new");
    EXPECT_EQ(kept.size(), MaxRecentLockComments);
    EXPECT_EQ(kept.front(), "new");
}

}  // namespace
}  // namespace brimlow
