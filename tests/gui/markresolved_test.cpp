// "Mark Resolved" on a conflict of the changes page: refused, with the file
// named, while the file holds svn's markers; once it is merged, svn is told
// and the item moves to the local list, changed and ready for upload.
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <filesystem>
#include <functional>

#include "base/processrunner.h"
#include "gui/changelists.h"
#include "support/conflictfixture.h"

namespace brimlow {
namespace {

class MarkResolvedTest : public ::testing::Test {
protected:
    void SetUp() override { test::ShowWindow(Form()); }
    TBrimlowMainForm& Form() { return *Fixture.Form; }
    std::string Status() {
        return RunProcess(Box.Local, {"status", "three.txt"}, nullptr, nullptr, "svn");
    }

    test::TSvnSandbox Box;
    test::TWindowFixture Fixture;
};

TEST_F(MarkResolvedTest, RefusedWhileMarkersRemainThenReadyForUpload) {
    test::MakeTextConflict(Box, {"three.txt"});
    ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    test::ClickRow(Form().remoteView, "three.txt");
    QString said;
    test::WithModal(
        [&said](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            said = box->text();
            box->accept();
        },
        [this] { Form().mnuPopMarkResolved->trigger(); });
    EXPECT_NE(said.indexOf("three.txt"), -1) << said.toStdString();
    EXPECT_FALSE(Form().IsBusy());
    EXPECT_EQ(Status().substr(0, 1), "C");

    test::WriteFile(Box.Local + "/three.txt", test::TThreeBlocks::Theirs() + "merged\n");
    Form().mnuPopMarkResolved->trigger();
    ASSERT_TRUE(test::WaitFor(
        [this] { return !Form().IsBusy() && test::RowOf(Form().localView, "three.txt") >= 0; }));
    EXPECT_EQ(Status(), "M       three.txt\n");
    EXPECT_EQ(test::RowOf(Form().remoteView, "three.txt"), -1);
}

// The refusal names each file as the lists show it: escaped.
TEST_F(MarkResolvedTest, TheRefusalShowsNamesEscaped) {
    const std::string rtl = "rtl\xE2\x80\xAEtxt.exe";
    test::MakeTextConflict(Box, {rtl});
    ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    test::ClickRow(Form().remoteView, "rtl\\u202Etxt.exe");
    QString said;
    test::WithModal(
        [&said](QWidget* modal) {
            said = modal->property("text").toString();
            modal->close();
        },
        [this] { Form().mnuPopMarkResolved->trigger(); });
    EXPECT_TRUE(said.endsWith("\nrtl\\u202Etxt.exe")) << said.toStdString();
    EXPECT_FALSE(said.contains(QChar(0x202E))) << said.toStdString();
}

// The conflict view opens from a conflict's row in either list, by a double
// click or "Resolve Conflict...": a stand-in comparison program writes the
// arguments it was started with.
TEST_F(MarkResolvedTest, TheConflictViewOpensFromTheRowInEitherList) {
    Form().ComparerPath = test::WriteScript(
        Box.Temp(), "comparer", "printf '%s\\n' \"$@\" >\"$0.tmp\"; mv \"$0.tmp\" \"$0.args\"\n");
    test::MakeTextConflict(Box, {"three.txt"});
    ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    const std::string args = Form().ComparerPath + ".args";
    // The last argument of the comparison program started by `start`.
    auto which = [&args](const std::function<void()>& start) {
        std::filesystem::remove(args);
        start();
        if (!test::WaitFor([&args] { return std::filesystem::exists(args); }, 10)) {
            return std::string("not started");
        }
        const std::string text = test::ReadFile(args);
        EXPECT_EQ(text.substr(0, text.find('\n')), "three.txt");
        return text.substr(text.rfind('\n', text.size() - 2) + 1);
    };
    for (QTreeView* view : {Form().remoteView, Form().localView}) {
        SCOPED_TRACE(view->objectName().toStdString());
        EXPECT_EQ(which([&] { test::DoubleClickRow(view, "three.txt"); }), "--conflict\n");
        test::ClickRow(view, "three.txt");
        EXPECT_EQ(which([&] { Form().mnuPopResolveConflict->trigger(); }), "--conflict\n");
        EXPECT_FALSE(Form().IsBusy()) << "nothing ran";
        // "Check In" keeps the user's side: the row moves to the local list
        Form().mnuLocalToRemote->trigger();
    }
    EXPECT_EQ(test::RowOf(Form().remoteView, "three.txt"), -1);
}

}  // namespace
}  // namespace brimlow
