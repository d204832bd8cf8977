// The history page: the log of a real repository, its details and the filter.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "base/processrunner.h"
#include "support/guitest.h"
#include "ui/historymodel.h"

namespace brimlow {
namespace {

using test::TSvnSandbox;
using test::TWindowFixture;

// Appends to the repository a revision that changes no path.
void LoadEmptyRevision(TSvnSandbox& sandbox, const std::string& author, const std::string& date,
                       const std::string& message) {
    // Each property is written as K and V with the byte length of what follows, so author bob
    // becomes K 10, svn:author, V 3, bob. svnadmin reads by these lengths, so they must be exact.
    std::string props;
    for (const auto& [name, value] :
         {std::pair{"svn:author", author}, {"svn:date", date}, {"svn:log", message}}) {
        props += "K " + std::to_string(std::string(name).size()) + "\n" + name + "\nV " +
                 std::to_string(value.size()) + "\n" + value + "\n";
    }
    props += "PROPS-END\n";
    // The record has no content besides its properties, so one length, the closing PROPS-END line
    // included, serves both headers.
    std::string length = std::to_string(props.size());
    std::string dump = sandbox.Temp() + "/empty.dump";
    test::WriteFile(dump,
                    "SVN-fs-dump-format-version: 2\n\nRevision-number: 1\n"
                    "Prop-content-length: " +
                        length + "\nContent-length: " + length + "\n\n" + props + "\n");
    // The dump says revision 1, but svnadmin load numbers what it loads after the newest revision
    // already there, so it becomes r3 here.
    TProcessResult load = RunProcess({.WorkDir = sandbox.Temp(),
                                      .Args = {"load", "-q", sandbox.Temp() + "/repo", "-F", dump},
                                      .Program = "svnadmin"});
    ASSERT_EQ(load.ExitStatus, 0);
}

// r1 "first" adds readme.txt; r2 has a two-line message and adds src/a.pas; r3
// by bob changes no path.
class HistoryTest : public ::testing::Test {
protected:
    // The order fixes the numbers the tests rely on: the commit makes r2 and the load r3. The load
    // goes straight into the repository, so only the update brings the working copy up to it. No
    // log is read here, and the list starts empty.
    void SetUp() override {
        Sandbox.Write(Sandbox.Local, "src/a.pas", "begin end.");
        Sandbox.CommitAll(Sandbox.Local, "Add sources\nsecond line");
        LoadEmptyRevision(Sandbox, "bob", "2024-01-02T03:04:05.000000Z", "nothing changed");
        Sandbox.Update(Sandbox.Local);
        Form().editProjectPath->setEditText(QString::fromStdString(Sandbox.Local));
    }
    TBrimlowMainForm& Form() { return *Window.Form; }
    QAbstractItemModel& Rows() { return *Form().listviewLog->model(); }
    QString Cell(int row, int column) { return Rows().index(row, column).data().toString(); }
    // Reads the rows from the model the view shows, so a filter's effect on rows and order is
    // seen.
    QStringList Revisions() {
        QStringList revisions;
        for (int row = 0; row < Rows().rowCount(); ++row) {
            revisions << Cell(row, 0);
        }
        return revisions;
    }
    void SelectRevision(const QString& revision) {
        int row = Revisions().indexOf(revision);
        // indexOf gives -1 for a revision that is not listed; stopping here keeps an invalid index
        // from being selected.
        ASSERT_GE(row, 0) << revision.toStdString();
        Form().listviewLog->setCurrentIndex(Rows().index(row, 0));
    }

    // Members are destroyed in reverse order, so the window goes before the working copy it shows.
    TSvnSandbox Sandbox;
    TWindowFixture Window;
};

TEST_F(HistoryTest, RefreshShowsEachRevisionOnceInFourColumns) {
    QStringList headers;
    for (int column = 0; column < Rows().columnCount(); ++column) {
        headers << Rows().headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headers, QStringList({"Version", "User", "Date", "Message"}));
    EXPECT_EQ(Rows().rowCount(), 0);

    Form().btnLogRefresh->click();
    ASSERT_TRUE(test::WaitIdle(Form()));
    // The second refresh must replace the rows; if it added to them, r3 to r1 would be listed
    // twice.
    Form().btnLogRefresh->click();
    ASSERT_TRUE(test::WaitIdle(Form()));
    EXPECT_EQ(Revisions(), QStringList({"3", "2", "1"}));
    EXPECT_EQ(Cell(0, 1), "bob");
    // The text depends on time zone and locale, so it is compared with the helper's result; the
    // tooltip keeps the log's own date.
    EXPECT_EQ(Cell(0, 2), LocalDateText("2024-01-02T03:04:05.000000Z"));
    EXPECT_EQ(Rows().index(0, 2).data(Qt::ToolTipRole).toString(), "2024-01-02T03:04:05.000000Z");
    EXPECT_EQ(Cell(0, 3), "nothing changed");
    EXPECT_EQ(Cell(2, 3), "first");
    EXPECT_FALSE(Form().IsBusy());
}

TEST_F(HistoryTest, TheDetailsShowMessageSeparatorAndPaths) {
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    SelectRevision("2");
    EXPECT_EQ(Form().Memo3->toPlainText(),
              "Add sources\nsecond line\n--------\n+ /src\n+ /src/a.pas\n");
    SelectRevision("3");
    EXPECT_EQ(Form().Memo3->toPlainText(), "nothing changed\n--------\n");

    // Neither an empty selection nor a new read of the log clears the details last shown.
    Form().listviewLog->clearSelection();
    EXPECT_EQ(Form().Memo3->toPlainText(), "nothing changed\n--------\n");
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    EXPECT_EQ(Form().Memo3->toPlainText(), "nothing changed\n--------\n");
}

TEST_F(HistoryTest, TheSearchFieldNarrowsTheRowsAndClearingRestoresThem) {
    Form().RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(Form()));
    // Typing key by key filters without Enter, and the capitals show that case does not count.
    QTest::keyClicks(Form().editFilterLog, "SOURCES");
    EXPECT_EQ(Revisions(), QStringList({"2"}));
    struct TCase {
        const char* Text;
        QStringList Revisions;
    } cases[] = {
        {"Second Line", {"2"}},  // message, beyond its first line
        {"BOB", {"3"}},          // author
        {"2024-01-02", {"3"}},   // date
        {"/src/A.PAS", {"2"}},   // changed path
        {"readme", {"1"}},       // changed path of the first revision
        {"no such text", {}},
    };
    for (const TCase& c : cases) {
        Form().editFilterLog->setText(c.Text);
        EXPECT_EQ(Revisions(), c.Revisions) << c.Text;
    }
    Form().editFilterLog->setText("3");  // the dates may hold a 3 as well
    EXPECT_TRUE(Revisions().contains("3"));
    Form().editFilterLog->clear();
    EXPECT_EQ(Revisions(), QStringList({"3", "2", "1"}));
}

}  // namespace
}  // namespace brimlow
