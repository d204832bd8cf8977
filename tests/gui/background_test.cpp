// Refresh and apply on the worker thread while the window stays responsive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "support/guitest.h"

namespace brimlow {
namespace {

using test::WaitFor;
using ::testing::HasSubstr;

// Drives the main window through refreshes, an apply, two cancellations and a missing svn,
// checking what it shows while work runs and after it ends. Small shell scripts stand in front of
// the real svn where a test has to hold an operation at a known point, and a file on disk tells
// the script or the test when to go on. The tests start work by a click or LaunchApply, watch the
// log in Memo1 from the event loop, and wait for IsBusy() to fall before they read StatusList.
// ExpectBusy states the rule that ties the controls, menu entries and timer to the busy state, and
// uses this list of controls for it.
std::vector<QWidget*> WorkingControls(TBrimlowMainForm& f) {
    return {f.remoteView,      f.localView,       f.btnCompare,  f.btnRefresh,  f.chkHideNewDirs,
            f.chkHideNewFiles, f.editMasks,       f.btnRemToLoc, f.btnLocToRem, f.btnDelRem,
            f.btnDelLoc,       f.editProjectPath, f.Button2};
}

// Checks both directions of the rule: with `busy` true each listed control must be disabled, with
// false each must be enabled again. The object name in the message tells which one broke it.
void ExpectBusy(TBrimlowMainForm& form, bool busy) {
    for (QWidget* control : WorkingControls(form)) {
        EXPECT_EQ(control->isEnabled(), !busy) << control->objectName().toStdString();
    }
    // Idle, "Do It!" needs selected rows to run.
    const bool selected =
        form.CurrentView != nullptr && form.CurrentView->selectionModel()->hasSelection();
    // Unlike the other controls this button may stay disabled in an idle window, so the expected
    // value comes from the current view's selection. No current view counts as no selection.
    EXPECT_EQ(form.btnDoIt->isEnabled(), !busy && selected);
    for (QAction* entry : {form.mnuPrefs, form.mnuExit, form.mnuSelectAll, form.mnuRefresh,
                           form.mnuDoIt, form.mnuCompare}) {
        EXPECT_EQ(entry->isEnabled(), !busy) << entry->objectName().toStdString();
    }
    EXPECT_TRUE(form.mnuAbout->isEnabled());
    // The timer has to run exactly as long as the work does: one still active after the work fails
    // here too.
    EXPECT_EQ(form.Timer1->isActive(), busy);
}

// A fake svn whose status waits until a file appears, so the test sees the
// window busy for as long as it needs.
std::string SlowSvn(const std::string& dir, const std::string& release) {
    // Only `st` is held back. Once the release file exists the script prints one extra line and
    // then becomes the real svn with the same arguments, so the scan still gets a genuine listing.
    // Other commands go straight through. The path stands in single quotes in the script and must
    // not contain one.
    return test::WriteScript(dir, "slowsvn",
                             "if [ \"$1\" = st ]; then\n"
                             "  while [ ! -e '" +
                                 release +
                                 "' ]; do sleep 0.05; done\n"
                                 "  printf 'line\\n'\n"
                                 "fi\nexec svn \"$@\"\n");
}

class BackgroundTest : public ::testing::Test {
protected:
    // Makes the scanned item `path` the window's work: to be uploaded.

    test::TSvnSandbox Box;
    // Declared after Box, so the window is destroyed before the sandbox it works on.
    test::TWindowFixture Fixture;
    TBrimlowMainForm& Form = *Fixture.Form;
};

TEST_F(BackgroundTest, RefreshTurnsBusyThenIdleAndFillsTheLogs) {
    std::string release = Box.Temp() + "/release";
    // Has to be in place before the click, because the refresh is to run this script instead of
    // svn.
    Form.Options.SvnExe = SlowSvn(Box.Temp(), release);
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    Form.show();
    Form.btnRefresh->click();

    // The click has already returned while the script still waits, so being busy here shows that
    // the scan does not run inside the click.
    ASSERT_TRUE(Form.IsBusy());
    ExpectBusy(Form, true);
    EXPECT_TRUE(Form.pnlInfo->isVisible());
    EXPECT_EQ(Form.Label1->text(), "Refreshing, please wait");
    ASSERT_TRUE(
        WaitFor([&] { return Form.Memo1->toPlainText().contains("Svn getting status list"); }));
    // A QCloseEvent starts out accepted, so the window must refuse it actively for the check below
    // to hold.
    QCloseEvent close;
    test::WithModal([](QWidget* question) { test::PressButton(question, "&No"); },
                    [&] { QApplication::sendEvent(&Form, &close); });
    EXPECT_FALSE(close.isAccepted()) << "closing while busy asks first; No keeps the window";
    Form.btnRefresh->click();  // disabled: nothing happens

    // The script tests only that the file exists, so empty content is enough to let the scan
    // finish.
    test::WriteFile(release, "");
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    ExpectBusy(Form, false);
    EXPECT_FALSE(Form.pnlInfo->isVisible());
    EXPECT_TRUE(Form.mnuNewProject->isEnabled());
    EXPECT_TRUE(test::ConsoleText(Form).contains(QString::fromStdString(Box.Local) + " svn st "));
    EXPECT_EQ(Form.RecentPaths(), QStringList{QString::fromStdString(Box.Local)});
    QCloseEvent later;
    // Sent without WithModal: an idle window is expected to accept the close without a question.
    QApplication::sendEvent(&Form, &later);
    EXPECT_TRUE(later.isAccepted());
}

TEST_F(BackgroundTest, RefreshOfARealWorkingCopyFillsTheStatusList) {
    // The file is written but not added with svn, and the scan must still report it as
    // fsAddedLocally.
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    bool found = false;
    for (const auto& item : Form.StatusList) {
        // `|=` keeps an earlier match when later items differ.
        found |= item->Path == "new.txt" && item->State == TFileState::fsAddedLocally;
    }
    EXPECT_TRUE(found) << Form.Memo1->toPlainText().toStdString();
    EXPECT_TRUE(Form.Memo1->toPlainText().endsWith("Svn reading list. done\r\n") ||
                Form.Memo1->toPlainText().endsWith("Svn reading list. done\n"))
        << Form.Memo1->toPlainText().toStdString();
}

TEST_F(BackgroundTest, ApplyShowsWorkingThenRefreshes) {
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    // Relies on the refresh above, which put new.txt into the scanned items.
    ASSERT_TRUE(test::MarkForUpload(Form, "new.txt"));
    Form.LaunchApply(Form.WorkItems.get(), "from the window");
    EXPECT_EQ(Form.Label1->text(), "Working, please wait");
    // Seeing this caption before waiting for idle proves that the scan followed the apply by
    // itself.
    ASSERT_TRUE(WaitFor([&] { return Form.Label1->text() == "Refreshing, please wait"; }));
    EXPECT_TRUE(Form.IsBusy()) << "an apply is followed by a scan";
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    // An item that is no longer listed passes as well; only a listed one must be without changes.
    for (const auto& item : Form.StatusList) {
        if (item->Path == "new.txt") {
            EXPECT_EQ(item->State, TFileState::fsNoChanges);
        }
    }
    // Asks the repository at HEAD from the other working copy, so the answer does not depend on
    // what the window believes.
    EXPECT_THAT(Box.Svn(Box.Other, {"log", "-v", "-r", "HEAD", Box.RepoUrl}),
                HasSubstr("from the window"));
}

TEST_F(BackgroundTest, CancelStopsAHangingScanAndReturnsToIdle) {
    // No one creates this file, so the scan can end only through the cancel.
    std::string release = Box.Temp() + "/never";
    Form.Options.SvnExe = SlowSvn(Box.Temp(), release);
    Form.editProjectPath->setEditText(QString::fromStdString(Box.Local));
    Form.show();
    Form.btnRefresh->click();
    ASSERT_TRUE(
        WaitFor([&] { return Form.Memo1->toPlainText().contains("Svn getting status list"); }));
    EXPECT_TRUE(Form.btnCancelWork->isVisible());
    Form.btnCancelWork->click();
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    EXPECT_TRUE(Form.Memo1->toPlainText().contains("Svn: operation cancelled by the user"));
    EXPECT_FALSE(Form.pnlInfo->isVisible());
    ExpectBusy(Form, false);
}

// svn's "add" waits for an answer nobody gives, like an unrecognised prompt.
TEST_F(BackgroundTest, ACancelledApplyIsFollowedByARefreshShowingTheState) {
    Box.Write(Box.Local, "new.txt", "x");
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    // The script creates this file just before it blocks in `read`, which tells the test that
    // `add` is running.
    std::string waiting = Box.Temp() + "/waiting";
    Form.Options.SvnExe = test::WriteScript(Box.Temp(), "promptsvn",
                                            "if [ \"$1\" = add ]; then\n"
                                            "  printf 'Enter the PIN for the token: ' >&2\n"
                                            "  touch '" +
                                                waiting +
                                                "'; read answer; exit 1\n"
                                                "fi\nexec svn \"$@\"\n");
    // The refresh above still ran with the ordinary svn; only the apply meets the script.
    ASSERT_TRUE(test::MarkForUpload(Form, "new.txt"));
    Form.LaunchApply(Form.WorkItems.get(), "never committed");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(waiting); }));
    Form.btnCancelWork->click();
    ASSERT_TRUE(WaitFor([&] { return Form.Label1->text() == "Refreshing, please wait"; }));
    ASSERT_TRUE(WaitFor([&] { return !Form.IsBusy(); }));
    QString log = Form.Memo1->toPlainText();
    qsizetype cancelled = log.indexOf("Svn: operation cancelled by the user");
    // Must stop here on -1, because the next search starts at this position and would otherwise
    // begin at the end of the log.
    ASSERT_GE(cancelled, 0) << log.toStdString();
    EXPECT_GT(log.indexOf("Svn getting status list", cancelled), cancelled)
        << "the refresh after the cancel ran";
    EXPECT_FALSE(log.contains("Svn performing: commit")) << "nothing after the cancel";
    bool listed = false;
    for (const auto& item : Form.StatusList) {
        if (item->Path == "new.txt") {
            listed = true;
            EXPECT_EQ(item->State, TFileState::fsAddedLocally);
        }
    }
    // Makes sure that the loop really met new.txt; without it a missing item would pass unnoticed.
    EXPECT_TRUE(listed);
    // The repository is still at revision 1, so the cancelled apply committed nothing.
    EXPECT_EQ(Box.Svn(Box.Other, {"info", "--show-item", "revision", Box.RepoUrl}), "1\n");
    ExpectBusy(Form, false);
}

TEST_F(BackgroundTest, AMissingSvnEndsTheScanWithItsMessage) {
    Form.Options.SvnExe = Box.Temp() + "/no-svn";
    ASSERT_TRUE(test::RefreshAndWait(Form, Box.Local));
    EXPECT_TRUE(Form.Memo1->toPlainText().contains("Svn: Error while recieveing the list"));
    // A failed scan ends with an empty list and an idle window, not with a hang.
    EXPECT_TRUE(Form.StatusList.empty());
    ExpectBusy(Form, false);
}

}  // namespace
}  // namespace brimlow
