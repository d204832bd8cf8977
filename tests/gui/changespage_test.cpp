// The changes page after a real scan: which list shows what, the filters and
// masks, actions that move rows, the selection rule and sorting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>

#include "gui/changelists.h"

namespace brimlow {
namespace {

using test::Paths;
using test::Rows;
using test::TShownRow;
using test::TWindowFixture;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// One working copy with an item of every state, scanned by every test.
class ChangesPageTest : public ::testing::Test {
protected:
    // Every test scans this one working copy, so a test may change what the window proposes but
    // not the files. Carrying out a proposed action would alter what later tests find.
    static void SetUpTestSuite() {
        Box = std::make_unique<test::TSvnSandbox>();
        test::BuildOneOfEachState(*Box);
    }
    // Box is static and would otherwise live until the program ends; the reset gives up the
    // sandbox as soon as the suite is done.
    static void TearDownTestSuite() { Box.reset(); }

    // Each test starts from a finished scan. If the refresh fails, the fatal assertion makes
    // googletest skip the test body, so no test goes on with half-filled lists.
    void SetUp() override {
        test::ShowWindow(Form());
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box->Local));
    }
    TBrimlowMainForm& Form() { return *Fixture.Form; }

    static std::unique_ptr<test::TSvnSandbox> Box;
    // Not static, unlike Box: each test gets a new window, so selections, filters and moved rows
    // from one test can't reach the next.
    TWindowFixture Fixture;
};

std::unique_ptr<test::TSvnSandbox> ChangesPageTest::Box;

// Gives access to rows by path and loses their order, so tests about position use Rows instead. If
// a path came twice, the later row would replace the earlier one and the map's size would not show
// it.
std::map<std::string, TShownRow> ByPath(const QTreeView* view) {
    std::map<std::string, TShownRow> rows;
    for (const TShownRow& row : Rows(view)) {
        rows[row.Path] = row;
    }
    return rows;
}

// The fatal check for a missing path leaves only this helper, and the calling test goes on with
// its next row. The path is added to each message because many calls share these lines.
void ExpectRow(const std::map<std::string, TShownRow>& rows, const std::string& path,
               const std::string& action, const std::string& status, int image) {
    auto found = rows.find(path);
    ASSERT_NE(found, rows.end()) << path;
    EXPECT_EQ(found->second.Action, action) << path;
    EXPECT_EQ(found->second.Status, status) << path;
    EXPECT_EQ(found->second.Image, image) << path;
}

TEST_F(ChangesPageTest, EachStateGoesToItsListWithItsActionAndImage) {
    std::map<std::string, TShownRow> local = ByPath(Form().localView);
    // The count and the four rows below together prove that the list holds exactly these items;
    // the rows alone would not notice an extra one.
    ASSERT_EQ(local.size(), 4u) << ::testing::PrintToString(Paths(Form().localView));
    ExpectRow(local, "local.txt", "Upload to remote", "Changed localy", 0);
    ExpectRow(local, "propsl.txt", "Upload to remote", "Properies changed localy", 0);
    // A folder has its own images: the new folder gets 8, while the changed files above get 0 for
    // the same action text.
    ExpectRow(local, "newlocal", "Upload to remote", "Added localy", 8);
    ExpectRow(local, "dir-rm", "Remove from remote", "Deleted localy", 10);

    std::map<std::string, TShownRow> remote = ByPath(Form().remoteView);
    ASSERT_EQ(remote.size(), 6u) << ::testing::PrintToString(Paths(Form().remoteView));
    ExpectRow(remote, "remote.txt", "Update local file", "Changed remotely", 2);
    // Conflicts are listed with the remote changes but propose nothing. Text and property
    // conflicts share image 1 and differ only in the status.
    ExpectRow(remote, "both.txt", "No changes", "Conflict: text", 1);
    ExpectRow(remote, "propsr.txt", "Update local file", "Properties changed remotely", 2);
    ExpectRow(remote, "propsb.txt", "No changes", "Conflict: properties", 1);
    ExpectRow(remote, "newdir", "Update local file", "Added to project", 7);
    ExpectRow(remote, "gone.txt", "Delete local file", "Removed from project", 4);

    // The extension includes its dot, and a name without a dot gives an empty text.
    EXPECT_EQ(local["local.txt"].Extension, ".txt");
    EXPECT_EQ(local["newlocal"].Extension, "");
    EXPECT_EQ(Form().remoteView->model()->headerData(4, Qt::Horizontal).toString(), "Directroy");
    // Filling the lists selects no list. CurrentView stays null until the user clicks a row, which
    // RowsChangeOnlyWithACurrentList relies on.
    EXPECT_EQ(Form().CurrentView, nullptr);
}

TEST_F(ChangesPageTest, SelectingInOneListClearsTheOther) {
    test::ClickRow(Form().remoteView, "remote.txt");
    EXPECT_EQ(Form().CurrentView, Form().remoteView);
    EXPECT_TRUE(Form().btnDoIt->isEnabled());
    test::ClickRow(Form().localView, "local.txt");
    EXPECT_EQ(Form().CurrentView, Form().localView);
    EXPECT_TRUE(test::SelectedPaths(Form().remoteView).empty());
    test::ClickRow(Form().remoteView, "gone.txt");
    EXPECT_EQ(Form().CurrentView, Form().remoteView);
    EXPECT_TRUE(test::SelectedPaths(Form().localView).empty());
    EXPECT_THAT(test::SelectedPaths(Form().remoteView), ElementsAre("gone.txt"));
    // A click with Ctrl on the only selected row deselects it, which must disable the button
    // although the list was the last one used.
    test::ClickRow(Form().remoteView, "gone.txt", Qt::ControlModifier);
    EXPECT_FALSE(Form().btnDoIt->isEnabled());

    // Selecting all works on the current list even when nothing in it is selected: the remote
    // list's six rows are selected after the Ctrl click had left none.
    Form().mnuSelectAll->trigger();
    EXPECT_EQ(test::SelectedPaths(Form().remoteView).size(), 6u);
}

TEST_F(ChangesPageTest, LocalToRemoteMovesSelectedRepositoryRowsToTheEndOfTheLocalList) {
    test::ClickRow(Form().remoteView, "remote.txt");
    // Ctrl adds the folder to the selection, so one press of the button has to move a file and a
    // folder together.
    test::ClickRow(Form().remoteView, "newdir", Qt::ControlModifier);
    Form().btnLocToRem->click();

    std::vector<TShownRow> local = Rows(Form().localView);
    // Two of the six remote rows join the four local ones: 4 + 2 = 6 here, and 6 - 2 = 4 remain in
    // the remote list.
    ASSERT_EQ(local.size(), 6u);
    // The old rows keep indexes 0 to 3, so the arrivals must be at 4 and 5. Their order relative
    // to each other is left open.
    std::vector<std::string> moved = {local[4].Path, local[5].Path};
    EXPECT_THAT(moved, UnorderedElementsAre("remote.txt", "newdir"));
    for (const TShownRow& row : {local[4], local[5]}) {
        EXPECT_EQ(row.Action, "Upload to remote");
        // The image depends on the kind of item as well as the action: the folder gets 5 and the
        // file 0, though both now say "Upload to remote".
        EXPECT_EQ(row.Image, row.Path == "newdir" ? 5 : 0) << row.Path;
    }
    EXPECT_EQ(Rows(Form().remoteView).size(), 4u);
    // The moved rows stay selected in their new list, ready for "Do It!".
    EXPECT_EQ(Form().CurrentView, Form().localView);
    EXPECT_TRUE(test::SelectedPaths(Form().remoteView).empty());
    EXPECT_THAT(test::SelectedPaths(Form().localView),
                UnorderedElementsAre("remote.txt", "newdir"));
    EXPECT_TRUE(Form().btnDoIt->isEnabled());
}

TEST_F(ChangesPageTest, DeleteFromLocalMovesARepositoryRowToTheEndOfItsOwnList) {
    test::ClickRow(Form().remoteView, "remote.txt");
    // This action keeps a remote row in the remote list but puts it last, so the count stays at
    // six while the position, action and image change.
    Form().btnDelLoc->click();
    std::vector<TShownRow> remote = Rows(Form().remoteView);
    ASSERT_EQ(remote.size(), 6u);
    EXPECT_EQ(remote.back().Path, "remote.txt");
    EXPECT_EQ(remote.back().Action, "Delete local file");
    EXPECT_EQ(remote.back().Image, 4);
    EXPECT_THAT(test::SelectedPaths(Form().remoteView), ElementsAre("remote.txt"));
    EXPECT_TRUE(Form().btnDoIt->isEnabled());
}

TEST_F(ChangesPageTest, ActionsOnTheLocalListKeepOrMoveRowsAsTheActionSays) {
    test::ClickRow(Form().localView, "local.txt");
    // In the local list the same button leaves the row where it belongs. Only the action and image
    // change, 0 becoming 4; the status still tells what the scan found.
    Form().btnDelLoc->click();
    std::map<std::string, TShownRow> local = ByPath(Form().localView);
    ExpectRow(local, "local.txt", "Delete local file", "Changed localy", 4);
    EXPECT_THAT(test::SelectedPaths(Form().localView), ElementsAre("local.txt"));

    test::ClickRow(Form().localView, "newlocal");
    // This action belongs to the other list, so the row leaves: the local count drops from four to
    // three and the folder arrives at the end of the remote list.
    Form().btnRemToLoc->click();
    EXPECT_EQ(Rows(Form().localView).size(), 3u);
    TShownRow last = Rows(Form().remoteView).back();
    EXPECT_EQ(last.Path, "newlocal");
    EXPECT_EQ(last.Action, "Update local file");
    EXPECT_EQ(last.Image, 7);
    EXPECT_EQ(Form().CurrentView, Form().remoteView);
    EXPECT_THAT(test::SelectedPaths(Form().remoteView), ElementsAre("newlocal"));
    EXPECT_TRUE(test::SelectedPaths(Form().localView).empty());

    // No row is clicked before this. It works only because the moved row stayed selected and its
    // new list became current, so a second action can follow the first directly.
    Form().btnDelRem->click();
    EXPECT_EQ(Rows(Form().remoteView).back().Action, "Remove from remote");
}

// At first start the Action and Status columns fit every text they show; each
// cell's tooltip has its whole text, and a conflict's says which kind it is.
TEST_F(ChangesPageTest, ColumnsFitTheirTextsAndTooltipsTellTheWholeTextAndTheConflict) {
    using M = TChangeListModel;
    for (QTreeView* view : {Form().remoteView, Form().localView}) {
        const QFontMetrics metrics = view->fontMetrics();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            for (int column : {M::colAction, M::colStatus}) {
                QString text = view->model()->index(row, column).data().toString();
                // The width is measured in the view's own font. The comparison is strict because a
                // section exactly as wide as its text would leave no room for the cell's margins.
                EXPECT_LT(metrics.horizontalAdvance(text), view->header()->sectionSize(column))
                    << text.toStdString();
            }
            QModelIndex folder = view->model()->index(row, M::colDirectory);
            const QString text = folder.data().toString();
            // Only the start of the tooltip is compared, so further text may follow the folder. An
            // empty folder text matches any tooltip.
            EXPECT_EQ(folder.data(Qt::ToolTipRole).toString().left(text.size()), text);
        }
    }
    // Looks the row up by path on each call, so the checks don't depend on the order in which the
    // scan lists the items.
    auto tip = [this](const std::string& path) {
        int row = test::RowOf(Form().remoteView, path);
        return Form()
            .remoteView->model()
            ->index(row, M::colFileName)
            .data(Qt::ToolTipRole)
            .toString();
    };
    // The second line repeats the status text of the conflict; an item without a conflict has just
    // its name, with no trailing line break.
    EXPECT_EQ(tip("both.txt"), "both.txt\nConflict: text");
    EXPECT_EQ(tip("propsb.txt"), "propsb.txt\nConflict: properties");
    EXPECT_EQ(tip("remote.txt"), "remote.txt") << "no conflict, no note";
}

TEST_F(ChangesPageTest, DeleteProposesDeleteFromLocalAndDoItHasAShortcut) {
    test::ClickRow(Form().localView, "local.txt");
    // The click before this makes the local list current and selects the row; the key then has to
    // do the same as btnDelLoc.
    QTest::keyClick(Form().localView, Qt::Key_Delete);
    EXPECT_EQ(ByPath(Form().localView)["local.txt"].Action, "Delete local file");
    EXPECT_FALSE(Form().IsBusy()) << "Delete only proposes the action";
    EXPECT_TRUE(std::filesystem::exists(Box->Local + "/local.txt"));

    EXPECT_EQ(Form().mnuDoIt->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
    // The ampersand marks the menu's access key and is removed so the check doesn't depend on
    // which letter has it. text() returns a copy, so the action itself keeps its mark.
    EXPECT_EQ(Form().mnuDoIt->text().remove('&'), "Do It!");
}

// The hide filters are for new local items only: changed files, conflicts and
// folders in any other state stay in view whatever the filters say.
TEST_F(ChangesPageTest, HideFiltersLeaveEveryItemThatIsNotNewInView) {
    // Taken before any filter is set, so the last check can compare the whole remote list, order
    // included, with its unfiltered state.
    std::vector<std::string> remote = Paths(Form().remoteView);
    ASSERT_THAT(remote, ::testing::Contains("both.txt"));  // a conflict
    ASSERT_THAT(remote, ::testing::Contains("newdir"));    // a folder added remotely
    // The mask matches none of the items here, so a filter that went by name alone would hide
    // local.txt. It stays because it is changed, not new, just as dir-rm stays because it is a
    // deleted folder.
    Form().editMasks->setText("*.pas");
    Form().chkHideNewDirs->setChecked(true);
    Form().chkHideNewFiles->setChecked(true);
    EXPECT_THAT(Paths(Form().localView), UnorderedElementsAre("local.txt", "propsl.txt", "dir-rm"))
        << "only the new folder newlocal is hidden";
    EXPECT_EQ(Paths(Form().remoteView), remote);
}

TEST_F(ChangesPageTest, AFolderKeepsItsFolderImageWhenAnActionKeepsItInItsList) {
    test::ClickRow(Form().localView, "newlocal");
    Form().btnDelLoc->click();
    // The folder goes from image 8 to 9, where a file with the same action gets 4.
    ExpectRow(ByPath(Form().localView), "newlocal", "Delete local file", "Added localy", 9);
    test::ClickRow(Form().remoteView, "newdir");
    Form().btnDelRem->click();
    std::map<std::string, TShownRow> remote = ByPath(Form().remoteView);
    // Checked first because operator[] would insert an empty row for a missing path, and the lines
    // below would then report misleading differences.
    ASSERT_TRUE(remote.count("newdir"));
    EXPECT_EQ(remote["newdir"].Action, "Remove from remote");
    EXPECT_EQ(remote["newdir"].Image, 7) << "the folder image of base 2";
}

TEST_F(ChangesPageTest, TheContextMenuOffersTheActionsAndTheComparison) {
    QStringList captions;
    // Separators are actions too and appear as empty texts, so they count in the positions used
    // below: "View Difference" is at 5 because the separator takes 4.
    for (QAction* action : Form().PopupMenu1->actions()) {
        captions << action->text();
    }
    // the specified entries first, then the comparison with the repository, the
    // conflict entries, the history and blame of the row, and the locks
    EXPECT_EQ(
        captions,
        QStringList({"Copy (Remote -> Local)", "Check In (Local -> Remote)", "Delete (from Local)",
                     "Remove (from project)", "", "View Difference", "Compare Base with Repository",
                     "Resolve Conflict...", "Mark Resolved", "", "Show history", "Blame", "",
                     "Loc&k...", "U&nlock", "S&teal lock...", "&Break lock..."}));
    EXPECT_EQ(Form().PopupMenu1->actions().at(5), Form().MenuItem7);

    QWidget* viewport = Form().remoteView->viewport();
    QPoint at = test::RowCentre(Form().remoteView, "remote.txt");
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at);
    // QTest's click delivers only the press and the release, so the event that opens the menu is
    // sent by hand. It needs the point twice, in the viewport's coordinates and in the screen's.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menuEvent);
    ASSERT_TRUE(Form().PopupMenu1->isVisible());
    // Entry 2 is "Delete (from Local)". Triggering it from code doesn't close the menu, hence the
    // close that follows.
    Form().PopupMenu1->actions()[2]->trigger();
    Form().PopupMenu1->close();
    TShownRow last = Rows(Form().remoteView).back();
    EXPECT_EQ(last.Path, "remote.txt");
    EXPECT_EQ(last.Action, "Delete local file");
}

TEST_F(ChangesPageTest, RowsChangeOnlyWithACurrentList) {
    std::vector<std::string> remote = Paths(Form().remoteView);
    std::vector<std::string> local = Paths(Form().localView);
    // No row has been clicked, so there is no current list. Qt ignores click() on a disabled
    // button, so the test holds whether a button is disabled or its handler does nothing.
    for (QPushButton* button : {Form().btnLocToRem, Form().btnDelLoc, Form().btnDoIt}) {
        button->click();
    }
    EXPECT_EQ(Paths(Form().remoteView), remote);
    EXPECT_EQ(Paths(Form().localView), local);
    EXPECT_FALSE(Form().IsBusy());
}

TEST_F(ChangesPageTest, RefillingRestoresTheProposedActions) {
    test::ClickRow(Form().localView, "local.txt");
    Form().btnRemToLoc->click();
    ASSERT_EQ(ByPath(Form().remoteView).count("local.txt"), 1u);
    // Any edit of the masks refills both lists from the scan, which drops proposals the user has
    // made. local.txt therefore returns to the local list with its first action and image.
    QTest::keyClicks(Form().editMasks, "x");
    ExpectRow(ByPath(Form().localView), "local.txt", "Upload to remote", "Changed localy", 0);
    EXPECT_EQ(ByPath(Form().remoteView).count("local.txt"), 0u);
    // The list the row moved to stays the current one, with nothing selected.
    EXPECT_EQ(Form().CurrentView, Form().remoteView);
    EXPECT_FALSE(Form().btnDoIt->isEnabled());
}

// New local items for the filter tests: files at the root, an added folder with
// new files inside, and a new folder.
class ChangesFilterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Box = std::make_unique<test::TSvnSandbox>();
        // The names differ in case and one has "pas" in the middle, so the masks are tested for
        // ignoring case and for matching up to the end of the name.
        for (const char* name : {"form.lfm", "Unit1.PAS", "main.pas.bak", "a.txt"}) {
            Box->Write(Box->Local, name, "new\n");
        }
        // The folder is added to version control so that the new files inside it are listed one by
        // one. newdir is not added, so it appears as a single row and inner.txt never does.
        Box->Svn(Box->Local, {"mkdir", "-q", "sub"});
        Box->Write(Box->Local, "sub/deep.Pas", "new\n");
        Box->Write(Box->Local, "sub/a.txt", "new\n");
        Box->Write(Box->Local, "newdir/inner.txt", "new\n");
    }
    static void TearDownTestSuite() { Box.reset(); }
    static std::unique_ptr<test::TSvnSandbox> Box;
};

std::unique_ptr<test::TSvnSandbox> ChangesFilterTest::Box;

TEST_F(ChangesFilterTest, FiltersAndMasksHideNewItems) {
    // One setting of the three filter controls and the paths that must remain. The masks name the
    // new files to keep in view, and they count only while HideFiles is set.
    struct TCase {
        bool HideDirs;
        bool HideFiles;
        const char* Masks;
        std::vector<std::string> Shown;
    };
    const std::vector<std::string> files = {"form.lfm", "Unit1.PAS",    "main.pas.bak",
                                            "a.txt",    "sub/deep.Pas", "sub/a.txt"};
    auto with = [&files](std::vector<std::string> extra) {
        extra.insert(extra.end(), files.begin(), files.end());
        return extra;
    };
    // Masks are matched against the whole path, ignoring case, and "*" also spans slashes: "*.pas"
    // finds sub/deep.Pas, but "a.txt" doesn't find sub/a.txt. Empty masks between semicolons are
    // skipped. A blank belongs to its mask, so "*.pas; *.lfm" loses form.lfm. "*a*.*" needs a dot
    // after an "a", which is why Unit1.PAS and sub/deep.Pas are out.
    const TCase cases[] = {
        {false, false, "*.pas;*.lfm", with({"sub", "newdir"})},
        {true, false, "", files},
        {false, true, "*.pas;*.lfm", {"form.lfm", "Unit1.PAS", "sub/deep.Pas", "sub", "newdir"}},
        {false, true, "*.pas; *.lfm", {"Unit1.PAS", "sub/deep.Pas", "sub", "newdir"}},
        {false, true, "", {"sub", "newdir"}},
        {true, true, "a.txt", {"a.txt"}},
        {true, true, ";?.TXT;;", {"a.txt"}},
        {true, true, "SUB/*", {"sub/deep.Pas", "sub/a.txt"}},
        {true, true, "*a*.*", {"main.pas.bak", "a.txt", "sub/a.txt"}},
    };
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    ASSERT_TRUE(test::RefreshAndWait(form, Box->Local));
    // One window runs through all cases, so each case sets all three controls and leaves nothing
    // over from the one before. The lists follow at once, with no new scan to wait for.
    for (const TCase& c : cases) {
        form.editMasks->setText(c.Masks);
        form.chkHideNewDirs->setChecked(c.HideDirs);
        form.chkHideNewFiles->setChecked(c.HideFiles);
        EXPECT_THAT(Paths(form.localView), UnorderedElementsAreArray(c.Shown))
            << c.HideDirs << c.HideFiles << " " << c.Masks;
        EXPECT_TRUE(Rows(form.remoteView).empty());
    }
    // The last case left this box checked, so clearing it is a real change; the masks have no use
    // without it and their field is disabled.
    form.chkHideNewFiles->setChecked(false);
    EXPECT_FALSE(form.editMasks->isEnabled());
}

TEST_F(ChangesFilterTest, HeaderClicksSortByTheColumnTextIgnoringCase) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    test::ShowWindow(form);
    ASSERT_TRUE(test::RefreshAndWait(form, Box->Local));
    QHeaderView* header = form.localView->header();
    // Clicks the middle of a section, away from the borders where Qt would start a resize. A
    // section at 100 with width 60 is hit at x = 130.
    auto clickHeader = [header](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    // Kept as the order before any sort: column 0 must leave it alone, and the two equal names are
    // later checked against it.
    std::vector<std::string> unsorted = Paths(form.localView);
    clickHeader(0);
    EXPECT_EQ(Paths(form.localView), unsorted);

    clickHeader(TChangeListModel::colFileName);
    std::vector<std::string> byName = Paths(form.localView);
    std::vector<std::string> names;
    for (int row = 0; row < int(byName.size()); ++row) {
        // The cell holds the name without its folder, so the two a.txt rows read the same.
        // Unit1.PAS comes last only because case is ignored; by character code the capital would
        // put it first.
        names.push_back(test::Cell(form.localView, row, TChangeListModel::colFileName));
    }
    EXPECT_THAT(names, ElementsAre("a.txt", "a.txt", "deep.Pas", "form.lfm", "main.pas.bak",
                                   "newdir", "sub", "Unit1.PAS"));
    // equal texts keep the order they had
    EXPECT_LT(std::find(unsorted.begin(), unsorted.end(), byName[0]),
              std::find(unsorted.begin(), unsorted.end(), byName[1]));

    auto extensions = [&form] {
        std::vector<std::string> texts;
        for (const test::TShownRow& row : Rows(form.localView)) {
            texts.push_back(row.Extension);
        }
        return texts;
    };
    // Selected before the sort, to show that the selection follows the row and doesn't stay at its
    // old position. The move further down uses this selection too.
    test::ClickRow(form.localView, "Unit1.PAS");
    clickHeader(TChangeListModel::colExtension);
    // The two empty texts belong to the folders. ".Pas" and ".PAS" are equal when case is ignored,
    // so they keep the order of the sort by name, where deep.Pas came before Unit1.PAS.
    const std::vector<std::string> byExtension = {"",     "",     ".bak", ".lfm",
                                                  ".Pas", ".PAS", ".txt", ".txt"};
    EXPECT_EQ(extensions(), byExtension);
    EXPECT_THAT(test::SelectedPaths(form.localView), ElementsAre("Unit1.PAS"));
    // A second click on the same column doesn't reverse the order; both the indicator and the rows
    // stay ascending.
    clickHeader(TChangeListModel::colExtension);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(extensions(), byExtension);

    // a list with a sort column puts rows that arrive in their place
    form.btnRemToLoc->click();
    ASSERT_EQ(Paths(form.remoteView), std::vector<std::string>{"Unit1.PAS"});
    test::ClickRow(form.remoteView, "Unit1.PAS");
    form.btnLocToRem->click();
    // Two folders, .bak, .lfm and .Pas take rows 0 to 4, so the returning row belongs at 5.
    // Without a sort column it would have gone to the end, row 7.
    EXPECT_EQ(test::RowOf(form.localView, "Unit1.PAS"), 5);
}

}  // namespace
}  // namespace brimlow
