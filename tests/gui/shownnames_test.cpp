// Names with control characters or bidirectional controls are shown escaped in
// the window: in the list cells, in the question before loss, in the commit
// dialog's list and in the logs; the files themselves keep their names.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "gui/changelists.h"
#include "support/scenarios.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TWindowFixture;

// Holds an escape byte (0x1B) and a bell (0x07), which a terminal would take as a command to set
// its title. The shown form spells each as \x and two hex digits and leaves the rest alone.
const std::string Evil = "title\x1B]0;owned\x07.txt";
const std::string EvilShown = "title\\x1B]0;owned\\x07.txt";
const std::string Rtl =
    "rtl\xE2\x80\xAE"
    "txt.exe";
const std::string RtlShown = "rtl\\u202Etxt.exe";

// Whether `text` holds a byte or character a name must never bring to the screen.
bool HoldsRawControls(const std::string& text) {
    // Newlines are not looked for, because the logs checked with this have lines of their own; the
    // list and status bar tests check for them separately.
    return text.find('\x1B') != std::string::npos || text.find('\x07') != std::string::npos ||
           text.find("\xE2\x80\xAE") != std::string::npos;
}

class ShownNamesTest : public ::testing::Test {
protected:
    // The commit form is switched off so that btnDoIt leads straight to the work or to the
    // question before loss; the test of the commit list switches it on again. The files are
    // written before the refresh, which brings them into the lists.
    void SetUp() override {
        test::ShowWindow(Form());
        Form().Options.ShowCommitForm = false;
        for (const std::string& name : {Evil, Rtl, test::UnaddableName}) {
            Box.Write(Box.Local, name, "mine\n");
        }
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    }
    TBrimlowMainForm& Form() { return *Fixture.Form; }
    std::string Text(QPlainTextEdit* edit) { return edit->toPlainText().toStdString(); }

    // The sandbox is declared first and so destroyed last: the window is gone before the working
    // copy it shows.
    test::TSvnSandbox Box;
    TWindowFixture Fixture;
};

TEST_F(ShownNamesTest, ListCellsShowNamesEscaped) {
    std::vector<std::string> paths = test::Paths(Form().localView);
    for (const std::string& shown : {EvilShown, RtlShown, std::string("line\\nbreak.txt")}) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), shown), paths.end()) << shown;
    }
    for (const test::TShownRow& row : test::Rows(Form().localView)) {
        EXPECT_FALSE(HoldsRawControls(row.Path + row.Extension)) << row.Path;
        EXPECT_EQ(row.Path.find('\n'), std::string::npos) << row.Path;
    }
}

TEST_F(ShownNamesTest, TheQuestionBeforeLossShowsNamesEscapedAndSaysWhereTheyGo) {
    test::ClickRow(Form().localView, EvilShown);
    Form().mnuDeleteLocal->trigger();
    // Clicked again so that the row is surely selected when btnDoIt is pressed, whatever the menu
    // entry did to the selection.
    test::ClickRow(Form().localView, EvilShown);
    std::vector<std::string> heading;
    std::vector<std::string> files;
    test::WithModal(
        [&](QWidget* modal) {
            auto* list = modal->findChild<QTreeWidget*>("listLosses");
            ASSERT_NE(list, nullptr);
            // Top-level items are the headings that say what will happen, and their children are
            // the files it happens to.
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                heading.push_back(list->topLevelItem(i)->text(0).toStdString());
                for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j) {
                    files.push_back(list->topLevelItem(i)->child(j)->text(0).toStdString());
                }
            }
            test::PressButton(modal, "Cancel");
        },
        [&] { Form().btnDoIt->click(); });
    EXPECT_EQ(heading, std::vector<std::string>{"These files will be moved to the trash"});
    EXPECT_EQ(files, std::vector<std::string>{EvilShown});
    // After Cancel the file must still be there, under its raw name and not the escaped one.
    EXPECT_EQ(test::ReadFile(Box.Local + "/" + Evil), "mine\n");
}

TEST_F(ShownNamesTest, TheCommitListAndTheLogsShowNamesEscapedAndSvnGetsThemWhole) {
    Form().Options.ShowCommitForm = true;
    test::ClickRow(Form().localView, RtlShown);
    std::string listed;
    test::WithModal(
        [&](QWidget* modal) {
            // Read before OK closes the dialog. Memo2 lists the files, and Memo1 takes the
            // message.
            listed = modal->findChild<QPlainTextEdit*>("Memo2")->toPlainText().toStdString();
            modal->findChild<QPlainTextEdit*>("Memo1")->setPlainText("rtl");
            test::PressButton(modal, "OK");
        },
        [&] { Form().btnDoIt->click(); });
    EXPECT_EQ(listed, RtlShown);
    ASSERT_TRUE(test::WaitFor([this] { return !Form().IsBusy(); }));
    // svn got the name as it is
    EXPECT_EQ(test::RunSvnOk(Box.Local, {"status", "-q", "--", Rtl + "@"}), "");
    EXPECT_EQ(test::RunSvnOk(Box.Local, {"info", "--show-item", "kind", "--", Rtl + "@"}),
              "file\n");
    const std::string console = test::ConsoleText(Form()).toStdString();
    EXPECT_NE(console.find(RtlShown), std::string::npos) << console;
    EXPECT_FALSE(HoldsRawControls(console + Text(Form().Memo1)));
}

TEST_F(ShownNamesTest, TheStatusBarSaysWhyNothingIsDoneWithTheNameEscaped) {
    // Rows are found by the text they show, so this is a backslash and an n, not a line break. The
    // status text must hold the same spelling in quotes and no real newline.
    test::ClickRow(Form().localView, "line\\nbreak.txt");
    Form().mnuLocalToRemote->trigger();
    const std::string status = Form().lblStatus->text().toStdString();
    EXPECT_NE(status.find("\"line\\nbreak.txt\""), std::string::npos) << status;
    EXPECT_EQ(status.find('\n'), std::string::npos) << status;
}

}  // namespace
}  // namespace brimlow
