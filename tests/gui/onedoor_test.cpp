// Every operation that runs svn starts through one door: requests queued while
// one starts start nothing more, reads that wait on svn leave the window free,
// and every failure is said with svn's own words.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <map>

#include "gui/changelists.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// The svn commands that tell one operation from another.
const char* const Words[] = {"st", "update", "checkout", "log", "propset", "commit"};
using TCounts = std::map<std::string, int>;

// A window over a working copy with something for every operation to do: an
// incoming file, a new local file selected for "Do It!", a property chosen on
// the project view, a checkout's fields filled in.
class TBusyWindow {
public:
    // The setup drives the window with the real svn and swaps in the noting script as its last
    // step, so none of the commands run here reach the Calls file that Counts() reads.
    TBusyWindow() {
        Box.Write(Box.Other, "incoming.txt", "theirs\n");
        Box.CommitAll(Box.Other, "incoming");
        Box.Write(Box.Local, "mine.txt", "mine\n");
        Box.Svn(Box.Local, {"propset", "-q", "color", "red", "."});
        // The "Do It!" case answers no dialog, so the commit form has to stay off for the
        // operation to run through by itself.
        Form.Options.ShowCommitForm = false;
        test::ShowWindow(Form);
        EXPECT_TRUE(test::RefreshAndWait(Form, Box.Local));
        Form.Notebook2->setCurrentWidget(Form.pageProjectView);
        // Making the first node current starts a read of its properties in the background. The
        // name list can only be used once that read is over, hence the wait before row 0 is
        // chosen.
        Form.treeProjectView->setCurrentIndex(Form.treeProjectView->model()->index(0, 0));
        EXPECT_TRUE(test::WaitIdle(Form));  // the properties of the root are read
        Form.listPropNames->setCurrentRow(0);
        // The new value has to differ from the "red" set above. Reading back "blue" then proves
        // that the property change really wrote.
        Form.Memo4->setPlainText("blue");
        Form.Notebook2->setCurrentWidget(Form.pageChanges);
        test::ClickRow(Form.localView, "mine.txt");
        Dialog()->Edit1->setText(QString::fromStdString(Box.RepoUrl));
        Dialog()->Edit2->setText(QString::fromStdString(CheckoutFolder));
        // From here on every svn command the window runs is noted.
        Form.Options.SvnExe = test::WriteScript(Box.Temp(), "countsvn",
                                                "echo \"$1\" >>'" + Calls + "'\nexec svn \"$@\"\n");
    }
    TNewProjectDialog* Dialog() { return Window.NewProjectDialog; }
    // Finds each word as a whole line of the noted calls. Commands outside Words are ignored, and
    // a word that was not run gets no entry at all, so the result can be compared directly with a
    // map that names only the expected commands.
    TCounts Counts() {
        TCounts counts;
        std::string calls = test::ReadFile(Calls);
        for (const char* word : Words) {
            for (std::size_t at = calls.find(std::string(word) + "\n"); at != std::string::npos;
                 at = calls.find(std::string(word) + "\n", at + 1)) {
                // A match counts only at the start of a line. In a line "list", for instance, "st"
                // and the line end are found at its third character, but the character before is
                // "i", so it is not taken for a status call.
                if (at == 0 || calls[at - 1] == '\n') {
                    ++counts[word];
                }
            }
        }
        return counts;
    }
    // What an impatient user leaves in the queue: clicks on Refresh, F5, and
    // every other way to start an operation.
    void QueueImpatientRequests() {
        QPoint centre = Form.btnRefresh->rect().center();
        QPoint global = Form.btnRefresh->mapToGlobal(centre);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The events are posted, not sent: they stay in the queue until events are next
            // processed, which is what lets an operation start ahead of them. The queue takes
            // ownership of a posted event, so each one is made with new.
            QApplication::postEvent(
                Form.btnRefresh,
                new QMouseEvent(type, centre, global, Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
        QApplication::postEvent(&Form, new QKeyEvent(QEvent::ShortcutOverride, Qt::Key_F5, {}));
        QApplication::postEvent(&Form, new QKeyEvent(QEvent::KeyPress, Qt::Key_F5, {}));
        // The requests run after this method has returned, so they capture copies of these
        // pointers and no reference to a local variable.
        TBrimlowMainForm* form = &Form;
        TNewProjectDialog* dialog = Dialog();
        const std::vector<std::function<void()>> requests = {
            [form] { form->RefreshProject(); },     [form] { form->DoIt(); },
            [form] { form->LaunchUpdate(); },       [dialog] { dialog->btnOk->click(); },
            [form] { form->RefreshHistory(); },     [form] { form->btnPropChange->click(); },
            [form] { form->mnuRefresh->trigger(); }};
        for (const auto& request : requests) {
            // A timer of zero fires when the event loop next runs. With the form as its context, a
            // request still waiting when the form is destroyed is dropped.
            QTimer::singleShot(0, &Form, request);
        }
    }

    // The order of the members matters. Box comes first because the paths below are built from it,
    // and because members are destroyed in reverse, so the window is gone before the sandbox it
    // works on.
    test::TSvnSandbox Box;
    test::TWindowFixture Window;
    TBrimlowMainForm& Form = *Window.Form;
    std::string Calls = Box.Temp() + "/calls";
    std::string CheckoutFolder = Box.Temp() + "/checkout";
};

TEST(OneDoorTest, RequestsQueuedWhileAnOperationStartsStartNothingMore) {
    // Start begins the operation, Expected is the exact count of svn commands it may cause, and
    // Finished checks that the operation really had its effect. Without that last check, a window
    // that ran the right commands to no avail would pass.
    struct TCase {
        const char* Operation;
        std::function<void(TBusyWindow&)> Start;
        TCounts Expected;
        std::function<void(TBusyWindow&)> Finished;
    };
    const TCase cases[] = {
        {"Refresh",
         [](TBusyWindow& w) { w.Form.btnRefresh->click(); },
         {{"st", 1}},
         [](TBusyWindow& w) { EXPECT_FALSE(w.Form.StatusList.empty()); }},
        {"Do It!",
         [](TBusyWindow& w) { w.Form.btnDoIt->click(); },
         {{"st", 2}, {"commit", 1}},
         [](TBusyWindow& w) {
             // The history case below finds two revisions before anything is committed, so one
             // commit makes revision 3. A second commit would have made it 4.
             EXPECT_EQ(w.Box.Svn(w.Box.Other, {"info", "--show-item", "revision", w.Box.RepoUrl}),
                       "3\n");
         }},
        {"Update Project",
         [](TBusyWindow& w) { w.Form.mnuUpdateProject->trigger(); },
         {{"update", 1}, {"st", 1}},
         [](TBusyWindow& w) {
             EXPECT_EQ(test::ReadFile(w.Box.Local + "/incoming.txt"), "theirs\n");
         }},
        {"checkout",
         [](TBusyWindow& w) { w.Dialog()->btnOk->click(); },
         {{"checkout", 1}, {"st", 1}},
         [](TBusyWindow& w) {
             EXPECT_EQ(test::ReadFile(w.CheckoutFolder + "/incoming.txt"), "theirs\n");
             // A finished checkout also makes the new folder the current project.
             EXPECT_EQ(w.Form.editProjectPath->currentText().toStdString(), w.CheckoutFolder);
         }},
        {"history read",
         [](TBusyWindow& w) { w.Form.btnLogRefresh->click(); },
         {{"log", 1}},
         [](TBusyWindow& w) { EXPECT_EQ(w.Form.listviewLog->model()->rowCount(), 2); }},
        {"property change",
         [](TBusyWindow& w) {
             w.Form.Notebook2->setCurrentWidget(w.Form.pageProjectView);
             // The change asks a question first, and the write happens only after Yes, so the
             // answer is part of starting the operation.
             test::WithModal([](QWidget* box) { test::PressButton(box, "&Yes"); },
                             [&w] { w.Form.btnPropChange->click(); });
         },
         {{"propset", 1}},
         [](TBusyWindow& w) {
             EXPECT_EQ(w.Box.Svn(w.Box.Local, {"propget", "color", "."}), "blue\n");
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Operation);
        // Each case gets its own sandbox and window, because a commit, an update or a checkout in
        // one case would change what the next one finds to do.
        TBusyWindow window;
        // The requests go into the queue before the operation starts. They are then already
        // waiting at the first moment the operation lets events through, which is the hardest time
        // for the window to refuse them.
        window.QueueImpatientRequests();
        c.Start(window);
        EXPECT_TRUE(window.Form.IsBusy()) << "busy before any queued request ran";
        ASSERT_TRUE(test::WaitIdle(window.Form));
        // The maps must be equal, so a single extra command from a queued request fails the case,
        // as does a missing one. For a refresh, for example, a second "st" gives 2 where 1 is
        // expected.
        EXPECT_EQ(window.Counts(), c.Expected) << test::ReadFile(window.Calls);
        // The checkout folder may exist only in the checkout case. Anywhere else it would mean
        // that the queued click on the dialog's button got through.
        EXPECT_FALSE(fs::exists(window.CheckoutFolder) && c.Expected.count("checkout") == 0);
        c.Finished(window);
    }
}

TEST(OneDoorTest, TheProgressBarStaysInRangeAndIsFullAtTheEnd) {
    test::TWindowFixture window;
    TBrimlowMainForm& form = *window.Form;
    // A share above 1 must end at the maximum, not beyond it.
    form.ShowProgress("more lines than guessed", 1.7f);
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
    // Negative zero compares equal to zero, so a test for "less than zero" does not catch it. It
    // still has to end at the minimum.
    form.ShowProgress("", -0.0f);
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->minimum());
}

class OneDoorFailureTest : public ::testing::Test {
protected:
    void SetUp() override { test::ShowWindow(Form); }
    QString Status() { return Form.lblStatus->text(); }
    // The label carries the failure as a dynamic property. While it was never set, the property is
    // an invalid variant, which reads as false.
    bool StatusIsFailure() { return Form.lblStatus->property("failure").toBool(); }
    // A fake svn that runs `log` as `body` and everything else as the real svn.
    void FakeLog(const std::string& body) {
        // "fi" is appended right after `body`, so `body` has to end with a line break. A body that
        // neither exits nor calls exec would run on into the real svn.
        Form.Options.SvnExe = test::WriteScript(
            Box.Temp(), "logsvn", "if [ \"$1\" = log ]; then\n" + body + "fi\nexec svn \"$@\"\n");
    }

    // Box stands before Window so that the window is destroyed while its working copy is still
    // there.
    test::TSvnSandbox Box;
    test::TWindowFixture Window;
    TBrimlowMainForm& Form = *Window.Form;
};

TEST_F(OneDoorFailureTest, AFailedUpdateIsSaidAsAFailedUpdate) {
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    // With the repository moved away, the working copy stays intact but the update has nothing to
    // contact, so svn itself reports the error.
    fs::rename(Box.Temp() + "/repo", Box.Temp() + "/repo-away");
    Form.mnuUpdateProject->trigger();
    ASSERT_TRUE(test::WaitIdle(Form));
    // The repository comes back only after the window is idle. Any earlier and the update might
    // still find it.
    fs::rename(Box.Temp() + "/repo-away", Box.Temp() + "/repo");
    EXPECT_TRUE(Status().startsWith("Update Project failed: svn: E")) << Status().toStdString();
    EXPECT_FALSE(Status().contains("Do It!")) << Status().toStdString();
    EXPECT_TRUE(StatusIsFailure());
}

TEST_F(OneDoorFailureTest, TheHistoryOfAPlainFolderSaysSvnsReason) {
    // The sandbox's temporary folder holds the working copies but is none itself.
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Temp()));
    Form.RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form));
    EXPECT_EQ(Form.listviewLog->model()->rowCount(), 0);
    EXPECT_THAT(Form.lblLogStatus->text().toStdString(), HasSubstr("is not a working copy"));
    EXPECT_THAT(Status().toStdString(), HasSubstr("History failed: svn: E155007: "));
    EXPECT_TRUE(StatusIsFailure());
}

TEST_F(OneDoorFailureTest, AHistoryCutShortShowsWhatWasRead) {
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    // The document breaks off inside the author tag of revision 8, after revision 9 was closed.
    // Only the complete entry may become a row, so the list must hold exactly one, and the error
    // that follows must still be reported.
    FakeLog(
        "  printf '<?xml version=\"1.0\"?>\\n<log>\\n<logentry revision=\"9\"><author>ann</author>"
        "<msg>kept</msg></logentry>\\n<logentry revision=\"8\"><auth'\n"
        "  echo 'svn: E175002: Connection reset by peer' >&2\n  exit 1\n");
    Form.RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form));
    ASSERT_EQ(Form.listviewLog->model()->rowCount(), 1);
    EXPECT_EQ(Form.listviewLog->model()->index(0, 0).data().toString(), "9");
    EXPECT_THAT(Form.lblLogStatus->text().toStdString(),
                HasSubstr("1 revision loaded; the history could not be read further: svn: "
                          "E175002: Connection reset by peer"));
    // After a read that failed there is no asking for more.
    EXPECT_FALSE(Form.btnLogMore->isEnabled());
    EXPECT_TRUE(StatusIsFailure());
}

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a paint event and 0 for any other.
        Paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the watched widget still paints itself.
        return false;
    }
};

TEST_F(OneDoorFailureTest, AHistoryReadFromAServerThatStopsAnsweringCanBeCancelled) {
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    // The fake svn creates this file when it runs. Waiting for it makes sure that the cancel below
    // meets a running process and not one about to start.
    const std::string waiting = Box.Temp() + "/waiting";
    // With exec the sleep takes the place of the shell, so ending the process ends the sleep too,
    // and no child is left behind.
    FakeLog("  touch '" + waiting + "'\n  exec sleep 600\n");
    Form.btnLogRefresh->click();
    ASSERT_TRUE(Form.IsBusy());
    ASSERT_TRUE(test::WaitFor([&] { return fs::exists(waiting); }));
    TPaintCounter counter;
    // The memo draws its text on its viewport, so the paint events arrive there and not at the
    // memo itself.
    Form.Memo1->viewport()->installEventFilter(&counter);
    // update() only asks for a paint, which the event loop delivers later. A paint that arrives
    // thus proves that the loop runs while svn is silent.
    Form.Memo1->viewport()->update();
    ASSERT_TRUE(test::WaitFor([&] { return counter.Paints > 0; }))
        << "the window paints while svn does not answer";
    EXPECT_TRUE(Form.btnCancelWork->isVisible());
    EXPECT_EQ(Form.Label1->text(), "Reading the history, please wait");
    Form.btnCancelWork->click();
    ASSERT_TRUE(test::WaitIdle(Form));
    EXPECT_TRUE(Form.Memo1->toPlainText().contains("Svn: operation cancelled by the user"));
    // A cancel is said as a cancel, not as a failure.
    EXPECT_EQ(Status(), "History cancelled");
    EXPECT_TRUE(Form.btnLogRefresh->isEnabled());
}

TEST_F(OneDoorFailureTest, AnEmptyStatusDocumentIsAScanOfNothing) {
    // The fake status is well formed and ends with exit code 0, but its target has no entry. That
    // must count as a successful scan with zero items.
    Form.Options.SvnExe = test::WriteScript(
        Box.Temp(), "emptysvn",
        "if [ \"$1\" = st ]; then\n"
        "  printf '<?xml version=\"1.0\"?>\\n<status>\\n<target path=\".\">\\n</target>\\n"
        "</status>\\n'\n  exit 0\nfi\nexec svn \"$@\"\n");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    EXPECT_TRUE(Form.Memo1->toPlainText().contains("Items found 0"));
    EXPECT_TRUE(Status().startsWith("0 incoming changes and 0 local changes"))
        << Status().toStdString();
    EXPECT_FALSE(StatusIsFailure());
}

TEST_F(OneDoorFailureTest, TheAboutBoxNeverWaitsOnSvn) {
    // The client answers "--version" only once the test lets it.
    const std::string release = Box.Temp() + "/release";
    // The two marker files keep both sides in step: the script creates "asked" once it is called
    // and then loops until the test creates "release". Between the two, the version is certain to
    // be unanswered.
    const std::string asked = Box.Temp() + "/asked";
    Form.Options.SvnExe = test::WriteScript(
        Box.Temp(), "slowversion",
        "if [ \"$1\" = --version ]; then\n  touch '" + asked + "'\n  while [ ! -e '" + release +
            "' ]; do sleep 0.05; done\n  echo 9.8.7\n  exit 0\nfi\nexec svn \"$@\"\n");
    Form.mnuAbout->trigger();
    auto* box = Form.findChild<QMessageBox*>("AboutBox");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(test::WaitFor([&] { return fs::exists(asked); }));
    // svn is still asked: the box is open and says the version is not known yet.
    EXPECT_TRUE(box->isVisible());
    EXPECT_THAT(box->text().toStdString(), HasSubstr("svn client: not yet known (asking svn)"));
    // As "release" does not exist yet, the script cannot have answered, so the box was opened and
    // filled without waiting for it.
    EXPECT_FALSE(fs::exists(release));
    { std::ofstream(release).put('\n'); }
    ASSERT_TRUE(test::WaitFor([&] { return box->text().contains("9.8.7"); }));
    EXPECT_THAT(box->text().toStdString(), HasSubstr("svn client: 9.8.7 ("));
    box->close();
}

TEST_F(OneDoorFailureTest, TheAboutBoxSaysWhySvnGaveNoVersion) {
    Form.Options.SvnExe = test::WriteScript(Box.Temp(), "brokensvn",
                                            "echo 'svn: E200029: broken client' >&2\nexit 1\n");
    Form.mnuAbout->trigger();
    auto* box = Form.findChild<QMessageBox*>("AboutBox");
    ASSERT_NE(box, nullptr);
    // The text changes once the answer is in, so the test waits for the placeholder to go before
    // it looks at what replaced it.
    ASSERT_TRUE(test::WaitFor([&] { return !box->text().contains("not yet known"); }));
    EXPECT_THAT(box->text().toStdString(),
                HasSubstr("svn client: not available (svn: E200029: broken client)"));
    box->close();
}

}  // namespace
}  // namespace brimlow
