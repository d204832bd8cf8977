// The conflict view over conflicts real svn left: the three versions, the
// conflicting pieces marked, and the working file each way of settling them
// leaves (mine, theirs, both in either order, a hand edit), without markers.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "base/processrunner.h"
#include "comparer/conflictform.h"
#include "comparer/diffpane.h"
#include "support/conflictfixture.h"
#include "support/guitest.h"
#include "svn/conflictmarkers.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using test::TThreeBlocks;
using C = TBlockChoice;

class ConflictViewTest : public ::testing::Test {
protected:
    // The conflict is read from svn and the working copy on each call, so a test that rewrites the
    // file has to do it before calling this.
    std::unique_ptr<TConflictForm> Open(const std::string& path) {
        TSVNVersionControl vc;
        vc.SetProjectPath(Box.Local);
        auto form = std::make_unique<TConflictForm>(QString::fromStdString(path),
                                                    QString::fromStdString(Box.Local),
                                                    ReadItemConflict(vc, path), "svn");
        form->resize(1280, 800);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    // Reads from disk rather than from the form, so it shows what was really saved.
    std::string Working(const std::string& path) { return test::ReadFile(Box.Local + "/" + path); }
    test::TSvnSandbox Box;
};

TEST_F(ConflictViewTest, ShowsTheThreeVersionsWithTheConflictsMarked) {
    test::MakeTextConflict(Box, {"three.txt"});
    auto form = Open("three.txt");
    ASSERT_EQ(form->ConflictCount(), 3);
    EXPECT_EQ(form->lblPosition->text(), "Conflict 1 of 3, 3 not settled");
    // The three panes are aligned: one row number means the same piece in each of them, which is
    // why the row taken from MinePane can be used on the other two.
    const int row = form->MinePane->CurrentRow();
    EXPECT_EQ(form->MinePane->RowText(row), "mine 2");
    EXPECT_EQ(form->BasePane->RowText(row), "2");
    EXPECT_EQ(form->TheirsPane->RowText(row), "theirs 2");
    for (TDiffPane* pane : {form->MinePane, form->BasePane, form->TheirsPane}) {
        EXPECT_EQ(pane->Mark(row), TRowMark::rmConflict);
    }
    // the one-sided changes are marked on their side only
    EXPECT_EQ(form->MinePane->Mark(3), TRowMark::rmChanged);
    EXPECT_EQ(form->TheirsPane->Mark(3), TRowMark::rmNone);
    // The mirror case of row 3: a change that came from the repository alone, marked in the pane
    // for theirs.
    EXPECT_EQ(form->TheirsPane->Mark(9), TRowMark::rmChanged);
    // Saving stays off while any of the three conflicts is unsettled.
    EXPECT_FALSE(form->actSave->isEnabled());
    form->actNextConflict->trigger();
    EXPECT_EQ(form->MinePane->RowText(form->MinePane->CurrentRow()), "mine 7");
}

TEST_F(ConflictViewTest, EachWayOfSettlingLeavesItsFileWithoutMarkers) {
    test::MakeTextConflict(Box, {"three.txt"});
    // Kept so that each way below starts from the same conflicted text.
    const std::string withMarkers = Working("three.txt");
    ASSERT_TRUE(HoldsConflictMarkers(withMarkers));
    const C ways[] = {C::bcMine, C::bcTheirs, C::bcMineThenTheirs, C::bcTheirsThenMine};
    // Merged asks the function for each conflict's piece. For the first conflict bcMineThenTheirs
    // puts the "mine 2" piece before the "theirs 2" piece, and bcTheirsThenMine the other way
    // round.
    const auto expected = [](C way) {
        return TThreeBlocks::Merged([way](int, const std::string& mine, const std::string& theirs) {
            return way == C::bcMine             ? mine
                   : way == C::bcTheirs         ? theirs
                   : way == C::bcMineThenTheirs ? mine + theirs
                                                : theirs + mine;
        });
    };
    for (C way : ways) {
        // The pass before left its merged text in the file, so the markers are put back before
        // Open reads it.
        test::WriteFile(Box.Local + "/three.txt", withMarkers);
        auto form = Open("three.txt");
        for (int i = 0; i < 3; ++i) {
            // Choose settles the current conflict only, so each one, counted from 0, is visited
            // first.
            form->GoToConflict(i);
            form->Choose(way);
        }
        EXPECT_TRUE(form->actSave->isEnabled());
        ASSERT_TRUE(form->SaveResult());
        // The number of the way tells which pass of the loop failed.
        EXPECT_EQ(Working("three.txt"), expected(way)) << int(way);
        EXPECT_FALSE(HoldsConflictMarkers(Working("three.txt")));
    }
}

TEST_F(ConflictViewTest, AHandEditIsSavedInTheFilesLineBreaks) {
    test::MakeTextConflict(Box, {"three.txt"});
    auto form = Open("three.txt");
    // The form opens on conflict 0, so the first choice needs no GoToConflict.
    form->Choose(C::bcMine);
    form->GoToConflict(1);
    form->Choose(C::bcTheirs);
    EXPECT_EQ(form->editResult->toPlainText(), "theirs 7");
    // Replaces the chosen text; moving on to conflict 2 must keep this edit rather than the choice
    // made before it.
    form->editResult->setPlainText("seven, merged\nby hand");
    form->GoToConflict(2);
    EXPECT_FALSE(form->actSave->isEnabled());
    // Typing a result settles a conflict by itself, without a call to Choose.
    form->editResult->setPlainText("twelve");
    ASSERT_TRUE(form->actSave->isEnabled());
    ASSERT_TRUE(form->SaveResult());
    // The first entry is never read, because conflict 0 keeps mine. The others end in a line feed
    // that was not typed: the editor shows a piece without its last line break and saving adds it
    // again.
    const char* hand[] = {nullptr, "seven, merged\nby hand\n", "twelve\n"};
    EXPECT_EQ(Working("three.txt"),
              TThreeBlocks::Merged([&hand](int i, const std::string& mine, const std::string&) {
                  return i == 0 ? mine : std::string(hand[i]);
              }));
    // going back shows what was settled
    form->GoToConflict(1);
    EXPECT_EQ(form->editResult->toPlainText(), "seven, merged\nby hand");
}

TEST_F(ConflictViewTest, APropertyConflictShowsItsThreeValues) {
    test::MakePropertyConflict(Box, "prop.txt");
    auto form = Open("prop.txt");
    ASSERT_NE(form->cmbProperty, nullptr);
    EXPECT_EQ(form->cmbProperty->currentText(), "color");
    EXPECT_EQ(form->editPropMine->toPlainText(), "blue");
    EXPECT_EQ(form->editPropBase->toPlainText(), "base");
    EXPECT_EQ(form->editPropTheirs->toPlainText(), "red");
    // This button only fills the result field; btnPropSet is the step that stores the field's
    // value in the working copy.
    form->btnPropTheirs->click();
    EXPECT_EQ(form->editPropResult->toPlainText(), "red");
    form->btnPropSet->click();
    // Asks svn itself for the value, with no line break added, so the output can be compared
    // exactly.
    EXPECT_EQ(RunProcess(Box.Local, {"propget", "--no-newline", "color", "prop.txt"}, nullptr,
                         nullptr, "svn"),
              "red");
}

TEST_F(ConflictViewTest, ATreeConflictIsToldInWords) {
    test::MakeTreeConflict(Box, "gone.txt");
    auto form = Open("gone.txt");
    ASSERT_NE(form->lblTree, nullptr);
    EXPECT_NE(form->lblTree->text().indexOf("deleted"), -1);
    EXPECT_NE(form->lblTree->text().indexOf("edited"), -1);
    ASSERT_EQ(form->TreeButtons.size(), 1u);
    form->TreeButtons[0]->click();
    // The "+" is svn's sign for an addition with history: the file is scheduled to come back as a
    // copy. The conflict column is blank, so svn no longer counts the item as conflicted.
    EXPECT_EQ(RunProcess(Box.Local, {"status", "gone.txt"}, nullptr, nullptr, "svn"),
              "A  +    gone.txt\n");
}

// A name that would reorder the text around it is shown escaped in the title
// and the view's words, while svn still gets it as it is.
TEST_F(ConflictViewTest, ANameIsShownEscaped) {
    const std::string name = "evil\u202Etxt.exe";
    test::MakeTextConflict(Box, {name});
    auto form = Open(name);
    ASSERT_EQ(form->ConflictCount(), 3);
    // The doubled backslash makes the expected title hold the six visible characters of the
    // escape, where the name itself holds the single character U+202E.
    EXPECT_EQ(form->windowTitle(), "evil\\u202Etxt.exe - conflict");
    EXPECT_EQ(form->windowTitle().indexOf(QChar(0x202E)), -1);
}

}  // namespace
}  // namespace brimlow
