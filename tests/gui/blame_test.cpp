// The blame window over a real repository: its rows and shades, the log of
// the selected line, stepping to the revision before, search and closing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "support/guitest.h"
#include "ui/blameform.h"
#include "ui/blamemodel.h"

namespace brimlow {
namespace {

using test::TSvnSandbox;
using test::TWindowFixture;

// r2 alice adds code.txt; r3 bob changes "two" and appends "seven"; r4 carol
// moves "one" to the end.
class BlameWindowTest : public ::testing::Test {
protected:
    // The commits become r2, r3 and r4 in this order, and the tests rely on these numbers. The
    // project path is set because the queries name their files relative to the working copy.
    void SetUp() override {
        Commit("one\ntwo\nthree\nfour\n", "alice", "add code", true);
        Commit("one\nTWO\nthree\nfour\nseven\n", "bob", "bob's change", false);
        Commit("TWO\nthree\nfour\nseven\none\n", "carol", "move one down", false);
        Window.Form->editProjectPath->setEditText(QString::fromStdString(Box.Local));
    }
    // Replaces the whole file and commits it as `author`, so each call makes one revision. `add`
    // is needed only for the first one, when svn does not know the file yet.
    void Commit(const std::string& content, const std::string& author, const std::string& message,
                bool add) {
        Box.Write(Box.Local, "code.txt", content);
        if (add) {
            Box.Svn(Box.Local, {"add", "-q", "code.txt"});
        }
        Box.Svn(Box.Local, {"commit", "-q", "-m", message, "--username", author});
    }
    // Opens the blame of `query` from the main window and waits until it is shown.
    TBlameForm* Open(const TBlameQuery& query) {
        // The request runs in the background, so the rows are complete only after the window is
        // idle again. A timeout is recorded as a failure but the pointer is still returned.
        TBlameForm* window = Window.Form->OpenBlame(query);
        EXPECT_TRUE(test::WaitFor([&] { return !Window.Form->IsBusy(); }));
        return window;
    }
    static QString Cell(TBlameForm* window, int row, int column) {
        return window->Model->index(row, column).data().toString();
    }
    // Collects one column from top to bottom, so that a test can compare all rows at once and a
    // wrong row count fails too.
    static QStringList Column(TBlameForm* window, int column) {
        QStringList cells;
        for (int row = 0; row < window->Model->rowCount(); ++row) {
            cells << Cell(window, row, column);
        }
        return cells;
    }
    // Reads the shade from the model's background brush rather than from pixels. Lightness runs
    // from 0 to 255, and a smaller number is darker.
    static int Lightness(TBlameForm* window, int row) {
        return window->Model->index(row, TBlameModel::bcText)
            .data(Qt::BackgroundRole)
            .value<QBrush>()
            .color()
            .lightness();
    }
    // Declared before Window and therefore destroyed after it, so the working copy outlasts the
    // window that uses it.
    TSvnSandbox Box;
    TWindowFixture Window;
};

TEST_F(BlameWindowTest, RowsShadesAndTheLogOfTheSelectedLine) {
    // Compared with r4 only the third line differs: "four" became "mine" and is not committed.
    Box.Write(Box.Local, "code.txt", "TWO\nthree\nmine\nseven\none\n");
    TBlameForm* window = Open({.Path = "code.txt"});
    EXPECT_EQ(Column(window, TBlameModel::bcText),
              QStringList({"TWO", "three", "mine", "seven", "one"}));
    // "TWO" and "seven" came with r3, "three" is still from r2, and "one" counts as r4 because
    // moving a line makes it new.
    EXPECT_EQ(Column(window, TBlameModel::bcRevision), QStringList({"3", "2", "-", "3", "4"}));
    EXPECT_EQ(Column(window, TBlameModel::bcAuthor),
              QStringList({"bob", "alice", "not committed", "bob", "carol"}));
    EXPECT_EQ(Cell(window, 4, TBlameModel::bcLine), "5");
    // The revisions are 2, 3 and 4; the uncommitted line does not count as one.
    EXPECT_EQ(window->lblBlameStatus->text(), "5 lines, 3 revisions");
    // Newer is darker: r2 (row 1), r3 (row 0), r4 (row 4).
    EXPECT_GT(Lightness(window, 1), Lightness(window, 0));
    EXPECT_GT(Lightness(window, 0), Lightness(window, 4));
    EXPECT_EQ(window->Model->Age(2), 100);  // not committed: the newest of all

    // Row 3 is "seven" from r3, so the details must show bob's commit.
    window->viewBlame->setCurrentIndex(window->Model->index(3, 0));
    const QString details = window->memoBlameDetails->toPlainText();
    EXPECT_TRUE(details.startsWith("r3 | bob | ")) << details.toStdString();
    EXPECT_TRUE(details.contains("bob's change\n--------\n* /code.txt")) << details.toStdString();
    window->viewBlame->setCurrentIndex(window->Model->index(2, 0));
    EXPECT_EQ(window->memoBlameDetails->toPlainText(),
              "This line holds local edits that are not committed.");

    // The revision under the mouse lights up all of its lines, and only them.
    const int plain = Lightness(window, 1);
    // Emits the view's signal directly, so the test does not depend on a real mouse position.
    emit window->viewBlame->entered(window->Model->index(0, 0));
    EXPECT_EQ(window->Model->HoverRevision(), 3);
    // Rows 0 and 3 both belong to r3 and must share one shade, while row 4 from r4 keeps another.
    EXPECT_EQ(Lightness(window, 0), Lightness(window, 3));
    EXPECT_NE(Lightness(window, 0), Lightness(window, 4));
    EXPECT_EQ(Lightness(window, 1), plain);
    window->close();
}

TEST_F(BlameWindowTest, BlameTheRevisionBeforeStepsBackInTheSameWindow) {
    TBlameForm* window = Open({.Path = "code.txt"});
    window->viewBlame->setCurrentIndex(window->Model->index(0, 0));  // "TWO", r3
    ASSERT_TRUE(window->btnBlameBefore->isEnabled());
    window->btnBlameBefore->click();
    ASSERT_TRUE(test::WaitFor([&] { return !Window.Form->IsBusy(); }));
    // The line came with r3, so the step back shows the file as of r2: alice's four original
    // lines, with "two" still in lower case.
    EXPECT_EQ(Column(window, TBlameModel::bcText), QStringList({"one", "two", "three", "four"}));
    EXPECT_EQ(Column(window, TBlameModel::bcAuthor),
              QStringList({"alice", "alice", "alice", "alice"}));
    EXPECT_EQ(window->lblBlameFile->text(), "code.txt at revision 2");
    EXPECT_EQ(window->lblBlameStatus->text(), "4 lines, 1 revision");
    // Before the revision that added the file svn has nothing: the rows stay.
    window->btnBlameBefore->click();
    ASSERT_TRUE(test::WaitFor([&] { return !Window.Form->IsBusy(); }));
    EXPECT_EQ(window->lblBlameStatus->text(), "No blame");
    // The four rows and the caption of the last successful blame survive the failed step; only the
    // status tells of it.
    EXPECT_EQ(window->Model->rowCount(), 4);
    EXPECT_EQ(window->lblBlameFile->text(), "code.txt at revision 2");
    window->close();
}

TEST_F(BlameWindowTest, SearchFindsTextAndAuthorsBothWays) {
    TBlameForm* window = Open({.Path = "code.txt"});
    auto current = [window] { return window->viewBlame->currentIndex().row(); };
    window->viewBlame->setCurrentIndex(window->Model->index(0, 0));
    // Typing alone moves the selection, without Return, and upper case finds "seven" in row 3.
    QTest::keyClicks(window->editBlameSearch, "SEV");
    EXPECT_EQ(current(), 3);
    window->editBlameSearch->setText("o");  // TWO, four, one
    // Return looks onward from the current row: from 3 it reaches "one" in row 4, and the next one
    // starts again at the top.
    QTest::keyClick(window->editBlameSearch, Qt::Key_Return);
    EXPECT_EQ(current(), 4);
    QTest::keyClick(window->editBlameSearch, Qt::Key_Return);
    EXPECT_EQ(current(), 0);  // wraps around
    // Shift turns the direction round, so from row 0 the search wraps backwards to the last row.
    QTest::keyClick(window->editBlameSearch, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(current(), 4);
    window->editBlameSearch->setText("carol");
    // No line contains this text, only the author of row 4 does. The search comes back to the row
    // it started from.
    QTest::keyClick(window->editBlameSearch, Qt::Key_Return);
    EXPECT_EQ(current(), 4);
    window->editBlameSearch->setText("nowhere");
    QTest::keyClick(window->editBlameSearch, Qt::Key_Return);
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(window->lblBlameStatus->text(), "No line matches");
    window->close();
}

TEST_F(BlameWindowTest, EscapeAndCtrlWCloseTheWindow) {
    for (QKeySequence keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // The pointer turns null only when the form is destroyed, so the wait below demands that
        // closing also deletes it.
        QPointer<TBlameForm> window = Open({.Path = "code.txt"});
        window->activateWindow();
        // Shortcuts reach only an active window, so the keys must not be sent earlier.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window->editBlameSearch, keys);
        EXPECT_TRUE(test::WaitFor([&] { return window.isNull(); }, 5))
            << keys.toString().toStdString();
    }
}

TEST_F(BlameWindowTest, BinaryFilesAndFailuresSayWhy) {
    // The length is given because the bytes contain zeros; without it the string would end at the
    // first one.
    Box.Write(Box.Local, "image.bin", std::string("\x89PNG\0\0\n\xff", 8));
    Box.Svn(Box.Local, {"add", "-q", "image.bin"});
    Box.Svn(Box.Local, {"commit", "-q", "-m", "image"});
    QPointer<TBlameForm> window;
    // The question appears while Open waits for the blame, so the opening itself has to run under
    // WithModal.
    test::WithModal([](QWidget* box) { test::PressButton(box, "&No"); },
                    [&] { window = Open({.Path = "image.bin"}); });
    EXPECT_EQ(window->lblBlameStatus->text(), "Binary file");
    EXPECT_EQ(window->Model->rowCount(), 0);
    test::WithModal([](QWidget* box) { test::PressButton(box, "&Yes"); },
                    [&] {
                        window->Request({.Path = "image.bin"});
                        // A failed ASSERT leaves only this lambda; the checks after WithModal
                        // still run.
                        ASSERT_TRUE(test::WaitFor([&] { return !Window.Form->IsBusy(); }));
                    });
    // The content has one newline, with bytes before and after it, which makes two lines.
    EXPECT_EQ(window->Model->rowCount(), 2);  // blamed as text on request
    // The same window takes a new request, so the failure has to replace the texts of the earlier
    // blame.
    window->Request({.Path = "gone.txt"});
    ASSERT_TRUE(test::WaitFor([&] { return !Window.Form->IsBusy(); }));
    EXPECT_EQ(window->lblBlameStatus->text(), "No blame");
    EXPECT_TRUE(window->memoBlameDetails->toPlainText().contains("W155010"));
    // The main window says the failure with svn's own line, as for any operation.
    const QString status = Window.Form->lblStatus->text();
    EXPECT_TRUE(status.startsWith("Blame failed: svn: ")) << status.toStdString();
    EXPECT_TRUE(Window.Form->lblStatus->property("failure").toBool());
    window->close();
}

// Only the parsing is tested, no window is opened. A working copy blame leaves Revision empty,
// while `--revision=7` fills both the number Peg and the text Revision.
TEST(BlameLaunchTest, ArgumentsOfTheBlameSwitch) {
    auto parse = [](QStringList args) { return ParseBlameLaunch(args); };
    std::optional<TBlameLaunch> working = parse({"--blame", "src/a.c", "/wc"});
    ASSERT_TRUE(working);
    EXPECT_EQ(working->Folder, "/wc");
    EXPECT_EQ(working->Query.Path, "src/a.c");
    EXPECT_TRUE(working->Query.Revision.empty());
    std::optional<TBlameLaunch> revision = parse({"--blame", "/trunk/a.c", "/wc", "--revision=7"});
    ASSERT_TRUE(revision);
    EXPECT_EQ(revision->Query.Peg, 7);
    EXPECT_EQ(revision->Query.Revision, "7");
    // In turn: no switch, no folder, revision zero, a revision that is no number, and a revision
    // given as separate arguments.
    for (const QStringList& bad : {QStringList{"/wc"},
                                   {"--blame", "a.c"},
                                   {"--blame", "a.c", "/wc", "--revision=0"},
                                   {"--blame", "a.c", "/wc", "--revision=x"},
                                   {"--blame", "a.c", "/wc", "-r", "3"}}) {
        EXPECT_FALSE(parse(bad)) << bad.join(' ').toStdString();
    }
}

}  // namespace
}  // namespace brimlow
