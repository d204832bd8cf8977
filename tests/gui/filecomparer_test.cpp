// The comparison program's window over real working copies: a changed file
// side by side, moving between differences, the messages for files that cannot
// be shown that way, and the program started as the main window starts it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "comparer/comparerform.h"
#include "comparer/comparisonwait.h"
#include "comparer/diffpane.h"
#include "support/guitest.h"
#include "support/scenarios.h"

namespace brimlow {
namespace {

using M = TRowMark;

std::string Lines(int from, int to, const std::string& prefix = "line ") {
    std::string text;
    for (int i = from; i <= to; ++i) {
        text += prefix + std::to_string(i) + "\n";
    }
    return text;
}

QString RowText(const TDiffPane* pane, int row) {
    return pane->RowText(row);
}

std::vector<std::string> AllLines(const TText& text) {
    std::vector<std::string> lines;
    for (int i = 0; i < text.Count(); ++i) {
        lines.emplace_back(text.Line(i));
    }
    return lines;
}

class FileComparerTest : public ::testing::Test {
protected:
    test::TSvnSandbox Box;
};

TEST_F(FileComparerTest, AChangedFileIsShownSideBySideAndScrollsTogether) {
    Box.Write(Box.Local, "long.txt", Lines(1, 200));
    Box.CommitAll(Box.Local);
    // line 10 changed, line 100 removed, a line added after 180
    Box.Write(Box.Local, "long.txt",
              Lines(1, 9) + "line ten\n" + Lines(11, 99) + Lines(101, 180) + "new line\n" +
                  Lines(181, 200));
    TComparerForm form("long.txt", CompareWithBase(Box.Local, "long.txt", "svn"));
    form.PlaceAt(QRect(20, 40, 600, 400));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.geometry().size(), QSize(600, 400));
    EXPECT_EQ(form.pos(),
              QPoint(20 + TComparerForm::PlacementOffset, 40 + TComparerForm::PlacementOffset))
        << "offset from the main window, not over it";
    EXPECT_TRUE(form.windowTitle().startsWith("long.txt"));
    EXPECT_FALSE(form.lblMessage->isVisible());

    EXPECT_EQ(form.CurrentRow(), 9);
    EXPECT_EQ(form.lblPosition->text(), "Difference 1 of 3");
    EXPECT_FALSE(form.actPrevDiff->isEnabled());
    EXPECT_EQ(RowText(form.BasePane, 9), "line 10");
    EXPECT_EQ(RowText(form.WorkingPane, 9), "line ten");
    EXPECT_EQ(form.BasePane->Mark(9), M::rmChanged);
    EXPECT_EQ(form.WorkingPane->Mark(9), M::rmChanged);
    EXPECT_EQ(form.BasePane->Mark(8), M::rmNone);

    form.actNextDiff->trigger();
    EXPECT_EQ(form.CurrentRow(), 99);
    EXPECT_EQ(form.lblPosition->text(), "Difference 2 of 3");
    EXPECT_EQ(form.BasePane->Mark(99), M::rmRemoved);
    EXPECT_EQ(form.WorkingPane->Mark(99), M::rmFiller);
    EXPECT_EQ(form.BasePane->LineNumber(99), 100);
    EXPECT_EQ(form.WorkingPane->LineNumber(99), 0);
    EXPECT_EQ(form.WorkingPane->LineNumber(100), 100);  // "line 101" is line 100 now
    int top = form.BasePane->verticalScrollBar()->value();
    EXPECT_GT(top, 80);
    EXPECT_EQ(form.WorkingPane->verticalScrollBar()->value(), top);

    form.actNextDiff->trigger();
    EXPECT_EQ(form.BasePane->Mark(form.CurrentRow()), M::rmFiller);
    EXPECT_EQ(RowText(form.WorkingPane, form.CurrentRow()), "new line");
    EXPECT_FALSE(form.actNextDiff->isEnabled());
    form.actPrevDiff->trigger();
    EXPECT_EQ(form.CurrentRow(), 99);

    // The vertical bar is moved on the working side and, further down, the horizontal bar on the
    // base side, so the panes are seen to follow each other in both directions.
    form.WorkingPane->verticalScrollBar()->setValue(20);
    EXPECT_EQ(form.BasePane->verticalScrollBar()->value(), 20);
    // A scroll bar limits its value to its maximum, and these short lines may need no horizontal
    // scrolling at all. Both bars get a range first, or the 7 could be cut down on either side.
    form.WorkingPane->horizontalScrollBar()->setMaximum(100);
    form.BasePane->horizontalScrollBar()->setMaximum(100);
    form.BasePane->horizontalScrollBar()->setValue(7);
    EXPECT_EQ(form.WorkingPane->horizontalScrollBar()->value(), 7);
}

TEST_F(FileComparerTest, FilesThatCannotBeShownSideBySideSaySo) {
    // The length is given because a string built from the literal alone would end at its first
    // NUL; the message below counts all 7 bytes.
    Box.Write(Box.Local, "pic.bin", std::string("\x89PNG\0\0\x01", 7));
    Box.Write(Box.Local, "same.txt", "same\n");
    Box.Write(Box.Local, "gone.txt", "one\ntwo\n");
    // Given to svn as it stands, this name would be read as an option because of the dash, and the
    // part after the @ as a peg revision. It has to compare like other changed files.
    Box.Write(Box.Local, "-d@2x.txt", "old\n");
    Box.CommitAll(Box.Local);
    Box.Write(Box.Local, "pic.bin", std::string("\x89PNG\0\0\x02\x03", 8));
    Box.Write(Box.Local, "unv.txt", "mine\n");
    Box.Write(Box.Local, "added.txt", "added\n");
    Box.Svn(Box.Local, {"add", "-q", "added.txt"});
    // Deleted on disk and not with svn delete, so svn still holds the base version while the
    // working file is missing.
    std::filesystem::remove(Box.Local + "/gone.txt");
    Box.Write(Box.Local, "-d@2x.txt", "new\n");
    std::string plain = Box.Temp() + "/plain";
    test::WriteFile(plain + "/x.txt", "x\n");

    // Message is the start of the expected text. Marks are listed row by row; empty lists mean
    // that the two panes are hidden. Both lists need the same length, as the loop over BaseMarks
    // also indexes WorkingMarks.
    struct TCase {
        std::string Folder, Path, Message;
        std::vector<M> BaseMarks, WorkingMarks;
    };
    const TCase cases[] = {
        {Box.Local, "-d@2x.txt", "", {M::rmChanged}, {M::rmChanged}},
        {Box.Local,
         "pic.bin",
         "Binary file: the working file (8 bytes) and its base version (7 bytes) differ.",
         {},
         {}},
        {Box.Local,
         "same.txt",
         "No differences: the working file matches its base version.",
         {M::rmNone},
         {M::rmNone}},
        {Box.Local,
         "unv.txt",
         "unv.txt is not under version control: it has no base version. Every line is new.",
         {M::rmFiller},
         {M::rmAdded}},
        {Box.Local,
         "added.txt",
         "added.txt is scheduled for addition and has no base version yet. Every line is new.",
         {M::rmFiller},
         {M::rmAdded}},
        {Box.Local,
         "gone.txt",
         "The working file is missing: its base version is shown as removed.",
         {M::rmRemoved, M::rmRemoved},
         {M::rmFiller, M::rmFiller}},
        {Box.Local,
         "nothing.txt",
         "There is neither a working file nor a base version of nothing.txt here.",
         {},
         {}},
        {plain, "x.txt", "svn could not read the base version of x.txt:\nsvn: E155007: ", {}, {}},
    };
    for (const TCase& c : cases) {
        TComparerForm form(QString::fromStdString(c.Path), CompareWithBase(c.Folder, c.Path, ""));
        std::string message = form.lblMessage->text().toStdString();
        // Only the start is compared because svn's own error goes on after its code. An empty
        // Message would match anything, so the next check settles that case.
        EXPECT_TRUE(message.starts_with(c.Message)) << c.Path << ": " << message;
        // isHidden tells whether the widget itself was hidden and works before the form is shown;
        // isVisible is false until the form shows, so the checks that use it come after show().
        EXPECT_EQ(form.lblMessage->isHidden(), c.Message.empty()) << c.Path;
        EXPECT_EQ(form.Splitter1->isHidden(), c.BaseMarks.empty()) << c.Path;
        // A binary file that differs has no position header, so no "No differences";
        // a widget on a tool bar hides through its action.
        form.show();
        EXPECT_EQ(form.lblPosition->isVisible(), !c.BaseMarks.empty()) << c.Path;
        EXPECT_EQ(form.actPosition->isVisible(), !c.BaseMarks.empty()) << c.Path;
        for (std::size_t row = 0; row < c.BaseMarks.size(); ++row) {
            EXPECT_EQ(form.BasePane->Mark(row), c.BaseMarks[row]) << c.Path << " row " << row;
            EXPECT_EQ(form.WorkingPane->Mark(row), c.WorkingMarks[row]) << c.Path << " row " << row;
        }
    }
}

TEST_F(FileComparerTest, EscapeAndCtrlWCloseTheWindow) {
    Box.Write(Box.Local, "readme.txt", "changed\n");
    for (QKeySequence keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        TComparerForm form("readme.txt", CompareWithBase(Box.Local, "readme.txt", "svn"));
        form.show();
        // Waits for the active window, not just an exposed one, because Qt gives window shortcuts
        // only to the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keySequence(&form, keys);
        EXPECT_FALSE(form.isVisible()) << keys.toString().toStdString();
    }
}

// Qt fires neither of two shortcuts that claim one key, so each key that closes
// the window is claimed once, whatever the platform's Close keys are.
TEST_F(FileComparerTest, EachKeyIsClaimedByOneShortcutOnly) {
    Box.Write(Box.Local, "readme.txt", "changed\n");
    TComparerForm form("readme.txt", CompareWithBase(Box.Local, "readme.txt", "svn"));
    QList<QKeySequence> claimed;
    for (QShortcut* shortcut : form.findChildren<QShortcut*>()) {
        claimed << shortcut->key();
    }
    for (QAction* action : form.findChildren<QAction*>()) {
        claimed << action->shortcuts();
    }
    for (const QKeySequence& keys : claimed) {
        EXPECT_EQ(claimed.count(keys), 1) << keys.toString().toStdString();
    }
    EXPECT_TRUE(claimed.contains(QKeySequence(Qt::CTRL | Qt::Key_W)));
    EXPECT_TRUE(claimed.contains(QKeySequence(Qt::Key_Escape)));
    // The platform's Close keys may include Ctrl+W. A fixed Ctrl+W shortcut beside them would then
    // claim that key twice, which the count above finds.
    for (const QKeySequence& platform : QKeySequence::keyBindings(QKeySequence::Close)) {
        EXPECT_TRUE(claimed.contains(platform)) << platform.toString().toStdString();
    }
}

TEST(PlaceOnScreenTest, TheWindowStaysWhollyOnTheScreenOfTheMainWindow) {
    // The margins are left, top, right and bottom. Client rectangles exclude this frame, so on the
    // 1280 by 800 screen x starts at 4 and y at 30, and the largest client area is 1272 by 766.
    const QMargins frame(4, 30, 4, 4);
    const QRect screen(0, 0, 1280, 800);
    struct TCase {
        QRect Client;
        QRect Placed;
    };
    // In the third case x would be 700 + 32 = 732, and 732 + 600 + 4 passes 1280, so it becomes
    // 1280 - 4 - 600 = 676; y becomes 800 - 4 - 300 = 496. In the second the size gives way
    // instead: 1280 - 4 - 36 = 1240 wide and 800 - 4 - 62 = 734 high.
    const TCase cases[] = {
        // room enough: offset by 32 and the same size
        {QRect(100, 80, 800, 500), QRect(132, 112, 800, 500)},
        // a maximised main window: smaller by the offset, at the offset
        {QRect(4, 30, 1272, 766), QRect(36, 62, 1240, 734)},
        // near the right and bottom edges: moved back onto the screen
        {QRect(700, 500, 600, 300), QRect(676, 496, 600, 300)},
        // partly off the left and top: moved in
        {QRect(-300, -200, 600, 300), QRect(4, 30, 600, 300)},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PlaceOnScreen(c.Client, 32, screen, frame), c.Placed)
            << c.Client.x() << "," << c.Client.y();
    }
    // on a second screen, to the right of the first
    const QRect second(1280, 0, 1920, 1080);
    EXPECT_EQ(PlaceOnScreen(QRect(1380, 50, 500, 400), 32, second, frame),
              QRect(1412, 82, 500, 400));
}

TEST_F(FileComparerTest, NextToAMaximisedMainWindowItOpensWhollyOnTheScreen) {
    Box.Write(Box.Local, "readme.txt", "changed\n");
    TComparerForm form("readme.txt", CompareWithBase(Box.Local, "readme.txt", "svn"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The 8 and 34 pixels are what a frame of 4 at the sides and bottom and 30 at the top takes
    // away, so this is about the client size of a maximised window.
    form.PlaceAt(QRect(screen.topLeft(), screen.size() - QSize(8, 34)));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(screen.contains(form.geometry()))
        << form.geometry().x() << "," << form.geometry().width();
    EXPECT_GT(form.geometry().left(), screen.left()) << "offset, so the main window shows";
}

// Binary files are compared as svn hands the base version over, never held
// whole: sizes beyond svn's pipe and the first bytes that decide "binary".
TEST_F(FileComparerTest, BinaryFilesAreComparedByteForByte) {
    // A NUL as the first byte makes the content binary. The size is 1 + 3 * 1048576 = 3145729
    // bytes, the number in the messages.
    const std::string big = std::string("\0", 1) + std::string(3 << 20, 'b');
    std::string bigChanged = big;
    // The one changed byte is at 2621440, two and a half megabytes in, and the length stays the
    // same, so only reading that far can tell the two apart.
    bigChanged[(5 << 20) / 2] = 'c';
    struct TCase {
        std::string Path, Base, Working, Message;  // Working "-": the file is gone
    };
    // In the two entries with the length 6, the sixth byte is the NUL that ends the literal. They
    // put the binary content once in the working file and once in the base: one binary side is
    // enough for the binary message.
    const TCase cases[] = {
        {"big.bin", big, bigChanged,
         "Binary file: the working file (3145729 bytes) and its base version (3145729 bytes) "
         "differ."},
        {"bigsame.bin", big, big,
         "Binary file: the working file (3145729 bytes) and its base version (3145729 bytes) are "
         "identical."},
        {"longer.bin", big, big + "x",
         "Binary file: the working file (3145730 bytes) and its base version (3145729 bytes) "
         "differ."},
        {"shorter.bin", big, big.substr(0, 9000),
         "Binary file: the working file (9000 bytes) and its base version (3145729 bytes) differ."},
        {"nowbinary.txt", "text\n", std::string("te\0t\n", 6),
         "Binary file: the working file (6 bytes) and its base version (5 bytes) differ."},
        {
            "wasbinary.txt",
            std::string(9000, 'a') + std::string("\0", 1),
            std::string(9000, 'a'),
            "",
        },
        {"nowtext.dat", std::string("te\0t\n", 6), "text\n",
         "Binary file: the working file (5 bytes) and its base version (6 bytes) differ."},
        {"gone.bin", big, "-",
         "The working file is missing; its base version is a binary file (3145729 bytes)."},
    };
    for (const TCase& c : cases) {
        Box.Write(Box.Local, c.Path, c.Base);
    }
    Box.CommitAll(Box.Local);
    for (const TCase& c : cases) {
        if (c.Working == "-") {
            std::filesystem::remove(Box.Local + "/" + c.Path);
        } else {
            Box.Write(Box.Local, c.Path, c.Working);
        }
        TComparison comparison = CompareWithBase(Box.Local, c.Path, "svn");
        EXPECT_EQ(comparison.Note, c.Message) << c.Path;
        // a NUL after the first 8,000 bytes does not make a file binary
        EXPECT_EQ(comparison.Aligned.Rows.empty(), !c.Message.empty()) << c.Path;
    }
}

// A file of one very long line is shown, drawn only where it is in view.
TEST_F(FileComparerTest, AVeryLongLineIsShownAndScrolled) {
    // Four megabytes without a newline form a single row. The change is in the last character but
    // one, so it is found only if the line is compared almost to its end, and the length stays the
    // same.
    std::string line(4 << 20, 'x');
    Box.Write(Box.Local, "one.txt", line);
    Box.CommitAll(Box.Local);
    line[line.size() - 2] = 'y';
    Box.Write(Box.Local, "one.txt", line);
    TComparerForm form("one.txt", CompareWithBase(Box.Local, "one.txt", "svn"));
    form.PlaceAt(QRect(0, 0, 900, 500));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.WorkingPane->RowCount(), 1);
    EXPECT_EQ(form.WorkingPane->Mark(0), M::rmChanged);
    EXPECT_EQ(form.WorkingPane->RowText(0).size(), qsizetype(line.size()));
    QScrollBar* across = form.WorkingPane->horizontalScrollBar();
    EXPECT_GT(across->maximum(), 4 << 20);  // pixels: a column is wider than one
    across->setValue(across->maximum());
    EXPECT_EQ(form.BasePane->horizontalScrollBar()->value(), across->value());
    EXPECT_FALSE(form.grab().isNull());
}

TEST_F(FileComparerTest, SelectedRowsAreCopiedWithoutFillerRows) {
    // Rows 0 to 3 pair one with one, two with a filler, three with three, and a filler with four,
    // which makes two differences.
    Box.Write(Box.Local, "f.txt", "one\ntwo\nthree\n");
    Box.CommitAll(Box.Local);
    Box.Write(Box.Local, "f.txt", "one\nthree\nfour\n");
    TComparerForm form("f.txt", CompareWithBase(Box.Local, "f.txt", "svn"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TDiffPane* pane = form.WorkingPane;  // rows: one, (filler), three, four
    pane->setFocus();
    // The selection starts at row 0 and the two Shift+Down steps extend it to row 2. The filler at
    // row 1 adds no empty line to the text.
    pane->SetCurrentRow(0);
    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(pane, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(form.CurrentRow(), 2);
    EXPECT_EQ(pane->SelectedText(), "one\nthree");
    QTest::keyClick(pane, Qt::Key_Down);
    EXPECT_EQ(pane->SelectedText(), "four");
    EXPECT_EQ(form.lblPosition->text(), "Difference 2 of 2");
}

TEST_F(FileComparerTest, AwkwardNamesAreComparedWithTheirBase) {
    for (const std::string& name : test::AwkwardNames()) {
        Box.Write(Box.Local, name, "base\n");
    }
    Box.CommitAll(Box.Local);
    for (const std::string& name : test::AwkwardNames()) {
        Box.Write(Box.Local, name, "changed\n");
        TComparison comparison = CompareWithBase(Box.Local, name, "svn");
        EXPECT_EQ(comparison.Note, "") << name;
        // Both sides are read back, since an empty Note alone would not show that the right file
        // was compared.
        EXPECT_EQ(AllLines(comparison.Base), std::vector<std::string>{"base"}) << name;
        EXPECT_EQ(AllLines(comparison.Working), std::vector<std::string>{"changed"}) << name;
    }
}

TEST(FileComparerBoundsTest, TakesTheFourNumbersAfterPathAndFolder) {
    // A negative x is valid, as a main window may stand on a screen to the left of the primary
    // one. One bad or missing number voids the whole rectangle.
    EXPECT_EQ(BoundsFromArguments({"a.txt", "/p", "-120", "40", "900", "500"}),
              QRect(-120, 40, 900, 500));
    EXPECT_EQ(BoundsFromArguments({"a.txt", "/p", "10", "x", "900", "500"}), std::nullopt);
    EXPECT_EQ(BoundsFromArguments({"a.txt", "/p", "10", "20", "900"}), std::nullopt);
}

TEST_F(FileComparerTest, TheProgramRunsWithTheArgumentsTheMainWindowGives) {
    Box.Write(Box.Local, "readme.txt", "changed\n");
    QProcess comparer;
    comparer.setProgram(BRIMLOW_FILECOMPARER_PATH);
    comparer.setArguments(
        {"readme.txt", QString::fromStdString(Box.Local), "-120", "40", "900", "500"});
    comparer.start();
    ASSERT_TRUE(comparer.waitForStarted());
    // False means that the program still runs after 1.5 seconds, so it took the arguments and
    // stayed open; its error output is shown if it ended early.
    EXPECT_FALSE(comparer.waitForFinished(1500)) << comparer.readAllStandardError().toStdString();
    comparer.kill();
    // The killed process has to be gone before the same QProcess can start again.
    comparer.waitForFinished();

    comparer.setArguments({"readme.txt"});
    comparer.start();
    ASSERT_TRUE(comparer.waitForFinished());
    EXPECT_EQ(comparer.exitCode(), 2);
    EXPECT_TRUE(comparer.readAllStandardError().startsWith("usage: filecomparer"));
}

// The base version is read off the main thread: a client that does not answer
// leaves a window with Cancel, and a client that fails is said with its words.
TEST_F(FileComparerTest, ASlowReadCanBeCancelledAndAFailedOneSaysSvnsReason) {
    Box.Write(Box.Local, "readme.txt", "changed\n");
    // The script creates this file, which proves that the client is running before the window is
    // closed.
    const std::string started = Box.Temp() + "/started";
    // The client ends on its own after a while only so that a window that never
    // shows fails the test instead of hanging it.
    const std::string stuck =
        test::WriteScript(Box.Temp(), "stucksvn", "touch '" + started + "'\nexec sleep 120\n");
    // Looked for from the read's own event loop, without a loop of the test's
    // nested in it: once svn has started and the window shows, it is closed.
    bool sawWindow = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "ComparisonWait" && window->isVisible() &&
                std::filesystem::exists(started)) {
                sawWindow = true;
                window->close();
            }
        }
    });
    look.start(20);
    const std::optional<TComparison> cancelled = ReadComparisonWaiting(
        "readme.txt",
        [&](const TCancel& cancel) {
            // Passing cancel on lets closing the window end the client; without it the read would
            // last until the sleep of 120 seconds is over.
            return CompareWithBase(Box.Local, "readme.txt", stuck, cancel);
        },
        0);
    // The marker file stays, so a timer still running would close the window of the second read
    // too and turn its failure into a cancelled read.
    look.stop();
    EXPECT_TRUE(sawWindow);
    // No value means cancelled. A failed read does return a comparison, with the reason in its
    // Note.
    EXPECT_FALSE(cancelled.has_value());

    const std::string failing = test::WriteScript(
        Box.Temp(), "failingsvn", "echo 'svn: E170013: Unable to connect' >&2\nexit 1\n");
    const std::optional<TComparison> failed =
        ReadComparisonWaiting("readme.txt", [&](const TCancel& cancel) {
            return CompareWithBase(Box.Local, "readme.txt", failing, cancel);
        });
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(
        failed->Note,
        "svn could not read the base version of readme.txt:\nsvn: E170013: Unable to connect");
}

}  // namespace
}  // namespace brimlow
