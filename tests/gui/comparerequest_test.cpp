// The comparisons beyond the local change: what an update brings (a changed,
// an added and a removed file), both sides of a conflict, and a file before
// and in one revision of the history; and the window asking for each.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "comparer/comparerform.h"
#include "comparer/diffpane.h"
#include "gui/changelists.h"

namespace brimlow {
namespace {

using K = TComparisonKind;

// Reads the pane row by row, so a test can look for a line without knowing which row it ended up
// in.
QStringList PaneLines(const TDiffPane* pane) {
    QStringList lines;
    for (int row = 0; row < pane->RowCount(); ++row) {
        lines << pane->RowText(row);
    }
    return lines;
}

std::vector<std::string> Lines(const TText& text) {
    std::vector<std::string> lines;
    for (int i = 0; i < text.Count(); ++i) {
        lines.emplace_back(text.Line(i));
    }
    return lines;
}

// Local has "colleague.txt" changed by the other user, "mine.txt" changed on
// both sides, and "new file.txt" added and "old.txt" removed in the repository.
class CompareRequestTest : public ::testing::Test {
protected:
    // Commits twice from Other, which makes r2 and r3;
    // ARevisionComparesTheFileWithTheRevisionBefore names these numbers, so another commit here
    // would shift them. Local updates between the two commits and so stays at the r2 contents
    // while the repository is at r3. The last write stays uncommitted, which leaves "mine.txt"
    // changed on both sides.
    void SetUp() override {
        Box.Write(Box.Other, "colleague.txt", "one\ntwo\n");
        Box.Write(Box.Other, "mine.txt", "base\n");
        Box.Write(Box.Other, "old.txt", "old\n");
        Box.CommitAll(Box.Other, "base");
        Box.Update(Box.Local);
        Box.Write(Box.Other, "colleague.txt", "one\ntwo from the colleague\n");
        Box.Write(Box.Other, "mine.txt", "theirs\n");
        Box.Write(Box.Other, "new file.txt", "brand new\n");
        Box.Svn(Box.Other, {"rm", "-q", "old.txt"});
        Box.CommitAll(Box.Other, "colleague");
        Box.Write(Box.Local, "mine.txt", "mine\n");
    }
    // Requests about the working copy pass a path relative to Local, such as "mine.txt";
    // ckRevision requests pass a repository path with a leading slash, such as "/colleague.txt".
    TComparison Compare(const std::string& path, TComparisonRequest request) {
        return CompareRequested(Box.Local, path, request, "svn");
    }
    test::TSvnSandbox Box;
};

TEST_F(CompareRequestTest, AnIncomingRowShowsTheColleaguesLinesBeforeTheUpdate) {
    // In an incoming comparison Base holds the working file's lines and Working the repository's,
    // so the left side is what the user has now and the right side what an update would bring.
    TComparison comparison = Compare("colleague.txt", {K::ckIncoming, 0});
    EXPECT_EQ(comparison.Note, "");
    EXPECT_EQ(comparison.LeftCaption, "Working file");
    EXPECT_EQ(comparison.RightCaption, "Newest version in the repository");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments;
    // lists of one line do without them.
    EXPECT_EQ(Lines(comparison.Base), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Lines(comparison.Working),
              (std::vector<std::string>{"one", "two from the colleague"}));
    TComparerForm form("colleague.txt", comparison);
    EXPECT_TRUE(PaneLines(form.WorkingPane).contains("two from the colleague"));
    // Only the second of the two lines differs, which makes a single difference.
    EXPECT_EQ(form.lblPosition->text(), "Difference 1 of 1");
    EXPECT_TRUE(form.windowTitle().contains("newest version in the repository"));
    // Asking what an update brings must not perform it: the file on disk still has its old second
    // line.
    EXPECT_EQ(test::ReadFile(Box.Local + "/colleague.txt"), "one\ntwo\n");
}

TEST_F(CompareRequestTest, AddedAndRemovedInTheRepositorySayWhatTheUpdateDoes) {
    TComparison added = Compare("new file.txt", {K::ckIncoming, 0});
    EXPECT_EQ(added.Note, "new file.txt was added in the repository: an update brings every line.");
    EXPECT_EQ(Lines(added.Working), std::vector<std::string>{"brand new"});
    TComparison removed = Compare("old.txt", {K::ckIncoming, 0});
    EXPECT_EQ(removed.Note, "old.txt was removed in the repository: an update removes it here.");
    EXPECT_EQ(Lines(removed.Base), std::vector<std::string>{"old"});
    // A removed file has no lines on the right, so the whole left side reads as taken away.
    EXPECT_TRUE(removed.Working.Count() == 0);
}

TEST_F(CompareRequestTest, AConflictRowHasBothComparisons) {
    // Three contents are in play: "base" in r2, "mine" on disk and "theirs" in r3. ckLocal pairs
    // base with mine and ckBaseToHead pairs base with theirs, so both start from the same left
    // side.
    TComparison local = Compare("mine.txt", {K::ckLocal, 0});
    EXPECT_EQ(Lines(local.Base), std::vector<std::string>{"base"});
    EXPECT_EQ(Lines(local.Working), std::vector<std::string>{"mine"});
    TComparison incoming = Compare("mine.txt", {K::ckBaseToHead, 0});
    EXPECT_EQ(incoming.LeftCaption, "Base version");
    EXPECT_EQ(Lines(incoming.Base), std::vector<std::string>{"base"});
    EXPECT_EQ(Lines(incoming.Working), std::vector<std::string>{"theirs"});
}

TEST_F(CompareRequestTest, ARevisionComparesTheFileWithTheRevisionBefore) {
    // r2 made the base, r3 the colleague's changes
    TComparison changed = Compare("/colleague.txt", {K::ckRevision, 3});
    // The left side is the requested revision less one: 3 gives "Revision 2".
    EXPECT_EQ(changed.LeftCaption, "Revision 2");
    EXPECT_EQ(changed.RightCaption, "Revision 3");
    EXPECT_EQ(Lines(changed.Base), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Lines(changed.Working), (std::vector<std::string>{"one", "two from the colleague"}));
    EXPECT_EQ(Compare("/new file.txt", {K::ckRevision, 3}).Note,
              "/new file.txt was added in revision 3.");
    EXPECT_EQ(Compare("/old.txt", {K::ckRevision, 3}).Note, "/old.txt was removed in revision 3.");
    // Nothing precedes r1, so the request has to work without an earlier version and still give
    // the file's text.
    EXPECT_EQ(Lines(Compare("/readme.txt", {K::ckRevision, 1}).Working),
              std::vector<std::string>{"read me"});
}

// The window asks the comparison program for the comparison the row needs: a
// stand-in program writes its arguments, one per line.
TEST_F(CompareRequestTest, TheWindowAsksForTheComparisonTheRowNeeds) {
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    // The script writes its arguments to a temporary file and then renames it, so that the wait
    // below, which only looks for the ".args" file, cannot read it half written.
    form.ComparerPath = test::WriteScript(
        Box.Temp(), "comparer", "printf '%s\\n' \"$@\" >\"$0.tmp\"; mv \"$0.tmp\" \"$0.args\"\n");
    test::ShowWindow(form);
    ASSERT_TRUE(test::RefreshAndWait(form, Box.Local));
    const std::string args = form.ComparerPath + ".args";
    auto compare = [&](const std::function<void()>& start) {
        // The file of the previous run has to go first, or the wait would end at once and return
        // the old arguments.
        std::filesystem::remove(args);
        start();
        EXPECT_TRUE(test::WaitFor([&] { return std::filesystem::exists(args); }, 10));
        return test::ReadFile(args);
    };
    // Taken once after the window is shown; every expected text below reuses it, so the window
    // must not be moved or resized from here on.
    auto bounds = QString("%1\n%2\n%3\n%4\n")
                      .arg(form.x())
                      .arg(form.y())
                      .arg(form.width())
                      .arg(form.height())
                      .toStdString();
    test::ClickRow(form.remoteView, "colleague.txt");
    EXPECT_EQ(compare([&] { form.btnCompare->click(); }),
              "colleague.txt\n" + Box.Local + "\n" + bounds + "--incoming\n");
    test::ClickRow(form.remoteView, "mine.txt");
    // A row changed on both sides gets the local comparison from the button, which is asked for by
    // passing no option; the repository's side has its own menu entry, which adds --base-head.
    EXPECT_EQ(compare([&] { form.btnCompare->click(); }), "mine.txt\n" + Box.Local + "\n" + bounds);
    EXPECT_EQ(compare([&] { form.mnuPopCompareHead->trigger(); }),
              "mine.txt\n" + Box.Local + "\n" + bounds + "--base-head\n");
}

}  // namespace
}  // namespace brimlow
