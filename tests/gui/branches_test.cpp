// Lines of development from the window: the status bar's line, the "Branch or
// Tag", "Switch" and "Merge" dialogs run against real repositories, and the
// repository browser over a folder of ten thousand entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>

#include "base/processrunner.h"
#include "gui/changelists.h"
#include "support/layoutrepository.h"
#include "ui/dialogs/branchtagdialog.h"
#include "ui/dialogs/historylinedialog.h"
#include "ui/dialogs/linepicker.h"
#include "ui/dialogs/mergedialog.h"
#include "ui/dialogs/repositorybrowser.h"
#include "ui/dialogs/switchdialog.h"
#include "ui/repositorymodel.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;
using TAnswer = std::function<void(QWidget*)>;

// Answers the modal windows that open, one after another, each with the next
// answer; a window that is active again after another one closed counts anew. Buttons are best
// pressed with Press: a press that opens a window of its own must not run inside the answer.
class TModalScript {
public:
    // Polling starts at once, so the script must exist before the action that opens the first
    // window. The deadline also starts here and covers the whole script, not each answer.
    explicit TModalScript(std::vector<TAnswer> answers) : Answers(answers.begin(), answers.end()) {
        Poll.setInterval(20);
        QObject::connect(&Poll, &QTimer::timeout, [this] { AnswerNext(); });
        Poll.start();
        Deadline.start();
    }
    // True as soon as the last answer has been taken out, which is before it has run. Callers
    // therefore also wait for the window to be idle or for a result of that answer.
    bool Done() const { return Answers.empty(); }

private:
    // Runs on every tick, also inside the event loop of a modal dialog, which is how a window gets
    // answered while the code that opened it is still blocked.
    void AnswerNext() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && Deadline.hasExpired(60000)) {
            // A window nobody answers would hold the test's wait forever.
            ADD_FAILURE() << "left open: " << modal->objectName().toStdString();
            // Emptying the list makes Done() true and lets the waiting test end. The expiry stays
            // in force, so each further modal window found on a later tick is reported and closed
            // as well. This also covers a window left open by an answer that stopped at a failed
            // ASSERT.
            Answers.clear();
            // Closing is put off until this call has returned, and is dropped if the window is
            // destroyed before.
            QTimer::singleShot(0, modal, &QWidget::close);
            return;
        }
        // Waits on while no window is open, while it is not yet visible, or while it is the one
        // answered last. That one may still be on its way out, and the next answer is not meant
        // for it.
        if (Answers.empty() || modal == nullptr || !modal->isVisible() || modal == Last) {
            return;
        }
        Last = modal;
        // Taken out of the queue before it runs, so the queue is already in its next state if the
        // answer processes events.
        TAnswer answer = std::move(Answers.front());
        Answers.pop_front();
        Poll.stop();  // an answer that waits processes events: no second answer meanwhile
        answer(modal);
        Poll.start();
    }
    std::deque<TAnswer> Answers;
    // A QPointer turns null when the window is destroyed, so a later window that happens to get
    // the same address is not mistaken for the old one.
    QPointer<QWidget> Last;  // a window is answered again once another was answered
    QTimer Poll;
    QElapsedTimer Deadline;
};

// Presses `button` once the answer has returned.
void Press(QAbstractButton* button) {
    // With the button as context the click is dropped if the button is destroyed before the timer
    // fires.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Compares the full caption, including the `&` of the shortcut, so "&Yes" has to be written that
// way. Without a match the test fails and the window stays open until the script's deadline closes
// it.
void PressText(QWidget* box, const QString& text) {
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            Press(button);
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

QString MessageText(QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    // A window that is no message box gives an empty text, so the caller's check for a phrase
    // fails instead of crashing.
    return message ? message->text() + "\n" + message->informativeText() : QString();
}

template <typename T>
T* As(QWidget* modal) {
    // A window of another type is reported by name and yields null; callers must check the result
    // before they use it.
    auto* dialog = qobject_cast<T*>(modal);
    EXPECT_NE(dialog, nullptr) << "another window opened: " << modal->objectName().toStdString();
    return dialog;
}

class BranchesWindowTest : public ::testing::Test {
protected:
    // Each test starts with a visible window that has finished one refresh of the working copy.
    // EXPECT is used because ASSERT returns from its function, which a constructor does not allow.
    BranchesWindowTest() {
        Form.show();
        EXPECT_TRUE(test::RefreshAndWait(Form, Repo.Wc));
    }
    // Triggers `entry` and answers the windows it opens; true once all are
    // answered and the window is idle again.
    bool Run(QAction* entry, std::vector<TAnswer> answers) {
        // Created before the trigger: the dialog may block inside trigger(), and then only this
        // timer can answer it.
        TModalScript script(std::move(answers));
        entry->trigger();
        return test::WaitFor([&] { return script.Done() && !Form.IsBusy(); });
    }
    std::string Svn(const std::vector<std::string>& args) { return Repo.Svn(Repo.Temp(), args); }
    // Asks the working copy itself, so the result changes with every switch and tells
    // independently of the window where the copy points.
    std::string Url() { return Repo.Svn(Repo.Wc, {"info", "--show-item", "url"}); }
    // Copies inside the repository, which costs one revision and leaves the working copy
    // untouched. The layout starts at revision 2, so called first in a test this makes r3.
    void MakeBranch() {
        Svn({"copy", "-q", "-m", "b1", Repo.Root + "/trunk", Repo.Root + "/branches/b1"});
    }

    test::TLayoutRepository Repo{test::Layouts().front()};
    // Repo comes first, so the window is destroyed before the repository and the working copy it
    // shows.
    test::TWindowFixture Fixture;
    TBrimlowMainForm& Form = *Fixture.Form;
};

TEST_F(BranchesWindowTest, StatusBarNamesTheLineAndMarksSwitchedItems) {
    EXPECT_EQ(Form.lblLine->text(), "trunk, revision 2");
    // This is r3 and the branch is r4, so the branch contains `sub` and the folder can be switched
    // to it.
    Repo.CommitFile(Repo.Wc, "sub/s.txt", "s\n");
    MakeBranch();
    Repo.Svn(Repo.Wc, {"update", "-q"});
    // Only the folder is switched. The copy's root stays on trunk, so the status bar must name
    // trunk and count one switched item.
    Repo.Svn(Repo.Wc, {"switch", "-q", Repo.Root + "/branches/b1/sub", "sub"});
    ASSERT_TRUE(test::RefreshAndWait(Form, Repo.Wc));

    EXPECT_EQ(Form.lblLine->text(), "trunk, revision 4  |  1 item switched");
    EXPECT_TRUE(Form.lblLine->property("switched").toBool());
    QAbstractItemModel* tree = Form.treeProjectView->model();
    QStringList captions;
    // Visits the top level only, which is where `sub` stands.
    for (int row = 0; row < tree->rowCount(); ++row) {
        captions << tree->index(row, 0).data().toString();
    }
    EXPECT_TRUE(captions.contains("sub  [switched]")) << captions.join(", ").toStdString();
}

TEST_F(BranchesWindowTest, SwitchCarriesALocalEditThereAndBack) {
    MakeBranch();
    // Left uncommitted, so that each switch has to carry the edit along.
    test::WriteFile(Repo.Wc + "/a.txt", "mine\n");
    auto pickBranch = [](QWidget* modal) {
        TSwitchDialog* dialog = As<TSwitchDialog>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->btnSwitch->isEnabled()) << "nothing chosen yet";
        QList<QTreeWidgetItem*> rows =
            dialog->Picker->listLines->findItems("branches/b1", Qt::MatchExactly);
        // Guards front() below, and makes sure the branch is listed exactly once.
        ASSERT_EQ(rows.size(), 1);
        dialog->Picker->listLines->setCurrentItem(rows.front());
        EXPECT_EQ(dialog->Picker->editLine->text(), "branches/b1");
        Press(dialog->btnSwitch);
    };
    ASSERT_TRUE(Run(Form.mnuSwitch, {pickBranch}));
    EXPECT_THAT(Url(), HasSubstr("/branches/b1"));
    EXPECT_THAT(Form.lblLine->text().toStdString(), HasSubstr("branches/b1, revision"));
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "mine\n");
    // RowOf gives a row number from 0 up, so this says that the edit is still listed as a local
    // change after the switch.
    EXPECT_GE(test::RowOf(Form.localView, "a.txt"), 0);

    auto typeTrunk = [](QWidget* modal) {
        TSwitchDialog* dialog = As<TSwitchDialog>(modal);
        ASSERT_TRUE(dialog);
        // The way back goes through the text field instead of the list; the short name is enough,
        // without a URL.
        dialog->Picker->editLine->setText("trunk");
        Press(dialog->btnSwitch);
    };
    ASSERT_TRUE(Run(Form.mnuSwitch, {typeTrunk}));
    EXPECT_THAT(Url(), HasSubstr("/trunk"));
    EXPECT_EQ(test::ReadFile(Repo.Wc + "/a.txt"), "mine\n");
    EXPECT_THAT(Form.lblLine->text().toStdString(), HasSubstr("trunk, revision"));
}

TEST_F(BranchesWindowTest, ABranchIsMadeWithItsCommentAndTheCopySwitchesToIt) {
    auto fillIn = [](QWidget* modal) {
        TBranchTagDialog* dialog = As<TBranchTagDialog>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Branch or Tag");
        EXPECT_FALSE(dialog->btnCreate->isEnabled());
        dialog->editName->setText("release-1");
        dialog->editComment->setPlainText("the first release");
        Press(dialog->btnCreate);
    };
    auto switchThere = [](QWidget* box) {
        EXPECT_THAT(MessageText(box).toStdString(), HasSubstr("Switch the working copy"));
        // The default is No, so a careless Return would not switch; the test has to choose Yes on
        // purpose.
        EXPECT_EQ(qobject_cast<QMessageBox*>(box)->defaultButton()->text(), "&No");
        PressText(box, "&Yes");
    };
    ASSERT_TRUE(Run(Form.mnuBranchTag, {fillIn, switchThere}));
    // The newest entry in the new branch's log is the copy itself, and it must carry the comment
    // from the dialog.
    EXPECT_THAT(Svn({"log", "-l1", Repo.Root + "/branches/release-1"}),
                HasSubstr("the first release"));
    EXPECT_THAT(Url(), HasSubstr("/branches/release-1"));
    EXPECT_THAT(Form.Memo1->toPlainText().toStdString(), HasSubstr("Svn copying"));
}

TEST_F(BranchesWindowTest, ACopyOfTheWorkingCopyAsksFirstAndTakesTheEditAlong) {
    test::WriteFile(Repo.Wc + "/a.txt", "mine\n");
    // Used for both runs below. The first run makes nothing, so the name v1 is still free for the
    // second.
    auto fromWorkingCopy = [](QWidget* modal) {
        TBranchTagDialog* dialog = As<TBranchTagDialog>(modal);
        ASSERT_TRUE(dialog);
        // Counts the edit to a.txt written above.
        EXPECT_THAT(dialog->rbFromWorkingCopy->text().toStdString(), HasSubstr("1 local change"));
        dialog->rbTag->setChecked(true);
        dialog->editName->setText("v1");
        dialog->rbFromWorkingCopy->setChecked(true);
        Press(dialog->btnCreate);
    };
    auto answer = [](const QString& button) {
        // The caption is captured by value, because the returned answer runs long after the
        // argument of this call is gone.
        return [button](QWidget* box) {
            EXPECT_THAT(MessageText(box).toStdString(),
                        HasSubstr("its local changes go into the new line"));
            EXPECT_THAT(MessageText(box).toStdString(), HasSubstr("a.txt"));
            EXPECT_EQ(qobject_cast<QMessageBox*>(box)->defaultButton()->text(), "Cancel");
            PressText(box, button);
        };
    };
    ASSERT_TRUE(Run(Form.mnuBranchTag, {fromWorkingCopy, answer("Cancel")}));
    // After Cancel the tags folder is still empty, so nothing was copied before the question was
    // answered.
    EXPECT_EQ(Svn({"ls", Repo.Root + "/tags"}), "");

    ASSERT_TRUE(Run(Form.mnuBranchTag, {fromWorkingCopy, answer("&Yes")}));
    // The edit was never committed to trunk, so its text can be in the tag only if the copy was
    // made from the working copy.
    EXPECT_EQ(Svn({"cat", Repo.Root + "/tags/v1/a.txt"}), "mine\n");
    EXPECT_THAT(Url(), HasSubstr("/trunk")) << "no switch is offered for a tag";
}

// Two commits on a branch; the preview lists both, and only the checked one arrives.
TEST_F(BranchesWindowTest, MergePreviewsThenTakesTheChosenRevisionOnly) {
    MakeBranch();
    std::string other = Repo.CheckOut("branches/b1");
    Repo.CommitFile(other, "b.txt", "b\n");
    Repo.CommitFile(other, "c.txt", "c\n");
    // The branch is r3, b.txt r4 and c.txt r5; the update brings the whole copy to r5.
    Repo.Svn(Repo.Wc, {"update", "-q"});
    auto pickRevision = [](QWidget* modal) {
        TMergeDialog* dialog = As<TMergeDialog>(modal);
        ASSERT_TRUE(dialog);
        dialog->Picker->editLine->setText("branches/b1");
        EXPECT_FALSE(dialog->btnMerge->isEnabled()) << "a preview comes first";
        dialog->btnPreview->click();
        // The preview runs in the background; the two revisions in the list tell that its result
        // has arrived.
        ASSERT_TRUE(test::WaitFor([&] { return dialog->listRevisions->count() == 2; }));
        EXPECT_THAT(dialog->memoPreview->toPlainText().toStdString(), HasSubstr("b.txt"));
        // each revision with its author, date and the first line of its message
        EXPECT_THAT(dialog->listRevisions->item(1)->text().toStdString(),
                    ::testing::MatchesRegex("r5  [^ ]+  .+  change"));
        // Rows count from 0, so item 1 is the second revision, r5, which added c.txt. r4 stays
        // unchecked.
        dialog->listRevisions->item(1)->setCheckState(Qt::Checked);
        EXPECT_EQ(dialog->Revisions(), std::vector<std::int32_t>{5});
        Press(dialog->btnMerge);
    };
    ASSERT_TRUE(Run(Form.mnuMerge, {pickRevision}));
    // c.txt came with r5 and b.txt with r4, so the two files show exactly which revisions were
    // merged.
    EXPECT_TRUE(std::filesystem::exists(Repo.Wc + "/c.txt"));
    EXPECT_FALSE(std::filesystem::exists(Repo.Wc + "/b.txt"));
    EXPECT_GE(test::RowOf(Form.localView, "c.txt"), 0) << "the merge stays a local change";
    EXPECT_THAT(Form.Memo1->toPlainText().toStdString(), HasSubstr("Svn merging"));
}

// The Merge dialog's "History…" shows the branch's history; two revisions
// selected there are previewed and merged alone, the one between them stays out.
TEST_F(BranchesWindowTest, RevisionsPickedInTheHistoryOfABranchAreMergedAlone) {
    MakeBranch();
    std::string other = Repo.CheckOut("branches/b1");
    // The commits become r4, r5 and r6 after the branch in r3. This message has more than one
    // line, so that the list can be checked for showing only the first.
    Repo.CommitFile(other, "b.txt", "b\n", "add b\n\nwith more to say");
    Repo.CommitFile(other, "c.txt", "c\n", "add c");
    Repo.CommitFile(other, "d.txt", "d\n", "add d");
    Repo.Svn(Repo.Wc, {"update", "-q"});
    auto showHistory = [](QWidget* modal) {
        TMergeDialog* dialog = As<TMergeDialog>(modal);
        ASSERT_TRUE(dialog);
        dialog->Picker->editLine->setText("branches/b1");
        Press(dialog->btnMergeHistory);
    };
    ASSERT_TRUE(Run(Form.mnuMerge, {showHistory}));
    QAbstractItemModel* log = Form.listviewLog->model();
    // Rows are awaited as well, because an idle window alone does not say that the log has
    // arrived.
    ASSERT_TRUE(test::WaitFor([&] { return !Form.IsBusy() && log->rowCount() > 0; }));
    EXPECT_EQ(Form.Notebook2->currentWidget(), Form.pageHistory);
    EXPECT_THAT(Form.lblHistoryPath->text().toStdString(), HasSubstr("/branches/b1"));
    // The newest revision stands first.
    EXPECT_EQ(log->index(0, 0).data().toString(), "6");
    EXPECT_TRUE(Form.btnLogMerge->isVisible());
    EXPECT_FALSE(Form.btnLogMerge->isEnabled()) << "nothing selected yet";
    // Looks the rows up by the revision they show, so the selection does not depend on their
    // position in the log.
    for (int row = 0; row < log->rowCount(); ++row) {
        const QString revision = log->index(row, 0).data().toString();
        if (revision == "4" || revision == "6") {
            // Select adds to the rows already chosen, where a plain setCurrentIndex would keep
            // only the last one; Rows extends it to the whole line.
            Form.listviewLog->selectionModel()->select(
                log->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    ASSERT_TRUE(Form.btnLogMerge->isEnabled());
    // Filled inside the dialog's answer and checked after the merge, when the dialog can no longer
    // be read.
    QStringList shown;
    QString preview;
    auto mergePicked = [&](QWidget* modal) {
        TMergeDialog* dialog = As<TMergeDialog>(modal);
        ASSERT_TRUE(dialog);
        // Preview is not pressed here: the dialog opened from the history prepares it by itself,
        // and an enabled Merge button tells that it is ready.
        ASSERT_TRUE(test::WaitFor([&] { return dialog->btnMerge->isEnabled(); }));
        for (int row = 0; row < dialog->listRevisions->count(); ++row) {
            QListWidgetItem* item = dialog->listRevisions->item(row);
            shown << (item->checkState() == Qt::Checked ? "[x] " : "[ ] ") + item->text();
        }
        // r5 is listed between the two but unchecked, so it must not appear here.
        EXPECT_EQ(dialog->Revisions(), (std::vector<std::int32_t>{4, 6}));
        preview = dialog->memoPreview->toPlainText();
        Press(dialog->btnMerge);
    };
    // Written out instead of calling Run, which takes a menu entry; here a button opens the
    // dialog.
    TModalScript script({mergePicked});
    Form.btnLogMerge->click();
    ASSERT_TRUE(test::WaitFor([&] { return script.Done() && !Form.IsBusy(); }));
    // Has to stop the test on a wrong count, since the next lines read three elements by index.
    ASSERT_EQ(shown.size(), 3) << shown.join("\n").toStdString();
    // The pattern must match the whole text, so anything after "add b" would fail, including the
    // rest of that commit message.
    EXPECT_THAT(shown[0].toStdString(), ::testing::MatchesRegex("\\[x\\] r4  [^ ]+  .+  add b"));
    EXPECT_THAT(shown[1].toStdString(), ::testing::MatchesRegex("\\[ \\] r5  .*  add c"));
    EXPECT_THAT(shown[2].toStdString(), ::testing::MatchesRegex("\\[x\\] r6  .*  add d"));
    EXPECT_THAT(preview.toStdString(), HasSubstr("d.txt"));
    EXPECT_THAT(preview.toStdString(), ::testing::Not(HasSubstr("c.txt")));
    EXPECT_TRUE(std::filesystem::exists(Repo.Wc + "/b.txt"));
    EXPECT_TRUE(std::filesystem::exists(Repo.Wc + "/d.txt"));
    EXPECT_FALSE(std::filesystem::exists(Repo.Wc + "/c.txt"));
    // The log names the two revisions separately; a range from 4 to 6 would have taken r5 along.
    EXPECT_THAT(Form.Memo1->toPlainText().toStdString(), HasSubstr("r4,6"));
    EXPECT_GE(test::RowOf(Form.localView, "d.txt"), 0) << "the merge stays a local change";
}

TEST_F(BranchesWindowTest, OtherLineShowsTheHistoryOfTheLineChosenAndWholeProjectComesBack) {
    MakeBranch();
    // Committed through a second checkout, so this message exists in the branch's history only and
    // tells it apart from that of the project.
    Repo.CommitFile(Repo.CheckOut("branches/b1"), "b.txt", "b\n", "on the branch");
    auto pickBranch = [](QWidget* modal) {
        THistoryLineDialog* dialog = As<THistoryLineDialog>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->btnShowHistory->isEnabled());
        QList<QTreeWidgetItem*> rows =
            dialog->Picker->listLines->findItems("branches/b1", Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dialog->Picker->listLines->setCurrentItem(rows.front());
        Press(dialog->btnShowHistory);
    };
    TModalScript script({pickBranch});
    Form.btnHistoryLine->click();
    QAbstractItemModel* log = Form.listviewLog->model();
    ASSERT_TRUE(test::WaitFor([&] { return script.Done() && !Form.IsBusy(); }));
    ASSERT_GT(log->rowCount(), 0);
    // Column 3 holds the commit message, and row 0 is the newest commit.
    EXPECT_EQ(log->index(0, 3).data().toString(), "on the branch");
    // Several rows can be selected while another line's history is shown, which picking revisions
    // for a merge needs. Back on the whole project this returns to a single row and the Merge
    // button is hidden.
    EXPECT_EQ(Form.listviewLog->selectionMode(), QAbstractItemView::ExtendedSelection);

    Form.btnHistoryAll->click();
    ASSERT_TRUE(test::WaitFor([&] { return !Form.IsBusy() && log->rowCount() > 0; }));
    EXPECT_NE(log->index(0, 3).data().toString(), "on the branch");
    EXPECT_FALSE(Form.btnLogMerge->isVisible());
    EXPECT_EQ(Form.listviewLog->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(BranchesWindowTest, ARefusedMergeSaysWhyAndOffersUpdateProject) {
    MakeBranch();
    Repo.CommitFile(Repo.CheckOut("branches/b1"), "b.txt", "b\n");
    // This commit is r5 and moves only a.txt there; the rest of the copy stays at r2, and svn
    // refuses to merge into such a mixed copy.
    Repo.CommitFile(Repo.Wc, "a.txt", "changed\n");  // leaves the copy at two revisions
    auto mergeAll = [](QWidget* modal) {
        TMergeDialog* dialog = As<TMergeDialog>(modal);
        ASSERT_TRUE(dialog);
        // The last part of the branch's name is enough for the picker.
        dialog->Picker->editLine->setText("b1");
        dialog->btnPreview->click();
        // The button is enabled again when the preview has finished, whatever its result.
        ASSERT_TRUE(test::WaitFor([&] { return dialog->btnPreview->isEnabled(); }));
        Press(dialog->btnMerge);
    };
    // Keeps the text of the refusal, since the message box is gone by the time it is checked.
    QString said;
    auto refusal = [&said](QWidget* box) {
        said = MessageText(box);
        PressText(box, "Update Project");
    };
    ASSERT_TRUE(Run(Form.mnuMerge, {mergeAll, refusal}));
    EXPECT_THAT(said.toStdString(), HasSubstr("Merge failed"));
    EXPECT_THAT(said.toStdString(), HasSubstr("mixed-revision"));
    // The update offered by the message is no second attempt: the merge itself has not happened.
    EXPECT_FALSE(std::filesystem::exists(Repo.Wc + "/b.txt"));
    EXPECT_THAT(Form.Memo1->toPlainText().toStdString(), HasSubstr("Merge failed"));
    EXPECT_THAT(Form.Memo1->toPlainText().toStdString(), HasSubstr("Svn updating project"));
    // The branch is r3, its file r4 and the change on trunk r5, so the copy's root has moved from
    // r2 to the newest revision.
    EXPECT_EQ(Repo.Svn(Repo.Wc, {"info", "--show-item", "revision"}), "5\n");
}

TEST_F(BranchesWindowTest, TheBrowserStopsAListingAndListsTheFolderWhenOpenedAgain) {
    MakeBranch();
    // svn's listing of the branches hangs until stopped; everything else is svn's own.
    Form.Options.SvnExe = test::WriteScript(
        Repo.Temp(), "slowls",
        "if [ \"$1\" = ls ]; then case \"$*\" in *branches*) exec sleep 600;; esac; fi\n"
        "exec svn \"$@\"\n");
    // Runs entirely inside the browser's own event loop: stops a listing that hangs, then lists
    // the same folder again with the real svn.
    auto stopThenList = [&](QWidget* modal) {
        TRepositoryBrowser* browser = As<TRepositoryBrowser>(modal);
        ASSERT_TRUE(browser);
        TRepositoryModel* model = browser->Model;
        // The listing of the root has to finish first, otherwise the branches folder is not in the
        // model yet.
        ASSERT_TRUE(test::WaitFor([&] { return !Form.IsBusy() && !browser->IsListing(); }));
        QModelIndex branches = model->IndexOf(Repo.Root + "/branches");
        ASSERT_TRUE(branches.isValid());
        browser->treeRepository->expand(branches);
        // Stop makes sense only once the listing runs, so both the window and the browser must
        // report it.
        ASSERT_TRUE(test::WaitFor([&] { return Form.IsBusy() && browser->IsListing(); }));
        ASSERT_TRUE(browser->btnStopListing->isEnabled());
        browser->btnStopListing->click();
        ASSERT_TRUE(test::WaitFor([&] { return !Form.IsBusy() && !browser->IsListing(); }));
        // The folder returns to Unlisted and is collapsed again, which lets the next expand ask
        // svn anew instead of showing an empty folder.
        EXPECT_EQ(model->ListingOf(branches), TRepositoryModel::TListing::Unlisted);
        EXPECT_FALSE(browser->treeRepository->isExpanded(branches));
        EXPECT_THAT(browser->lblBrowseState->text().toStdString(), HasSubstr("cancelled"));

        // Takes the script out of the way; the browser uses the new program from its next listing
        // on.
        Form.Options.SvnExe = "svn";
        browser->treeRepository->expand(branches);
        ASSERT_TRUE(test::WaitFor([&] { return model->rowCount(branches) == 1; }));
        EXPECT_EQ(model->index(0, TRepositoryModel::colLine, branches).data(),
                  QVariant("branches/b1"));
        // Leaves without a choice, which is what the caller below receives as nullopt.
        browser->reject();
    };
    TModalScript script({stopThenList});
    // Returns only after the answer has closed the browser, so no further wait is needed before
    // checking the script.
    EXPECT_EQ(Form.BrowseRepository(&Form, Repo.Root, ""), std::nullopt);
    EXPECT_TRUE(script.Done());
}

// A repository whose folder "big" holds ten thousand folders, made in one
// load. Ten thousand new files in one commit take long on a disk-backed
// temporary folder: the repository goes to memory where there is a tmpfs.
class TBigRepository {
public:
    static constexpr int Entries = 10000;
    // An empty argument is passed where /dev/shm does not exist.
    TBigRepository() : Dir(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "") {
        std::string repo = Dir.Path() + "/repo";
        RunProcess(Dir.Path(), {"create", repo}, nullptr, nullptr, "svnadmin");
        // One text describes a single revision holding all folders, so svnadmin loads them in one
        // step instead of many commits. Parents are written before their children, because a node
        // can be added only to a folder that exists.
        std::string dump = "SVN-fs-dump-format-version: 2\n\nRevision-number: 1\n" + Props();
        for (std::string folder : {"trunk", "branches", "tags", "big"}) {
            dump += Folder(folder);
        }
        for (int at = 0; at < Entries; ++at) {
            // The number is padded with zeros to five digits, so 7 becomes big/f00007. That keeps
            // the order by name equal to the order by number, and f09999 comes last.
            dump += Folder(QString("big/f%1").arg(at, 5, 10, QChar('0')).toStdString());
        }
        RunProcess({.Args = {"load", "-q", "--no-flush-to-disk", repo},
                    .Program = "svnadmin",
                    .Input = dump});
        // The path is absolute and brings its own slash, which makes three in the URL.
        Root = "file://" + repo;
        Wc = Dir.Path() + "/wc";
        // Only trunk is checked out, so the big folder never reaches the working copy.
        test::RunSvnOk(Dir.Path(), {"checkout", "-q", Root + "/trunk", Wc});
    }
    std::string Root;
    std::string Wc;

private:
    static std::string Props() {
        // Both lengths are 10 because the block is "PROPS-END" with its newline: nine characters
        // and one.
        return "Prop-content-length: 10\nContent-length: 10\n\nPROPS-END\n\n";
    }
    static std::string Folder(const std::string& path) {
        return "Node-path: " + path + "\nNode-kind: dir\nNode-action: add\n" + Props();
    }
    test::TTempDir Dir;
};

TEST(RepositoryBrowserTest, ListsTenThousandFoldersInTheBackgroundAndChoosesOne) {
    TBigRepository repo;
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    ASSERT_TRUE(test::RefreshAndWait(form, repo.Wc));
    auto browse = [](QWidget* modal) {
        TSwitchDialog* dialog = As<TSwitchDialog>(modal);
        ASSERT_TRUE(dialog);
        // Browse opens a window of its own, so it must be pressed after this answer has returned;
        // otherwise the stopped timer could not answer the browser.
        Press(dialog->Picker->btnBrowse);
    };
    auto openBig = [&form, &repo](QWidget* modal) {
        TRepositoryBrowser* browser = As<TRepositoryBrowser>(modal);
        ASSERT_TRUE(browser);
        TRepositoryModel* model = browser->Model;
        // Opened towards the copy's own line: the root is listed, trunk chosen.
        ASSERT_TRUE(test::WaitFor([&] { return !form.IsBusy() && !browser->IsListing(); }));
        EXPECT_EQ(browser->editBrowseUrl->text().toStdString(), repo.Root + "/trunk");
        QModelIndex trunk = model->IndexOf(repo.Root + "/trunk");
        // Takes the same row in another column to read the line's name next to its folder.
        EXPECT_EQ(model->index(trunk.row(), TRepositoryModel::colLine, trunk.parent()).data(),
                  QVariant("trunk"));
        QModelIndex big = model->IndexOf(repo.Root + "/big");
        ASSERT_TRUE(big.isValid());
        EXPECT_EQ(model->ListingOf(big), TRepositoryModel::TListing::Unlisted) << "listed lazily";
        // While svn lists the folder, the window goes on handling events.
        int ticks = 0;
        QTimer tick;
        // An interval of 0 fires on every pass of the event loop, and only ticks during the
        // listing count. A window blocked by svn would leave the count at 0.
        QObject::connect(&tick, &QTimer::timeout, [&] { ticks += form.IsBusy() ? 1 : 0; });
        tick.start(0);
        browser->treeRepository->expand(big);
        ASSERT_TRUE(test::WaitFor([&] { return model->rowCount(big) == TBigRepository::Entries; }));
        EXPECT_GT(ticks, 0);
        // Rows start at 0, so the last one is 9999.
        QModelIndex last = model->index(TBigRepository::Entries - 1, 0, big);
        EXPECT_EQ(last.data().toString(), "f09999");
        browser->treeRepository->scrollTo(last);
        browser->treeRepository->setCurrentIndex(last);
        EXPECT_THAT(browser->lblBrowseState->text().toStdString(), HasSubstr("10000 entries"));
        Press(browser->btnChoose);
    };
    // The switch dialog is the active window again once the browser is hidden, before
    // the browser's exec returns and the choice reaches the picker: look once it has.
    std::string chosen;
    QPointer<TSwitchDialog> switchDialog;
    std::function<void()> lookAtChoice = [&] {
        if (switchDialog && switchDialog->Picker->Word().isEmpty()) {
            // Tries again every 10 ms until the picker has a word. The function passes itself on
            // and therefore has to stay alive until the last attempt.
            QTimer::singleShot(10, lookAtChoice);
            return;
        }
        ASSERT_TRUE(switchDialog);
        chosen = switchDialog->Picker->Word().toStdString();
        EXPECT_TRUE(switchDialog->btnSwitch->isEnabled());
        // Closes without switching: the test is about the choice, not about moving the copy to an
        // empty folder.
        switchDialog->reject();
    };
    auto seeChoice = [&](QWidget* modal) {
        switchDialog = As<TSwitchDialog>(modal);
        ASSERT_TRUE(switchDialog);
        QTimer::singleShot(0, lookAtChoice);
    };
    // The switch dialog appears twice, first to open the browser and then to show the choice. The
    // second time counts as new because the browser was answered in between.
    TModalScript script({browse, openBig, seeChoice});
    form.mnuSwitch->trigger();
    // Done() alone would be too early, since the last answer only schedules the look at the
    // choice; `chosen` is filled when that has happened.
    ASSERT_TRUE(test::WaitFor([&] { return script.Done() && !chosen.empty() && !form.IsBusy(); }));
    EXPECT_EQ(chosen, repo.Root + "/big/f09999");
    EXPECT_TRUE(test::WaitIdle(form));
}

}  // namespace
}  // namespace brimlow
