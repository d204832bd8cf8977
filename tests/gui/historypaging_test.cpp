// The history in pages, the history of one item, local dates, and the
// comparison of a changed file with the revision before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeView>
#include <filesystem>

#include "base/processrunner.h"
#include "gui/changelists.h"
#include "ui/historymodel.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

// Appends `count` revisions that change no path to the sandbox's repository.
void LoadEmptyRevisions(test::TSvnSandbox& box, int count) {
    // All revisions go into one dump, so svnadmin runs once whatever the count.
    std::string dump = "SVN-fs-dump-format-version: 2\n\n";
    for (int n = 0; n < count; ++n) {
        std::string log = "empty " + std::to_string(n);
        // The numbers are byte lengths: 7 for svn:log, 8 for svn:date and 27 for the date. Only
        // the log text varies in length, from 7 bytes for "empty 0" to 9 for "empty 449", so it is
        // measured.
        std::string props = "K 7\nsvn:log\nV " + std::to_string(log.size()) + "\n" + log +
                            "\nK 8\nsvn:date\nV 27\n2024-01-02T03:04:05.000000Z\nPROPS-END\n";
        std::string length = std::to_string(props.size());
        // svnadmin load renumbers the revisions to follow those already present. After r1, "empty
        // 0" becomes r2 and "empty 449" becomes r451.
        dump += "Revision-number: " + std::to_string(n + 1) + "\nProp-content-length: " + length +
                "\nContent-length: " + length + "\n\n" + props + "\n";
    }
    test::WriteFile(box.Temp() + "/empty.dump", dump);
    TProcessResult load =
        RunProcess({.WorkDir = box.Temp(),
                    .Args = {"load", "-q", box.Temp() + "/repo", "-F", box.Temp() + "/empty.dump"},
                    .Program = "svnadmin"});
    ASSERT_EQ(load.ExitStatus, 0);
}

class HistoryPagingTest : public ::testing::Test {
protected:
    TBrimlowMainForm& Form() { return *Window.Form; }
    QAbstractItemModel& Rows() { return *Form().listviewLog->model(); }
    QStringList Revisions() {
        QStringList revisions;
        for (int row = 0; row < Rows().rowCount(); ++row) {
            revisions << Rows().index(row, 0).data().toString();
        }
        return revisions;
    }
    // Revisions loaded by svnadmin are unknown to the working copy until the update. The window is
    // shown because the scrolling and visibility checks need it on the screen.
    void Open() {
        Box.Update(Box.Local);
        test::ShowWindow(Form());
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
        Form().Notebook2->setCurrentWidget(Form().pageHistory);
    }
    test::TSvnSandbox Box;
    test::TWindowFixture Window;
};

TEST_F(HistoryPagingTest, TheNewest200ComeFirstAndMoreFollowOnDemandWithoutGapsOrRepeats) {
    LoadEmptyRevisions(Box, 450);  // r2 to r451
    Open();
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    // One page holds 200: with r1 there are 451 revisions, which come as 451 to 252, 251 to 52 and
    // 51 to 1.
    ASSERT_EQ(Revisions().size(), 200);
    EXPECT_EQ(Revisions().first(), "451");
    EXPECT_EQ(Revisions().last(), "252");
    EXPECT_EQ(Form().lblLogStatus->text(), "200 revisions loaded; older ones with \"Load more\"");
    EXPECT_TRUE(Form().btnLogMore->isEnabled());

    Form().editFilterLog->setText(
        "empty 44");  // "empty 440" to "empty 449"; "empty 44" is not loaded yet
    // "empty 440" to "empty 449" are r442 to r451, all on the first page. The text would also
    // match "empty 44", but that is r46 and comes with the third page.
    EXPECT_EQ(Form().lblLogStatus->text(),
              "10 of 200 loaded revisions match; the search covers only the loaded revisions");
    Form().editFilterLog->clear();

    Form().btnLogMore->click();
    ASSERT_TRUE(test::WaitIdle(Form()));
    ASSERT_EQ(Revisions().size(), 400);
    EXPECT_EQ(Revisions()[200], "251");
    QScrollBar* bar = Form().listviewLog->verticalScrollBar();
    // Reaching the end of the list loads the last 51 without the button, so the test waits for the
    // row count.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(test::WaitFor([&] { return Revisions().size() == 451; }, 20));
    EXPECT_EQ(Revisions().last(), "1");
    EXPECT_FALSE(Form().btnLogMore->isEnabled());
    EXPECT_EQ(Form().lblLogStatus->text(), "451 revisions loaded");
    // removeDuplicates returns how many entries it dropped. None dropped from 451 entries between
    // 451 and 1 means no gaps either.
    EXPECT_EQ(Revisions().removeDuplicates(), 0);

    // A refresh starts over with the newest page and drops the older ones loaded since.
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    EXPECT_EQ(Revisions().size(), 200);
}

// A history of exactly one page: the page is full, yet nothing older is left.
TEST_F(HistoryPagingTest, AHistoryOfExactlyOnePageHasNothingMoreToLoad) {
    LoadEmptyRevisions(Box, 199);  // r2 to r200
    Open();
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    ASSERT_EQ(Revisions().size(), 200);
    EXPECT_EQ(Revisions().first(), "200");
    EXPECT_EQ(Revisions().last(), "1");
    // Taking a full page as a sign of more would leave the button enabled here.
    EXPECT_FALSE(Form().btnLogMore->isEnabled());
    EXPECT_EQ(Form().lblLogStatus->text().toStdString(), "200 revisions loaded");
}

TEST_F(HistoryPagingTest, DatesAreLocalWithTheLogsTextAsTooltip) {
    LoadEmptyRevisions(Box, 1);
    Open();
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    QDateTime utc(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // The expected text is converted and formatted on the machine that runs the test, so the check
    // holds in any time zone and locale.
    EXPECT_EQ(Rows().index(0, 2).data().toString(),
              QLocale().toString(utc.toLocalTime(), QLocale::ShortFormat));
    EXPECT_EQ(Rows().index(0, 2).data(Qt::ToolTipRole).toString(), "2024-01-02T03:04:05.000000Z");
    EXPECT_EQ(LocalDateText("not a date"), "not a date");
}

// r2 adds src/a.pas and src/b.pas, r3 changes a.pas, r4 (by the other user,
// not yet here) adds incoming.txt.
class ItemHistoryTest : public HistoryPagingTest {
protected:
    // The last commit comes from the other working copy and the first is not updated after it, so
    // incoming.txt is in the remote list. The uncommitted change to src/b.pas puts that file in
    // the local list.
    void SetUp() override {
        Box.Write(Box.Local, "src/a.pas", "begin\nend.\n");
        Box.Write(Box.Local, "src/b.pas", "b\n");
        Box.CommitAll(Box.Local, "add sources");
        Box.Write(Box.Local, "src/a.pas", "begin\n  run;\nend.\n");
        Box.CommitAll(Box.Local, "run it");
        Box.Update(Box.Other);
        Box.Write(Box.Other, "incoming.txt", "new\n");
        Box.CommitAll(Box.Other, "incoming");
        Box.Write(Box.Local, "src/b.pas", "changed here\n");
        test::ShowWindow(Form());
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    }
};

TEST_F(ItemHistoryTest, ShowHistoryFromEachListAndTheTreeAndBackToTheProject) {
    test::ClickRow(Form().localView, "src/b.pas");
    Form().mnuPopHistory->trigger();
    ASSERT_TRUE(test::WaitIdle(Form()));
    EXPECT_EQ(Form().Notebook2->currentWidget(), Form().pageHistory);
    // The uncommitted change is no revision, so only r2, which added the file, is listed.
    EXPECT_EQ(Revisions(), QStringList({"2"}));
    EXPECT_TRUE(Form().lblHistoryPath->isVisible());
    EXPECT_EQ(Form().lblHistoryPath->text(), "History of src/b.pas");

    Form().Notebook2->setCurrentWidget(Form().pageChanges);
    test::ClickRow(Form().remoteView, "incoming.txt");
    Form().mnuPopHistory->trigger();
    ASSERT_TRUE(test::WaitIdle(Form()));
    EXPECT_EQ(Revisions(), QStringList({"4"}));

    Form().Notebook2->setCurrentWidget(Form().pageProjectView);
    QTreeView* tree = Form().treeProjectView;
    QModelIndex src;
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
        if (tree->model()->index(row, 0).data().toString() == "src") {
            src = tree->model()->index(row, 0);
        }
    }
    ASSERT_TRUE(src.isValid());
    tree->setCurrentIndex(tree->model()->index(0, 0, src));  // a.pas
    ASSERT_TRUE(test::WaitIdle(Form()));                     // its properties are read
    Form().mnuTreeHistory->trigger();
    ASSERT_TRUE(test::WaitIdle(Form()));
    EXPECT_EQ(Revisions(), QStringList({"3", "2"}));
    EXPECT_EQ(Form().lblHistoryPath->text(), "History of src/a.pas");

    Form().btnHistoryAll->click();
    ASSERT_TRUE(test::WaitIdle(Form()));
    // r4 is listed although this working copy is still at r3, so the project's history reaches to
    // the newest revision.
    EXPECT_EQ(Revisions(), QStringList({"4", "3", "2", "1"}));
    EXPECT_FALSE(Form().lblHistoryPath->isVisible());
    EXPECT_FALSE(Form().btnHistoryAll->isVisible());
}

TEST_F(ItemHistoryTest, AChangedFileOfARevisionOpensBesideTheRevisionBefore) {
    // The script writes its arguments one per line to a temporary file and then renames it, so the
    // .args file is complete as soon as it exists.
    Form().ComparerPath = test::WriteScript(
        Box.Temp(), "comparer", "printf '%s\\n' \"$@\" >\"$0.tmp\"; mv \"$0.tmp\" \"$0.args\"\n");
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    Form().listviewLog->setCurrentIndex(Rows().index(1, 0));  // r3
    ASSERT_EQ(Form().listLogPaths->count(), 1);
    QListWidgetItem* item = Form().listLogPaths->item(0);
    EXPECT_EQ(item->text(), "* /src/a.pas");
    // The signal is sent directly because the click that activates an item depends on the
    // platform's settings.
    emit Form().listLogPaths->itemActivated(item);
    const std::string args = Form().ComparerPath + ".args";
    ASSERT_TRUE(test::WaitFor([&] { return std::filesystem::exists(args); }, 10));
    std::string text = test::ReadFile(args);
    // The path is the one inside the repository. The line breaks around the revision option below
    // make sure that it is a whole argument.
    EXPECT_EQ(text.substr(0, text.find('\n')), "/src/a.pas");
    EXPECT_THAT(text, HasSubstr("\n--revision=3\n"));
}

}  // namespace
}  // namespace brimlow
