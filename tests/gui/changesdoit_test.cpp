// "Do It!" against a real repository: commits from the local list with and
// without the comment dialog, updates from the repository list, a cancelled
// dialog, and the double click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "gui/changelists.h"

namespace brimlow {
namespace {

using test::TWindowFixture;
namespace fs = std::filesystem;

// Works the changes page as a user would, with clicks, keys and menu entries, and then asks the
// repository or the working copy what came of it. A change is made in Local or committed from
// Other, which plays a second user. A scan fills the two lists, a row is selected, and "Do It!"
// starts the work in the background. WaitIdle must come before results are read, since the lists
// and files change while the window is busy.
class ChangesDoItTest : public ::testing::Test {
protected:
    // Clicks are aimed at row positions, so the window must be on screen first. If it isn't
    // exposed, the fatal failure in SetUp makes gtest skip the test body.
    void SetUp() override { test::ShowWindow(Form()); }
    TBrimlowMainForm& Form() { return *Fixture.Form; }

    // Changes readme.txt in Local and scans.
    void ChangeLocally() {
        Box.Write(Box.Local, "readme.txt", "changed here\n");
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
        // Demands exactly one row, so the tests can take readme.txt for the whole list.
        ASSERT_EQ(test::Paths(Form().localView), std::vector<std::string>{"readme.txt"});
    }
    std::string HeadRevision() {
        // Asks the URL rather than the working copy, so the answer is the newest revision in the
        // repository, not the one Local was last updated to.
        return test::RunSvnOk(Box.Temp(), {"info", "--show-item", "revision", Box.RepoUrl});
    }
    // The log message of the newest revision.
    std::string HeadMessage() {
        // The XML form encloses the message in tags, so it can be cut out exactly. For
        // "<msg>hi</msg>" start is 0 and end is 7, and substr(5, 2) gives "hi". Without the tag
        // the result is "(none)".
        std::string log = test::RunSvnOk(Box.Temp(), {"log", "-r", "HEAD", "--xml", Box.RepoUrl});
        std::size_t start = log.find("<msg>");
        std::size_t end = log.find("</msg>");
        return start == std::string::npos ? "(none)" : log.substr(start + 5, end - start - 5);
    }
    bool WaitIdle() {
        return test::WaitFor([this] { return !Form().IsBusy(); });
    }

    test::TSvnSandbox Box;
    TWindowFixture Fixture;
};

TEST_F(ChangesDoItTest, CommitFromTheLocalListTakesTheCommentTypedInTheDialog) {
    ChangeLocally();
    // Differs from the text typed later, so the log message shows which of the two was used.
    Form().Options.DefaultComments = "proposed";
    test::ClickRow(Form().localView, "readme.txt");
    // Filled while the dialog is open and compared after it has closed, when its fields can no
    // longer be relied on.
    QString shownFiles;
    QString shownComment;
    test::WithModal(
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<TCommitForm*>(modal);
            // Inside a lambda a failed ASSERT leaves just the lambda, which is enough to keep the
            // null pointer from being used.
            ASSERT_NE(dialog, nullptr);
            shownFiles = dialog->Memo2->toPlainText();
            shownComment = dialog->Memo1->toPlainText();
            dialog->Memo1->setPlainText("typed by me");
            dialog->Button1->click();
        },
        [&] { Form().btnDoIt->click(); });
    EXPECT_EQ(shownFiles, "readme.txt");
    EXPECT_EQ(shownComment, "proposed");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(HeadMessage(), "typed by me");
    EXPECT_TRUE(test::Paths(Form().localView).empty());
}

TEST_F(ChangesDoItTest, DoubleClickWithoutTheDialogCommitsWithAnEmptyComment) {
    ChangeLocally();
    Form().Options.ShowCommitForm = false;
    // Set although no dialog appears: the proposed text must not slip into the commit when the
    // user hasn't seen it.
    Form().Options.DefaultComments = "proposed";
    std::string before = HeadRevision();
    test::DoubleClickRow(Form().localView, "readme.txt");
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(HeadRevision(), before);
    // the window passes an empty comment, which the back end sends as one blank
    EXPECT_EQ(HeadMessage(), " ");
    EXPECT_TRUE(test::Paths(Form().localView).empty());
}

TEST_F(ChangesDoItTest, DoItOnTheRepositoryListBringsTheIncomingChange) {
    Box.Write(Box.Other, "readme.txt", "from the other user\n");
    Box.CommitAll(Box.Other);
    ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    test::ClickRow(Form().remoteView, "readme.txt");
    bool dialogShown = false;
    // No dialog is expected for an update. If one came up, the callback would note it and close
    // it, so the test would fail instead of hanging.
    test::WithModal(
        [&](QWidget* modal) {
            dialogShown = true;
            modal->close();
        },
        [&] { Form().mnuDoIt->trigger(); });
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(test::ReadFile(Box.Local + "/readme.txt"), "from the other user\n");
    EXPECT_TRUE(test::Paths(Form().remoteView).empty());
}

TEST_F(ChangesDoItTest, EnterOnTheSelectedRowsRunsDoIt) {
    Box.Write(Box.Other, "readme.txt", "from the other user\n");
    Box.CommitAll(Box.Other);
    ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    test::ClickRow(Form().remoteView, "readme.txt");
    // The key goes to the list itself, which tests the list's own handling of Enter rather than
    // the window-wide Ctrl+Enter.
    QTest::keyClick(Form().remoteView, Qt::Key_Return);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(test::ReadFile(Box.Local + "/readme.txt"), "from the other user\n");
}

TEST_F(ChangesDoItTest, CtrlEnterRunsDoItFromAnywhereInTheWindow) {
    ChangeLocally();
    test::ClickRow(Form().localView, "readme.txt");
    bool dialogShown = false;
    test::WithModal(
        [&](QWidget* modal) {
            // The cast gives null for any other dialog, so the flag stands for the commit dialog
            // alone. Closing it cancels, so no commit follows to wait for.
            dialogShown = qobject_cast<TCommitForm*>(modal) != nullptr;
            modal->close();
        },
        [&] { QTest::keyClick(Form().editMasks, Qt::Key_Return, Qt::ControlModifier); });
    EXPECT_TRUE(dialogShown);
}

// After its action changes, a row stays selected in the list it moved to, so
// "Do It!" acts on it at once.
TEST_F(ChangesDoItTest, AMovedRowStaysSelectedAndDoItRunsIt) {
    ChangeLocally();
    test::ClickRow(Form().localView, "readme.txt");
    Form().mnuRemToLocal->trigger();  // moves to the repository side
    EXPECT_EQ(Form().CurrentView, Form().remoteView);
    EXPECT_EQ(test::SelectedPaths(Form().remoteView), std::vector<std::string>{"readme.txt"});
    ASSERT_TRUE(Form().btnDoIt->isEnabled());
    // Taking the repository's version discards the local edit, so the window asks first and the
    // test has to confirm.
    test::WithModal([](QWidget* modal) { test::PressButton(modal, "Go ahead"); },
                    [&] { Form().btnDoIt->click(); });
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(test::ReadFile(Box.Local + "/readme.txt"), "changed here\n");
}

// Both sides of a move take the action chosen for one of them, whichever is
// chosen; "Do It!" then carries out the move as one change.
TEST_F(ChangesDoItTest, AnActionOnOneSideOfAMoveAppliesToBothRows) {
    // Pointers to members let the table name a menu entry and a list without a window at hand;
    // they are applied to Form() inside the loop.
    struct TCase {
        const char* Chosen;
        QAction* TBrimlowMainForm::*Menu;
        QTreeView* TBrimlowMainForm::*List;  // where both rows are afterwards
        const char* Action;
    };
    const TCase cases[] = {
        {"moved.txt", &TBrimlowMainForm::mnuRemToLocal, &TBrimlowMainForm::remoteView,
         "Update local file"},
        {"readme.txt", &TBrimlowMainForm::mnuLocalToRemote, &TBrimlowMainForm::localView,
         "Upload to remote"},
    };
    // The cases share one sandbox and their order matters. The first undoes the move, so the
    // second can make the same move again; the second commits it, and the checks after the loop
    // look at that state.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Chosen);
        test::RunSvnOk(Box.Local, {"update", "-q"});
        test::RunSvnOk(Box.Local, {"mv", "-q", "readme.txt", "moved.txt"});
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
        test::ClickRow(Form().localView, c.Chosen);
        (Form().*c.Menu)->trigger();
        QTreeView* list = Form().*c.List;
        std::vector<std::string> actions;
        for (const test::TShownRow& row : test::Rows(list)) {
            actions.push_back(row.Path + ": " + row.Action);
        }
        // The order of the rows isn't part of the rule, so both are compared without it.
        EXPECT_THAT(actions, testing::UnorderedElementsAre(std::string("moved.txt: ") + c.Action,
                                                           std::string("readme.txt: ") + c.Action));
        // One row was clicked, yet both must be selected, since "Do It!" acts on the selection.
        EXPECT_THAT(test::SelectedPaths(list),
                    testing::UnorderedElementsAre("moved.txt", "readme.txt"));
        // Without the comment dialog the upload can run straight through, so the callback below
        // just has to answer a confirmation.
        Form().Options.ShowCommitForm = false;
        test::WithModal([](QWidget* modal) { test::PressButton(modal, "Go ahead"); },
                        [&] { Form().btnDoIt->click(); });
        ASSERT_TRUE(WaitIdle());
        // Empty output means no pending change and no unversioned leftover in the working copy.
        EXPECT_EQ(test::RunSvnOk(Box.Local, {"status"}), "");
    }
    // the undone move left nothing behind; the uploaded one is one commit
    EXPECT_FALSE(fs::exists(Box.Local + "/readme.txt"));
    EXPECT_EQ(test::ReadFile(Box.Local + "/moved.txt"), "read me\n");
    // With -v the log names the source of a copy. "(from /readme.txt:1)" shows that the file kept
    // its history instead of arriving as a new one.
    EXPECT_THAT(test::RunSvnOk(Box.Temp(), {"log", "-v", "-l1", Box.RepoUrl}),
                testing::HasSubstr("/moved.txt (from /readme.txt:1)"));
}

TEST_F(ChangesDoItTest, ACancelledDialogStartsNothing) {
    ChangeLocally();
    std::string before = HeadRevision();
    test::ClickRow(Form().localView, "readme.txt");
    test::WithModal([](QWidget* modal) { qobject_cast<TCommitForm*>(modal)->Button2->click(); },
                    [&] { Form().btnDoIt->click(); });
    // Checked without waiting: after Cancel nothing may have been started, so there is nothing to
    // wait for.
    EXPECT_FALSE(Form().IsBusy());
    // No batch may be left behind either.
    EXPECT_EQ(Form().WorkItems, nullptr);
    EXPECT_EQ(HeadRevision(), before);
    std::vector<test::TShownRow> rows = test::Rows(Form().localView);
    // Stops the test before rows[0] is read from an empty list.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Action, "Upload to remote");
}

}  // namespace
}  // namespace brimlow
