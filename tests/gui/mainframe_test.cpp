// The main window's frame: start-up, settings kept across runs, recent paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

#include "support/guitest.h"

namespace brimlow {
namespace {

using test::TWindowFixture;
using ::testing::HasSubstr;

// Starts without stored settings, checks the defaults the window shows, then closes it and checks
// that they were written out.
TEST(MainFrameTest, FirstStartIsCentredWithDefaultsAndScansNothing) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    // Centring goes by the full screen, not the area left free by panels. On a 1920 by 1080 screen
    // the window stands at 438, 231, as the integer division drops the half.
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.size(), QSize(1044, 617));
    EXPECT_EQ(form.x(), (screen.width() - 1044) / 2);
    EXPECT_EQ(form.y(), (screen.height() - 617) / 2);
    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.windowTitle(), "Brimlow");
    EXPECT_EQ(form.editProjectPath->currentText(), "");
    EXPECT_EQ(form.editProjectPath->count(), 0);
    // With no project path there is nothing to scan, so the list stays empty and no operation
    // runs.
    EXPECT_TRUE(form.StatusList.empty());
    EXPECT_FALSE(form.IsBusy());
    EXPECT_TRUE(form.Options.ShowCommitForm);
    EXPECT_FALSE(form.Options.AllowEmptyComments);
    EXPECT_EQ(form.Options.DefaultComments, "");
    EXPECT_EQ(form.Options.SvnExe, "svn");
    EXPECT_TRUE(form.mnuNewProject->isEnabled()) << "the way to a first working copy";
    EXPECT_EQ(form.Notebook2->currentWidget(), form.pageChanges);
    EXPECT_EQ(form.Notebook2->tabText(0), "Current Changes");
    EXPECT_EQ(form.btnDelRem->text(), "Remove from Project");
    // Captions read as designed; each menu and entry has an access key.
    EXPECT_EQ(form.mnuAction->title(), "&Action");
    for (QMenu* menu : {form.mnuFile, form.mnuEdit, form.mnuAction, form.mnuHelp}) {
        EXPECT_TRUE(menu->title().contains('&')) << menu->title().toStdString();
        for (QAction* entry : menu->actions()) {
            // Separators have no caption and so need no access key.
            EXPECT_TRUE(entry->isSeparator() || entry->text().contains('&'))
                << entry->text().toStdString();
        }
    }
    // text() returns a copy, so removing the mark leaves the entry itself alone; the test doesn't
    // fix which letter is the access key.
    EXPECT_EQ(form.mnuDoIt->text().remove('&'), "Do It!");
    EXPECT_EQ(form.mnuExit->text(), "E&xit");
    // findChildren searches at every depth, so buttons in nested panels need a tool tip too.
    for (QPushButton* button : form.Panel2->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
    EXPECT_EQ(form.mnuSelectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(form.mnuRefresh->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form.mnuCompare->shortcut(), QKeySequence(Qt::Key_F3));

    // The file is read only after closing, when the window has written its settings.
    fixture.Close();
    std::string file = test::ReadFile(fixture.SettingsFile());
    // A key ending in "=" only has to be present, since its value may depend on the screen or the
    // style; the others fix the default value as well.
    for (const char* key :
         {"[BrimlowMainForm]", "Maximized=0", "Left=", "Top=", "Width=1044", "Height=617",
          "LeftViewWidth=", "LeftColumnWidth1=", "RightColumnWidth5=", "[SVN]",
          "LastSVNPath=", "[Common]", "HideUnversionedDir=0", "HideUnversionedFile=0",
          "NewFilesMask=", "ShowCommitForm=1", "AllowEmptyComments=0", "SvnExe=svn"}) {
        EXPECT_THAT(file, HasSubstr(key)) << key << "\n" << file;
    }
}

// Changes one window, closes it and opens another over the same settings file. The block keeps the
// first reference from being used after its window is gone.
TEST(MainFrameTest, ASecondStartRestoresWhatTheFirstLeft) {
    TWindowFixture fixture;
    {
        TBrimlowMainForm& form = *fixture.Form;
        // Set before maximizing, so that this becomes the normal geometry, which has to be stored
        // in place of the maximized size.
        form.setGeometry(40, 30, 900, 500);
        form.setWindowState(Qt::WindowMaximized);
        form.editProjectPath->setEditText("/work/proj");
        // Adds /p0 to /p11, two more than the list keeps, so /p0 and /p1 drop out.
        for (int i = 0; i < 12; ++i) {
            form.AddRecentPath(QString("/p%1").arg(i));
        }
        // /p5 is already in the list; the expected order below shows that adding it again neither
        // repeats nor moves it.
        form.AddRecentPath("/p5");
        form.chkHideNewDirs->setChecked(true);
        form.editMasks->setText("*.pas;*.lfm");
        form.remoteView->header()->resizeSection(2, 77);
        form.Options.ShowCommitForm = false;
        form.Options.SvnExe = "/opt/svn/bin/svn";
    }
    fixture.Close();
    fixture.Open();
    TBrimlowMainForm& form = *fixture.Form;
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.normalGeometry(), QRect(40, 30, 900, 500));
    EXPECT_EQ(form.editProjectPath->currentText(), "/work/proj");
    QStringList expected;
    // Newest first, from /p11 down to /p2, which makes ten paths.
    for (int i = 11; i >= 2; --i) {
        expected << QString("/p%1").arg(i);
    }
    EXPECT_EQ(form.RecentPaths(), expected);
    EXPECT_TRUE(form.chkHideNewDirs->isChecked());
    EXPECT_FALSE(form.chkHideNewFiles->isChecked());
    EXPECT_EQ(form.editMasks->text(), "*.pas;*.lfm");
    EXPECT_EQ(form.remoteView->header()->sectionSize(2), 77);
    EXPECT_FALSE(form.Options.ShowCommitForm);
    EXPECT_EQ(form.Options.SvnExe, "/opt/svn/bin/svn");
}

// The settings file the window writes, byte for byte, for one set of settings:
// its layout is what earlier versions wrote and read, so it must not change.
TEST(MainFrameTest, TheSettingsFileKeepsItsLayout) {
    TWindowFixture fixture;
    {
        TBrimlowMainForm& form = *fixture.Form;
        form.setGeometry(40, 30, 900, 500);
        form.SetLeftViewWidth(300);
        form.editProjectPath->setEditText("/work/proj");
        form.AddRecentPath("/p0");
        form.AddRecentPath("/p1");
        form.chkHideNewDirs->setChecked(true);
        form.editMasks->setText("*.pas;*.lfm");
        for (QTreeView* view : {form.remoteView, form.localView}) {
            // Starts at 1 because the file holds no width for column 0. Widths of 61 to 66 differ
            // from column to column, so a swapped pair would show up in the file.
            for (int n = 1; n < view->header()->count(); ++n) {
                view->header()->resizeSection(n, 60 + n);
            }
        }
        form.Options.ShowCommitForm = false;
        form.Options.AllowEmptyComments = true;
        // The trailing space is deliberate: this value is expected in quotes, which keep the space
        // visible as part of it.
        form.Options.DefaultComments = "Fixed: ";
        form.Options.SvnExe = "/opt/svn/bin/svn";
    }
    fixture.Close();
    const std::string written = test::ReadFile(fixture.SettingsFile());
    // Compares the whole text, so the order of sections and keys, the blank lines and the quoting
    // count as much as the values. The recent paths stand newest first, with /p1 as SVNPath0.
    EXPECT_EQ(written,
              "[BrimlowMainForm]\n"
              "Maximized=0\n"
              "Left=40\n"
              "Top=30\n"
              "Width=900\n"
              "Height=500\n"
              "LeftViewWidth=300\n"
              "LeftColumnWidth1=61\n"
              "LeftColumnWidth2=62\n"
              "LeftColumnWidth3=63\n"
              "LeftColumnWidth4=64\n"
              "LeftColumnWidth5=65\n"
              "LeftColumnWidth6=66\n"
              "RightColumnWidth1=61\n"
              "RightColumnWidth2=62\n"
              "RightColumnWidth3=63\n"
              "RightColumnWidth4=64\n"
              "RightColumnWidth5=65\n"
              "RightColumnWidth6=66\n"
              "SVNPath0=/p1\n"
              "SVNPath1=/p0\n"
              "\n"
              "[SVN]\n"
              "LastSVNPath=/work/proj\n"
              "\n"
              "[Common]\n"
              "HideUnversionedDir=1\n"
              "HideUnversionedFile=0\n"
              "ShowCommitForm=0\n"
              "AllowEmptyComments=1\n"
              "DefaultComments=\"Fixed: \"\n"
              "SvnExe=/opt/svn/bin/svn\n"
              "NewFilesMask=*.pas;*.lfm\n");
    // A second run over the file rewrites it unchanged.
    fixture.Open();
    // Closing writes again from what was just loaded, so a value that changes on its way in or out
    // would show as a difference.
    fixture.Close();
    EXPECT_EQ(test::ReadFile(fixture.SettingsFile()), written);
}

TEST(MainFrameTest, AWindowStoredOnAMissingScreenComesBack) {
    TWindowFixture fixture;
    // The first run creates the file. It has to be closed before the edits, or its own write on
    // closing could replace them.
    fixture.Close();
    {
        // The block ends this settings object before the next window opens the same file.
        TSettingsIni settings(fixture.SettingsFile());
        settings.WriteInteger("BrimlowMainForm", "Left", 5000);
        settings.WriteInteger("BrimlowMainForm", "Top", 4000);
        // Zero and a text that is no number are both unusable sizes, and each has to fall back to
        // its default, 1044 and 617.
        settings.WriteInteger("BrimlowMainForm", "Width", 0);
        settings.WriteString("BrimlowMainForm", "Height", "abc");
    }
    fixture.Open();
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // An overlap with the screen is enough; the test doesn't fix where the window is put.
    EXPECT_TRUE(screen.intersects(fixture.Form->geometry())) << fixture.Form->x();
    EXPECT_EQ(fixture.Form->width(), 1044);
    EXPECT_EQ(fixture.Form->height(), 617);
}

}  // namespace
}  // namespace brimlow
