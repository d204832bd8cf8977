// "Mark Resolved" on a conflict of the changes page: refused, with the file
// named, while the file holds svn's markers; once it is merged, svn is told
// and the item moves to the local list, changed and ready for upload.
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>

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

}  // namespace
}  // namespace brimlow
