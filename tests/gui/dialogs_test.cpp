// The commit dialog, the preferences dialog and the new-project dialog.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "support/guitest.h"

namespace brimlow {
namespace {

using test::PressButton;
using test::WithModal;

// Commit and Prefs are bound to the dialogs the fixture made at the start, so Fixture has to be
// declared before them. A test that deletes a dialog or reopens the fixture must afterwards go by
// the pointer in Fixture or by the new object, since these references do not follow.
class DialogsTest : public ::testing::Test {
protected:
    test::TWindowFixture Fixture;
    TCommitForm& Commit = *Fixture.CommitForm;
    TPrefForm& Prefs = *Fixture.PrefForm;
};

TEST_F(DialogsTest, CommitDialogReturnsTheCommentExactlyAsTyped) {
    std::vector<std::string> files = {"src/a.pas", "readme.txt", "doc/b c.txt"};
    std::string comment = "default";
    bool ok = false;
    // The first function acts on the dialog while the second, which opens it, is still waiting for
    // it to close. Results such as `ok` are therefore set only once WithModal has returned.
    WithModal(
        [&](QWidget* dialog) {
            EXPECT_EQ(dialog, &Commit);
            EXPECT_EQ(Commit.windowTitle(), "Commiting 3 file(s)");
            EXPECT_EQ(Commit.Memo2->toPlainText(), "src/a.pas\nreadme.txt\ndoc/b c.txt");
            EXPECT_EQ(Commit.Memo1->toPlainText(), "default");
            Commit.Memo2->setPlainText("edited list is ignored");
            // The outer spaces are there to show that the comment is not trimmed on its way back.
            Commit.Memo1->setPlainText("  first line\nsecond line  ");
            Commit.Button1->click();
        },
        [&] { ok = ShowCommitDialog(&files, comment, false); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(comment, "  first line\nsecond line  ");
}

TEST_F(DialogsTest, BlankCommentIsRefusedUnlessAllowed) {
    std::vector<std::string> files = {"a.txt"};
    std::string comment;
    bool refused = false;
    bool ok = false;
    WithModal(
        [&](QWidget*) {
            // Spaces, a tab and a line feed together still count as blank.
            Commit.Memo1->setPlainText(" \t\n ");
            // The click opens a message box and does not return until that is closed, so it needs
            // a WithModal of its own inside the outer one. When the inner one returns, the box is
            // gone and the commit dialog can be checked.
            WithModal(
                [&](QWidget* box) {
                    auto* message = qobject_cast<QMessageBox*>(box);
                    // A failed check leaves this inner function only, before the null pointer is
                    // used.
                    ASSERT_NE(message, nullptr);
                    refused = message->text() == "Sorry, you need to comment your changes";
                    message->accept();
                },
                [&] { Commit.Button1->click(); });
            EXPECT_TRUE(Commit.isVisible()) << "the dialog must stay open";
            Commit.Memo1->setPlainText("now commented");
            Commit.Button1->click();
        },
        [&] { ok = ShowCommitDialog(&files, comment, false); });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ok);
    EXPECT_EQ(comment, "now commented");

    // With the last argument true the same blank comment is accepted at the first click. An empty
    // file list still opens the dialog; only a null list does not.
    std::vector<std::string> none;
    comment = "";
    WithModal(
        [&](QWidget*) {
            EXPECT_EQ(Commit.windowTitle(), "Commiting 0 file(s)");
            Commit.Button1->click();
        },
        [&] { ok = ShowCommitDialog(&none, comment, true); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(comment, "");
}

// The comment field has the cursor; the comments confirmed last are offered,
// newest first, also after a restart, and choosing one puts it in the field.
TEST_F(DialogsTest, CommitDialogOffersTheRecentCommentsWithTheCursorInTheComment) {
    std::vector<std::string> files = {"a.txt"};
    // Confirms one comment through the dialog; blank ones are allowed so that the "   " below gets
    // through and can be seen to be left out of the list.
    auto commit = [&](const QString& typed) {
        std::string comment;
        WithModal(
            [&](QWidget*) {
                Commit.Memo1->setPlainText(typed);
                Commit.Button1->click();
            },
            [&] { ShowCommitDialog(&files, comment, true); });
    };
    // One more than the ten that are kept. After the loop 11 to 2 remain; the two-line comment
    // pushes out 2, and "comment 5" then moves up from within the list, so nothing else drops out
    // and 3 is still last.
    for (int i = 1; i <= 11; ++i) {
        commit(QString("comment %1").arg(i));
    }
    // The line break and the backslash have to survive being stored and read back after the
    // restart.
    commit("two lines\nwith a \\ backslash");
    commit("comment 5");  // moves to the top, not twice
    commit("   ");        // a blank one is not kept
    // Closing and opening the fixture plays the part of a restart. Commit belongs to the dialog
    // from before it, so the rest of the test uses `again`.
    Fixture.Close();
    Fixture.Open();
    TCommitForm& again = *Fixture.CommitForm;

    QStringList offered;
    QWidget* focused = nullptr;
    std::string comment;
    WithModal(
        [&](QWidget*) {
            focused = again.focusWidget();
            for (int i = 0; i < again.cbRecentComments->count(); ++i) {
                // Reads the item's data, which holds the whole comment with its line break.
                offered << again.cbRecentComments->itemData(i).toString();
            }
            // Nothing is chosen beforehand, so opening the list does not replace the comment.
            EXPECT_EQ(again.cbRecentComments->currentIndex(), -1);
            again.cbRecentComments->setCurrentIndex(1);
            // Qt sends activated only when a user picks an item, not on setCurrentIndex, so the
            // test sends it itself. Index 1 is the two-line comment, which must then be the one
            // returned.
            emit again.cbRecentComments->activated(1);
            again.Button1->click();
        },
        [&] { ShowCommitDialog(&files, comment, false); });
    EXPECT_EQ(focused, again.Memo1);
    EXPECT_EQ(offered, QStringList({"comment 5", "two lines\nwith a \\ backslash", "comment 11",
                                    "comment 10", "comment 9", "comment 8", "comment 7",
                                    "comment 6", "comment 4", "comment 3"}));
    EXPECT_EQ(comment, "two lines\nwith a \\ backslash");
}

TEST_F(DialogsTest, DoubleClickingAFileOfTheCommitListShowsItsChanges) {
    std::vector<std::string> files = {"src/a.pas", "doc/b c.txt"};
    std::string comment;
    std::vector<std::string> shown;
    WithModal(
        [&](QWidget*) {
            QPlainTextEdit* list = Commit.Memo2;
            // The list has one file per line, and blocks count from 0, so block 1 is "doc/b
            // c.txt".
            QTextBlock second = list->document()->findBlockByNumber(1);
            // The cursor rectangle marks the start of that line in viewport coordinates; four
            // pixels to the right lands on its text. The viewport is the widget that gets mouse
            // events in a scrolling editor.
            QPoint at = list->cursorRect(QTextCursor(second)).center() + QPoint(4, 0);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            Commit.Button2->click();
        },
        [&] {
            ShowCommitDialog(&files, comment, true,
                             [&](const std::string& path) { shown.push_back(path); });
        });
    // The whole line is the path, including its space, and one double click asks for it once.
    EXPECT_EQ(shown, std::vector<std::string>{"doc/b c.txt"});
}

TEST_F(DialogsTest, CancelLeavesTheCommentAndNoListShowsNothing) {
    std::vector<std::string> files = {"a.txt"};
    std::string comment = "keep me";
    // Starts as true so that the false checked below must come from the dialog.
    bool ok = true;
    WithModal(
        [&](QWidget*) {
            Commit.Memo1->setPlainText("typed but cancelled");
            Commit.Button2->click();
        },
        [&] { ok = ShowCommitDialog(&files, comment, true); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(comment, "keep me");
    // Called without WithModal: no dialog may open here, since nothing would close it and the test
    // would hang.
    EXPECT_FALSE(ShowCommitDialog(nullptr, comment, true));
}

TEST_F(DialogsTest, UncheckingTheCommitDialogGreysAndChecksEmptyComments) {
    TVersionControlUIOptions options;
    options.DefaultComments = "kept";
    bool ok = false;
    WithModal(
        [&](QWidget*) {
            EXPECT_TRUE(Prefs.CheckBox1->isChecked());
            EXPECT_TRUE(Prefs.CheckBox2->isEnabled());
            EXPECT_FALSE(Prefs.CheckBox2->isChecked());
            // Without the commit dialog there is nowhere to type a comment, so empty ones have to
            // be allowed: the second box is checked and locked along with the first.
            Prefs.CheckBox1->setChecked(false);
            EXPECT_FALSE(Prefs.CheckBox2->isEnabled());
            EXPECT_TRUE(Prefs.CheckBox2->isChecked());
            Prefs.svnExeEdit->setText(" /opt/svn ");
            Prefs.btnOk->click();
        },
        [&] { ok = ShowPreferences(options); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(options.ShowCommitForm);
    EXPECT_TRUE(options.AllowEmptyComments);
    // The path is returned with its outer spaces, as typed.
    EXPECT_EQ(options.SvnExe, " /opt/svn ");
    // The dialog must carry over an option that was not edited in it.
    EXPECT_EQ(options.DefaultComments, "kept");
}

TEST_F(DialogsTest, EnterInPreferencesPressesOk) {
    TVersionControlUIOptions options;
    InitUIOptions(options);
    bool ok = false;
    test::WithModal(
        [&](QWidget*) {
            Prefs.svnExeEdit->setFocus();
            Prefs.svnExeEdit->setText("/opt/svn/bin/svn");
            // The key goes to the edit field, not to the button, so ShowPreferences returns true
            // only if Enter there acts as Ok.
            QTest::keyClick(Prefs.svnExeEdit, Qt::Key_Return);
        },
        [&] { ok = ShowPreferences(options); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(options.SvnExe, "/opt/svn/bin/svn");
    EXPECT_FALSE(Prefs.isVisible());
}

TEST_F(DialogsTest, CancelChangesNoOption) {
    TVersionControlUIOptions options;
    // With these two values the second box is shown checked although its option is false. Cancel
    // must not write that shown state back, which the comparison with `before` verifies.
    options.ShowCommitForm = false;
    options.AllowEmptyComments = false;
    TVersionControlUIOptions before = options;
    WithModal(
        [&](QWidget*) {
            EXPECT_TRUE(Prefs.CheckBox2->isChecked()) << "shown greyed and checked";
            EXPECT_FALSE(Prefs.CheckBox2->isEnabled());
            Prefs.CheckBox1->setChecked(true);
            Prefs.svnExeEdit->setText("other");
            Prefs.btnCancel->click();
        },
        [&] { EXPECT_FALSE(ShowPreferences(options)); });
    EXPECT_EQ(options.ShowCommitForm, before.ShowCommitForm);
    EXPECT_EQ(options.AllowEmptyComments, before.AllowEmptyComments);
    EXPECT_EQ(options.SvnExe, before.SvnExe);
}

TEST_F(DialogsTest, TheFileChooserFillsTheProgramPath) {
    test::TTempDir dir;
    std::string program = test::WriteScript(dir.Path(), "mysvn", "exit 0\n");
    TVersionControlUIOptions options;
    WithModal(
        [&](QWidget*) {
            // Button1 opens the file chooser on top of the preferences, so it is handled by an
            // inner WithModal that ends before the path is checked.
            WithModal(
                [&](QWidget* chooser) {
                    auto* files = qobject_cast<QFileDialog*>(chooser);
                    ASSERT_NE(files, nullptr) << chooser->metaObject()->className();
                    // "fileNameEdit" is the object name Qt gives the name field of its own file
                    // dialog; the system's native chooser would not offer such a child.
                    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromStdString(program));
                    // QFileDialog's accept is protected, so it is called by name through the meta
                    // object.
                    QMetaObject::invokeMethod(files, "accept");
                },
                [&] { Prefs.Button1->click(); });
            EXPECT_EQ(Prefs.svnExeEdit->text().toStdString(), program);
            Prefs.btnOk->click();
        },
        [&] { ShowPreferences(options); });
    EXPECT_EQ(options.SvnExe, program);
}

TEST_F(DialogsTest, NewProjectOpensOnceNonModal) {
    TNewProjectDialog& dialog = *Fixture.NewProjectDialog;
    // A disabled action ignores trigger, so the entry is enabled by hand.
    Fixture.Form->mnuNewProject->setEnabled(true);
    Fixture.Form->mnuNewProject->trigger();
    // The second call must bring up the dialog already open, as the count of one below confirms.
    Fixture.Form->mnuNewProject->trigger();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "New Project");
    EXPECT_EQ(Fixture.Form->findChildren<TNewProjectDialog*>().size(), 1);
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.isVisible()) << "Ok leaves a non-modal showing open";
    dialog.resize(600, 170);
    // The buttons meet around the middle of the 600 pixel width: Ok ends at 298 and Cancel starts
    // at 302, two pixels either side of 300.
    EXPECT_EQ(dialog.btnOk->x() + dialog.btnOk->width() + 2, 300);
    EXPECT_EQ(dialog.btnCancel->x(), 302);
    dialog.close();
}

// The dialog `show` opens, or nullptr when none opened; `close` closes it.
QWidget* OpenedBy(const std::function<void()>& show, const std::function<void(QWidget*)>& close) {
    // Stays null when `show` returns without opening a dialog. The pointer is meant for comparison
    // only, because the dialog may be hidden by then.
    QWidget* opened = nullptr;
    WithModal(
        [&](QWidget* dialog) {
            opened = dialog;
            close(dialog);
        },
        show);
    return opened;
}

// Each dialog opens, closes (by its button, by the window's close) and opens
// again; destroyed, it leaves nothing behind that a later showing would use,
// and one created afterwards is shown in its place.
TEST_F(DialogsTest, CommitDialogReopensAndIsForgottenOnceDestroyed) {
    std::vector<std::string> files = {"a.txt"};
    std::string comment = "kept";
    // Cancelling, closing the window and having no dialog at all must each give false, so one
    // function serves all these cases.
    auto show = [&] { EXPECT_FALSE(ShowCommitDialog(&files, comment, true)); };
    EXPECT_EQ(OpenedBy(show, [&](QWidget*) { Commit.Button2->click(); }), &Commit);
    EXPECT_EQ(OpenedBy(show, [](QWidget* dialog) { dialog->close(); }), &Commit);
    EXPECT_EQ(OpenedBy(show, [&](QWidget*) { Commit.Button2->click(); }), &Commit);
    EXPECT_FALSE(Commit.isVisible());

    delete Fixture.CommitForm;
    // Cleared so that the fixture holds no pointer to the deleted form; Commit must not be used
    // past this point either.
    Fixture.CommitForm = nullptr;
    EXPECT_EQ(OpenedBy(show, [](QWidget* dialog) { dialog->close(); }), nullptr);
    EXPECT_EQ(comment, "kept");

    // Nothing here hands the new form to ShowCommitDialog, so creating it must be enough for it to
    // be found. The main window is its parent and owns it.
    auto* again = new TCommitForm(Fixture.Form.get());
    Fixture.CommitForm = again;
    bool ok = false;
    // Cannot use `show`, which expects false, since this time the dialog is confirmed.
    EXPECT_EQ(OpenedBy([&] { ok = ShowCommitDialog(&files, comment, true); },
                       [&](QWidget*) { again->Button1->click(); }),
              again);
    EXPECT_TRUE(ok);
}

TEST_F(DialogsTest, PreferencesReopenAndAreForgottenOnceDestroyed) {
    TVersionControlUIOptions options;
    options.SvnExe = "kept";
    auto show = [&] { EXPECT_FALSE(ShowPreferences(options)); };
    EXPECT_EQ(OpenedBy(show, [&](QWidget*) { Prefs.btnCancel->click(); }), &Prefs);
    EXPECT_EQ(OpenedBy(show, [](QWidget* dialog) { dialog->close(); }), &Prefs);
    EXPECT_EQ(OpenedBy(show, [&](QWidget*) { Prefs.btnCancel->click(); }), &Prefs);
    EXPECT_FALSE(Prefs.isVisible());

    // Prefs refers to a deleted object from here on. ShowPreferences must then return false and
    // leave the options as they are.
    delete Fixture.PrefForm;
    Fixture.PrefForm = nullptr;
    EXPECT_EQ(OpenedBy(show, [](QWidget* dialog) { dialog->close(); }), nullptr);
    // the menu entry asks for it too
    EXPECT_EQ(OpenedBy([&] { Fixture.Form->mnuPrefs->trigger(); },
                       [](QWidget* dialog) { dialog->close(); }),
              nullptr);
    EXPECT_EQ(options.SvnExe, "kept");

    // As with the commit dialog, a form created later takes the place of the deleted one, and its
    // edited path reaches the options.
    auto* again = new TPrefForm(Fixture.Form.get());
    Fixture.PrefForm = again;
    bool ok = false;
    EXPECT_EQ(OpenedBy([&] { ok = ShowPreferences(options); },
                       [&](QWidget*) {
                           again->svnExeEdit->setText("new");
                           again->btnOk->click();
                       }),
              again);
    EXPECT_TRUE(ok);
    EXPECT_EQ(options.SvnExe, "new");
}

TEST_F(DialogsTest, NewProjectEntryDoesNothingOnceTheDialogIsDestroyed) {
    // Deleting a Qt object also takes it off its parent's list of children, so an empty search at
    // the end proves that the entry made no new dialog.
    delete Fixture.NewProjectDialog;
    Fixture.NewProjectDialog = nullptr;
    Fixture.Form->mnuNewProject->setEnabled(true);
    Fixture.Form->mnuNewProject->trigger();
    EXPECT_TRUE(Fixture.Form->findChildren<TNewProjectDialog*>().isEmpty());
}

}  // namespace
}  // namespace brimlow
