// Checking a project out from the new-project dialog: success into a folder
// whose name holds blanks and letters beyond ASCII, the failures shown in
// words with nothing left behind, and a cancelled checkout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/changelists.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;

class CheckoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ShowWindow(Form());
        Dialog().ShowNonModal();
    }
    TBrimlowMainForm& Form() { return *Window.Form; }
    TNewProjectDialog& Dialog() { return *Window.NewProjectDialog; }
    // Presses "Ok" with the two fields and waits until the window is idle again.
    void CheckOut(const std::string& url, const std::string& folder) {
        Dialog().Edit1->setText(QString::fromStdString(url));
        Dialog().Edit2->setText(QString::fromStdString(folder));
        Dialog().btnOk->click();
        ASSERT_TRUE(test::WaitFor([this] { return !Form().IsBusy(); }));
    }
    std::string State() { return Dialog().lblCheckoutState->text().toStdString(); }

    test::TSvnSandbox Box;
    test::TWindowFixture Window;
};

TEST_F(CheckoutTest, OkChecksOutAndTheWindowShowsTheNewWorkingCopy) {
    Box.Write(Box.Other, "src/main.c", "int main;\n");
    Box.CommitAll(Box.Other, "sources");
    const std::string folder = Box.Temp() + "/new parent/Ünï côde wörk";
    CheckOut(Box.RepoUrl, folder);

    EXPECT_EQ(test::ReadFile(folder + "/src/main.c"), "int main;\n");
    EXPECT_EQ(Form().editProjectPath->currentText().toStdString(), folder);
    EXPECT_TRUE(Form().RecentPaths().contains(QString::fromStdString(folder)));
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_TRUE(Dialog().btnOk->isEnabled());
    EXPECT_TRUE(test::ConsoleText(Form()).contains("checkout --non-interactive"));
    // the refresh after the checkout has scanned it: the tree holds its items
    EXPECT_GT(Form().treeProjectView->model()->rowCount(), 0);
}

TEST_F(CheckoutTest, FailuresAreShownInWordsAndLeaveTheFoldersAsTheyWere) {
    const std::string fresh = Box.Temp() + "/fresh/wc";
    CheckOut("file://" + Box.Temp() + "/no such repo", fresh);
    EXPECT_THAT(State(), HasSubstr("There is no repository at this address."));
    EXPECT_THAT(State(), HasSubstr("no such repo"));
    EXPECT_FALSE(fs::exists(Box.Temp() + "/fresh"));
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_TRUE(Dialog().btnOk->isEnabled());

    // nothing listens on the port of a server that has just closed its socket
    const std::string empty = Box.Temp() + "/empty";
    fs::create_directory(empty);
    CheckOut("svn://127.0.0.1:1/repo", empty);
    EXPECT_THAT(State(), HasSubstr("could not be reached"));
    EXPECT_TRUE(fs::is_directory(empty));
    EXPECT_TRUE(fs::is_empty(empty));

    const std::string full = Box.Temp() + "/full";
    test::WriteFile(full + "/keep.txt", "mine\n");
    CheckOut(Box.RepoUrl, full);
    EXPECT_THAT(State(), HasSubstr("already holds files"));
    EXPECT_EQ(test::ReadFile(full + "/keep.txt"), "mine\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(full), fs::directory_iterator()), 1);

    CheckOut(Box.RepoUrl, "relative/folder");
    EXPECT_THAT(State(), HasSubstr("full path"));
    EXPECT_NE(Form().editProjectPath->currentText().toStdString(), full);
}

// svn stands for a checkout that never ends: it makes the working copy's
// administrative folder, then waits.
TEST_F(CheckoutTest, ACancelledCheckoutLeavesNothingBehind) {
    Form().Options.SvnExe =
        test::WriteScript(Box.Temp(), "svn",
                          "for a in \"$@\"; do target=$a; done\nmkdir -p \"$target/.svn\"\n"
                          "echo \"A    $target/readme.txt\"\nexec sleep 60\n");
    const std::string folder = Box.Temp() + "/slow wc";
    Dialog().Edit1->setText(QString::fromStdString(Box.RepoUrl));
    Dialog().Edit2->setText(QString::fromStdString(folder));
    Dialog().btnOk->click();
    ASSERT_TRUE(Form().IsBusy());
    EXPECT_EQ(Form().Label1->text(), "Checking out, please wait");
    ASSERT_TRUE(test::WaitFor([&] { return fs::exists(folder + "/.svn"); }, 20));
    Dialog().btnCancel->click();
    ASSERT_TRUE(test::WaitFor([this] { return !Form().IsBusy(); }));

    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(State(), "The checkout was cancelled.");
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(CheckoutTest, TheBrowseButtonPutsTheChosenFolderIntoTheField) {
    test::WithModal(
        [this](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(chooser->objectName(), "SelectFolderDialog");
            // The user types the folder into the dialog's name field (selectFile
            // leaves a focused field alone) and the dialog closes accepted;
            // accept() would check the folder against a file system model that
            // fills in a thread of its own and might answer with a message box.
            auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(Box.Temp() + "/local"));
            QMetaObject::invokeMethod(
                chooser, [chooser] { static_cast<QDialog*>(chooser)->done(QDialog::Accepted); },
                Qt::QueuedConnection);
        },
        [this] { Dialog().btnBrowse->click(); });
    EXPECT_EQ(Dialog().Edit2->text().toStdString(), Box.Temp() + "/local");
    EXPECT_EQ(Dialog().Edit1->text(), "Edit1");
}

}  // namespace
}  // namespace brimlow
