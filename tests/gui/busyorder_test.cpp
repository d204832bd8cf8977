// Impatient users and what the window says: a click queued while an operation
// starts starts nothing more, the refresh after an apply always follows, text
// split between pieces of output reads whole, closing while busy asks, and the
// status bar tells the outcome.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/guitest.h"
#include "ui/utf8stream.h"

namespace brimlow {
namespace {

using test::WaitFor;

// Starts operations in the main window against a sandbox svn working copy and checks how often svn
// ran, what the status bar and message boxes say, and when the window is busy. Several tests put a
// shell script in place of svn that logs each command word to a file, so counting words there
// counts svn runs. The work goes on in the background, so a test turns the event loop until IsBusy
// is false before it reads results. The stream decoder is tested directly, without a window.
class BusyOrderTest : public ::testing::Test {
protected:
    // Counts how often svn ran `command` through the window.
    int Runs(const std::string& command) {
        // The file is read anew on each call, so a test can poll this while svn still runs. The
        // newline in the search keeps "st" from matching "status". With the log "st\nadd\nst\n"
        // the matches are at 0 and 7, and the result is 2.
        std::string calls = test::ReadFile(Calls);
        int count = 0;
        for (std::size_t at = calls.find(command + "\n"); at != std::string::npos;
             at = calls.find(command + "\n", at + 1)) {
            ++count;
        }
        return count;
    }
    // An svn that notes each command word before it runs the real one.
    void CountingSvn(const std::string& extra = "") {
        // The word is logged before `extra` runs, so a script that blocks in `extra` has already
        // been counted. `extra` must end with a newline, or the exec would join its last line.
        // Because exec replaces the shell, the window gets the output and exit code of the real
        // svn. Tests call this after their preparing refreshes to keep those out of the count.
        Form.Options.SvnExe =
            test::WriteScript(Box.Temp(), "countsvn",
                              "echo \"$1\" >>'" + Calls + "'\n" + extra + "exec svn \"$@\"\n");
    }

    // The order matters: Form is bound to the window inside Fixture and Calls is built from
    // Box.Temp(), so both must come after what they use. Destruction runs backwards, so Fixture
    // goes before the sandbox it worked in.
    test::TSvnSandbox Box;
    test::TWindowFixture Fixture;
    TBrimlowMainForm& Form = *Fixture.Form;
    std::string Calls = Box.Temp() + "/calls";
};

TEST_F(BusyOrderTest, ClicksQueuedWhileARefreshStartsStartNothingMore) {
    CountingSvn();
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // What an impatient user leaves in the queue: another click on Refresh, F5,
    // and a start asked for from elsewhere.
    QPoint centre = Form.btnRefresh->rect().center();
    // A mouse event carries both the local and the global position. The centre lies inside the
    // button, so press and release together make a click.
    QPoint global = Form.btnRefresh->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // postEvent takes ownership, hence the plain new without a delete. The buttons argument is
        // the state after the event: left is down after the press, nothing is down after the
        // release.
        QApplication::postEvent(
            Form.btnRefresh,
            new QMouseEvent(type, centre, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
    // Qt offers a key as ShortcutOverride before it sends the KeyPress, so both are queued in that
    // order.
    QApplication::postEvent(&Form, new QKeyEvent(QEvent::ShortcutOverride, Qt::Key_F5, {}));
    QApplication::postEvent(&Form, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, {}));
    // A zero timer fires when the event loop next gets its turn, so these two calls wait like the
    // posted events.
    QTimer::singleShot(0, &Form, [this] { Form.RefreshProject(); });
    QTimer::singleShot(0, &Form, [this] { Form.DoIt(); });
    // click() acts at once, ahead of everything queued above, so this is the one start that should
    // count.
    Form.btnRefresh->click();
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    // Exactly one status run means that neither the queued click, nor F5, nor the RefreshProject
    // call scanned again.
    EXPECT_EQ(Runs("st"), 1) << test::ReadFile(Calls);
    EXPECT_EQ(Runs("cleanup"), 0) << test::ReadFile(Calls);  // a healthy copy needs none
}

TEST_F(BusyOrderTest, TheRefreshAfterAnApplyFollowsAHistoryReadThatLetEventsThrough) {
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    ASSERT_TRUE(test::MarkForUpload(Form, "new.txt"));
    // Installed after the refresh that set the test up, so the count begins with the batch.
    CountingSvn();
    Form.LaunchApply(Form.WorkItems.get(), "during a history read");
    // The apply ends while the window is not looking; the history read then lets
    // the overdue poll run inside it.
    while (!Form.WorkThread->IsFinished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Gives the poll time to fall due, so that it is waiting when RefreshHistory lets events
    // through.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Form.RefreshHistory();
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    // one local status before the batch (is a folder locked?), one for the refresh
    EXPECT_EQ(Runs("st"), 2) << "the refresh after the apply ran\n" << test::ReadFile(Calls);
    // An item that has left the list passes as well; one still listed must count as unchanged,
    // which shows that the list was read after the upload.
    for (const auto& item : Form.StatusList) {
        if (item->Path == "new.txt") {
            EXPECT_EQ(item->State, TFileState::fsNoChanges);
        }
    }
}

TEST_F(BusyOrderTest, ACharacterSplitBetweenTwoPiecesOfOutputReadsWhole) {
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    ASSERT_TRUE(test::MarkForUpload(Form, "new.txt"));
    // "ü" is C3 BC: the output of svn's add stops between the two bytes for a while.
    Form.Options.SvnExe = test::WriteScript(Box.Temp(), "splitsvn",
                                            "if [ \"$1\" = add ]; then\n"
                                            "  printf 'gr\\303'; sleep 0.4; printf '\\274n\\n'\n"
                                            "fi\nexec svn \"$@\"\n");
    Form.LaunchApply(Form.WorkItems.get(), "split");
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    QString console = test::ConsoleText(Form);
    EXPECT_FALSE(console.contains(QChar::ReplacementCharacter)) << console.toStdString();
    EXPECT_TRUE(console.contains(QString::fromUtf8("grün"))) << console.toStdString();
}

TEST(Utf8StreamTest, HoldsBackOnlyUnfinishedCharacters) {
    struct TCase {
        std::vector<std::string> Pieces;
        QString Text;
    };
    // Characters of two, three and four bytes are cut at different places. In the second case E2
    // announces three bytes: E2 82 waits, AC completes the euro sign, and "!" follows as usual. In
    // the fourth case 80 can't begin a character, so it becomes one replacement character and the
    // text around it survives.
    const TCase cases[] = {
        {{"gr\xC3", "\xBCn"}, QString::fromUtf8("grün")},
        {{"\xE2\x82", "\xAC", "!"}, QString::fromUtf8("€!")},
        {{"\xF0", "\x9F\x98", "\x80"}, QString::fromUtf8("\xF0\x9F\x98\x80")},
        {{"a\x80", "b"}, QString("a") + QChar::ReplacementCharacter + "b"},
        {{"plain", " text"}, "plain text"},
    };
    for (const TCase& c : cases) {
        TUtf8Stream stream;
        QString text;
        for (const std::string& piece : c.Pieces) {
            text += stream.Decode(piece);
        }
        // Finish belongs to the result, so bytes still held back at the end would show up in the
        // comparison.
        text += stream.Finish();
        EXPECT_EQ(text, c.Text) << c.Pieces.front();
    }
    // C3 waits for a second byte, so Decode gives just "ok". Finish turns the lone byte into a
    // replacement character and forgets it, so the "x" after it reads normally.
    TUtf8Stream unfinished;
    EXPECT_EQ(unfinished.Decode("ok\xC3"), "ok");
    EXPECT_EQ(unfinished.Finish(), QString(QChar::ReplacementCharacter));
    EXPECT_EQ(unfinished.Decode("x"), "x") << "starts afresh after Finish";
}

TEST_F(BusyOrderTest, ClosingWhileBusyAsksAndClosesOnceTheOperationEnded) {
    std::string never = Box.Temp() + "/never";
    // Nothing creates the file `never`, so the status command loops until it is stopped from
    // outside. The operation can't end by itself while the test answers the question.
    CountingSvn("if [ \"$1\" = st ]; then while [ ! -e '" + never +
                "' ]; do sleep 0.05; done; fi\n");
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    Form.show();
    Form.btnRefresh->click();
    // The log line is written before the loop, so a count of 1 means svn is running and the window
    // is truly in the middle of a scan.
    ASSERT_TRUE(WaitFor([&] { return Runs("st") == 1; }));
    QString question;
    test::WithModal(
        [&](QWidget* box) {
            question = static_cast<QMessageBox*>(box)->text();
            test::PressButton(box, "&No");
        },
        [&] { Form.close(); });
    EXPECT_EQ(question, TBrimlowMainForm::CloseWhileBusyQuestion);
    EXPECT_TRUE(Form.isVisible()) << "No keeps the operation and the window";
    EXPECT_TRUE(Form.IsBusy());
    // After Yes the window may close later than close() returns, because the operation must end
    // first; hence the wait. The count of 1 below shows that no further scan was started on the
    // way out.
    test::WithModal([&](QWidget* box) { test::PressButton(box, "&Yes"); }, [&] { Form.close(); });
    ASSERT_TRUE(WaitFor([&] { return !Form.isVisible(); }));
    EXPECT_FALSE(Form.IsBusy());
    EXPECT_EQ(Runs("st"), 1);
}

TEST_F(BusyOrderTest, YesToClosingWhileOnlyTheTickIsDueClosesTheWindow) {
    CountingSvn();
    Form.show();
    // Only the timer runs here, with no svn behind it, yet close() is still expected to ask. The
    // Yes must then take effect although there is no operation whose end could trigger the
    // closing.
    Form.Timer1->start();  // the tick that gives the controls back has not come yet
    test::WithModal([&](QWidget* box) { test::PressButton(box, "&Yes"); }, [&] { Form.close(); });
    ASSERT_TRUE(WaitFor([&] { return !Form.isVisible(); }, 10)) << "the window stayed open";
    EXPECT_FALSE(Form.IsBusy());
}

TEST_F(BusyOrderTest, AnEmptyPathIsRefusedWithAMessage) {
    CountingSvn();
    // Blanks instead of an empty text, so the path has to be trimmed before it is tested.
    Form.editProjectPath->setEditText("  ");
    QString message;
    test::WithModal(
        [&](QWidget* box) {
            message = static_cast<QMessageBox*>(box)->text();
            test::PressButton(box, "OK");
        },
        [&] { Form.btnRefresh->click(); });
    EXPECT_EQ(message, TBrimlowMainForm::EmptyPathMessage);
    EXPECT_FALSE(Form.IsBusy());
    // The first svn run creates the log, so a missing file rules out every svn command, not just
    // the scan.
    EXPECT_FALSE(std::filesystem::exists(Calls)) << "nothing was scanned";
    EXPECT_TRUE(Form.lblStatus->property("failure").toBool());
}

TEST_F(BusyOrderTest, ChoosingAProjectRefreshesIt) {
    CountingSvn();
    Form.show();
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    QTest::keyClick(Form.editProjectPath->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    EXPECT_EQ(Runs("st"), 1) << "Enter in the path field";
    // Another text in the field makes sure that the path checked below comes from the list, where
    // the first refresh should have put it at index 0.
    Form.editProjectPath->setEditText("elsewhere");
    // What the combo box does when the user picks an entry of its list.
    Form.editProjectPath->setCurrentIndex(0);
    // Setting the index from code doesn't send activated, which Qt keeps for a choice made by the
    // user, so the test sends it itself.
    emit Form.editProjectPath->activated(0);
    EXPECT_EQ(Form.editProjectPath->currentText().toStdString(), Box.Local);
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    // The log keeps growing, so 2 is the scan from Enter plus this one.
    EXPECT_EQ(Runs("st"), 2) << "a recent path chosen from the list";
}

TEST_F(BusyOrderTest, TheStatusBarSaysWhatTheScanFoundOrWhyItFailed) {
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    QString status = Form.lblStatus->text();
    EXPECT_TRUE(status.startsWith("0 incoming changes and 1 local change")) << status.toStdString();
    EXPECT_TRUE(status.contains(QString::fromStdString(Box.RepoUrl))) << status.toStdString();
    EXPECT_TRUE(status.contains("revision 1")) << status.toStdString();
    EXPECT_FALSE(Form.lblStatus->property("failure").toBool());
    EXPECT_FALSE(Form.lblIncomingUnknown->isVisible());

    // Leaves the log page first; otherwise the last check could pass without the failure having
    // switched pages.
    Form.Notebook1->setCurrentWidget(Form.Page2);
    // RefreshAndWait is expected to return true even here: it tells that the refresh ended, not
    // that it worked.
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Temp()));  // not a working copy
    status = Form.lblStatus->text();
    EXPECT_TRUE(status.startsWith("Refresh failed: ")) << status.toStdString();
    EXPECT_TRUE(status.contains("155007")) << status.toStdString();
    EXPECT_TRUE(Form.lblStatus->property("failure").toBool());
    EXPECT_EQ(Form.Notebook1->currentWidget(), Form.Page1) << "the operation log comes to front";
}

TEST_F(BusyOrderTest, AFailedBatchStaysInViewAfterTheRefreshThatFollows) {
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    ASSERT_TRUE(test::MarkForUpload(Form, "new.txt"));
    // The repository refuses every commit.
    test::WriteScript(Box.Temp() + "/repo/hooks", "pre-commit",
                      "echo 'no commits today' >&2\nexit 1\n");
    Form.LaunchApply(Form.WorkItems.get(), "refused");
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    QString status = Form.lblStatus->text();
    // The batch's failure comes first, then a bar, then the result of the automatic refresh. That
    // refresh succeeds but must not clear the failure mark.
    EXPECT_TRUE(
        status.startsWith("Do It! failed for 1 item: svn: E165001: Commit blocked by "
                          "pre-commit hook (exit code 1) with output: no commits today  |  "))
        << status.toStdString();
    EXPECT_TRUE(status.contains("1 local change")) << "the refresh's result follows";
    EXPECT_TRUE(Form.lblStatus->property("failure").toBool());
    EXPECT_TRUE(Form.Memo1->toPlainText().contains("Do It! failed for 1 item: svn: E165001"))
        << "the operation log keeps it";

    // It stays for that one refresh: the next one says only what it found.
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    status = Form.lblStatus->text();
    EXPECT_TRUE(status.startsWith("0 incoming changes and 1 local change")) << status.toStdString();
    EXPECT_FALSE(Form.lblStatus->property("failure").toBool());
}

// svn explains a failure from the general to the specific: the status bar
// quotes its last error line, which names the cause.
TEST_F(BusyOrderTest, AFailureQuotesSvnsLastAndMostSpecificErrorLine) {
    // The script ignores its arguments, so whichever command the refresh runs first fails with the
    // same two lines.
    Form.Options.SvnExe = test::WriteScript(
        Box.Temp(), "unreachablesvn",
        "echo \"svn: E170013: Unable to connect to a repository at URL 'svn://127.0.0.1/r'\" >&2\n"
        "echo \"svn: E000111: Can't connect to host '127.0.0.1': Connection refused\" >&2\n"
        "exit 1\n");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    QString status = Form.lblStatus->text();
    EXPECT_TRUE(status.startsWith("Refresh failed: ")) << status.toStdString();
    EXPECT_TRUE(status.contains("E000111: Can't connect to host")) << status.toStdString();
    EXPECT_FALSE(status.contains("E170013")) << status.toStdString();
    EXPECT_TRUE(Form.lblStatus->property("failure").toBool());
}

TEST_F(BusyOrderTest, AnUnreachableRepositorySaysIncomingChangesAreUnknown) {
    Box.Write(Box.Local, "new.txt", "x");
    // Moving the repository away breaks the URL while the working copy stays readable, so the
    // local half of the scan can still work.
    std::filesystem::rename(Box.Temp() + "/repo", Box.Temp() + "/repo-away");
    // A child widget counts as visible only when its window is shown, and the label is checked for
    // that below.
    Form.show();
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    std::filesystem::rename(Box.Temp() + "/repo-away", Box.Temp() + "/repo");
    EXPECT_TRUE(Form.lblIncomingUnknown->isVisible());
    EXPECT_TRUE(Form.lblStatus->text().startsWith("Incoming changes unknown"))
        << Form.lblStatus->text().toStdString();
}

}  // namespace
}  // namespace brimlow
