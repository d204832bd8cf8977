// Starting the comparison program from the changes page: its arguments, the
// message when it is missing, and the cases that start nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "core/showntext.h"
#include "gui/changelists.h"
#include "support/scenarios.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using test::TWindowFixture;

// A working copy in a folder whose name holds blanks and quotes, with a new
// folder "sub dir" holding a new file whose name holds them too, and a stand-in
// comparison program that writes its arguments, each ended by a NUL, to
// ComparerPath + ".args".
class CompareFilesTest : public ::testing::Test {
protected:
    // The scan comes last because the list shows only what existed when it ran; the folder, the
    // file and the comparer must all be in place before it.
    void SetUp() override {
        Project = Box.Temp() + "/my \"wc\" it's";
        test::RunSvnOk(Box.Temp(), {"checkout", "-q", Box.RepoUrl, Project});
        // Adding the folder makes the new file inside it a row of its own. In an unversioned
        // folder it would be covered by the folder's single row.
        test::RunSvnOk(Project, {"mkdir", "-q", "sub dir"});
        test::WriteFile(Project + "/" + FileName, "new\n");
        // The script also records "$0", so the first entry is the program's own path. It writes to
        // a temporary name and renames it when done, so a test that sees the .args file can read
        // it whole.
        Form().ComparerPath =
            test::WriteScript(Box.Temp(), "comparer",
                              "for a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done >\"$0.tmp\"\n"
                              "mv \"$0.tmp\" \"$0.args\"\n");
        test::ShowWindow(Form());
        ASSERT_TRUE(test::RefreshAndWait(Form(), Project));
    }
    TBrimlowMainForm& Form() { return *Fixture.Form; }
    // Built from the current ComparerPath on each call, so it follows a test that changes the
    // path.
    std::string ArgsFile() { return Form().ComparerPath + ".args"; }

    // The arguments the stand-in received, after it was started by `start`.
    std::vector<std::string> ArgumentsAfter(const std::function<void()>& start) {
        // A file left by an earlier start would end the wait at once and pass off old arguments as
        // new. Removing a file that doesn't exist is no error.
        fs::remove(ArgsFile());
        start();
        // If the program never writes its file, the result is an empty list, which the callers'
        // comparisons then report.
        if (!test::WaitFor([this] { return fs::exists(ArgsFile()); }, 10)) {
            return {};
        }
        std::vector<std::string> args;
        std::string text = test::ReadFile(ArgsFile());
        // Each argument runs up to its NUL: "a", NUL, "bc", NUL gives "a" from 0 to 1 and "bc"
        // from 2 to 4, and the search from 5 ends the loop. Empty arguments are kept. Inside the
        // loop, start is the position and hides the callable of that name.
        for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
             start = end + 1) {
            args.push_back(text.substr(start, end - start));
        }
        return args;
    }

    // Runs `action` and tells whether a modal window opened meanwhile (it is closed).
    static bool OpensAModal(const std::function<void()>& action) {
        bool opened = false;
        test::WithModal(
            [&opened](QWidget* modal) {
                opened = true;
                // The window must be closed here, since a modal one would keep the action from
                // returning.
                modal->close();
            },
            action);
        return opened;
    }

    const std::string FileName = "sub dir/it's \"q\" b.txt";
    test::TSvnSandbox Box;
    std::string Project;
    // Declared after Box, so it is destroyed first: the window is gone before the sandbox whose
    // folder it shows.
    TWindowFixture Fixture;
};

TEST_F(CompareFilesTest, EveryEntryPassesSevenArgumentsWhateverTheyHold) {
    // The negative position checks that a number with a leading minus is passed on as it is. The
    // assertion after it makes sure the platform really put the window there.
    Form().move(-120, 40);
    ASSERT_EQ(Form().x(), -120);
    test::ClickRow(Form().localView, FileName);
    const std::vector<std::string> expected = {Form().ComparerPath,
                                               FileName,
                                               Project,
                                               "-120",
                                               "40",
                                               std::to_string(Form().width()),
                                               std::to_string(Form().height())};
    // The three ways to start a comparison have to give identical arguments; the file is given
    // relative to the project, which follows as an argument of its own.
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"button", [this] { Form().btnCompare->click(); }},
        {"Action menu", [this] { Form().mnuCompare->trigger(); }},
        {"context menu", [this] { Form().MenuItem7->trigger(); }},
    };
    for (const auto& [entry, start] : entries) {
        EXPECT_EQ(ArgumentsAfter(start), expected) << entry;
    }
    EXPECT_EQ(Form().windowTitle().toStdString(), FileName);
}

TEST_F(CompareFilesTest, AwkwardNamesReachTheComparerWhole) {
    std::vector<std::string> names = test::AwkwardNames();
    names.push_back(test::UnaddableName);
    for (const std::string& name : names) {
        test::WriteFile(Project + "/" + name, "new\n");
    }
    // The scan in SetUp ran before these files were written, so without another one they would
    // have no rows to click.
    ASSERT_TRUE(test::RefreshAndWait(Form(), Project));
    for (const std::string& name : names) {
        // the list shows the name escaped; the comparer gets it whole
        test::ClickRow(Form().localView, ShownName(name));
        std::vector<std::string> args = ArgumentsAfter([this] { Form().btnCompare->click(); });
        // Fatal, because a comparer that never started gives an empty list and the lines below
        // would read past its end.
        ASSERT_EQ(args.size(), 7u) << name;
        EXPECT_EQ(args[1], name);
        EXPECT_EQ(args[2], Project);
    }
}

TEST_F(CompareFilesTest, AMissingProgramIsReportedAndNothingStarts) {
    // An existing folder as the program path shows that it isn't enough for the path to exist;
    // both cases must give the same message.
    fs::create_directory(Box.Temp() + "/folder");
    for (std::string path : {Box.Temp() + "/nowhere/filecomparer", Box.Temp() + "/folder"}) {
        Form().ComparerPath = path;
        test::ClickRow(Form().localView, FileName);
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        test::WithModal(
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                // The properties are copied out before Ok is clicked, as that closes the box, and
                // they are compared only after the button's action has returned.
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = box->standardButtons();
                box->button(QMessageBox::Ok)->click();
            },
            [this] { Form().btnCompare->click(); });
        EXPECT_EQ(title, "No comparer");
        EXPECT_EQ(text.toStdString(), "Sorry. Comparer tool not found! " + path);
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, QMessageBox::Ok);
        // The title changes to the file's name only after a start, so the unchanged title shows
        // that none took place.
        EXPECT_EQ(Form().windowTitle(), "Brimlow");
    }
}

TEST_F(CompareFilesTest, NoListNoRowOrAFolderRowStartsNothing) {
    // The order matters: the first case relies on a new window without a current list, and the
    // later ones click in the local list and make it current.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no current list", [] {}},
        {"folder row", [this] { test::ClickRow(Form().localView, "sub dir"); }},
        {"no selected row",
         [this] {
             test::ClickRow(Form().localView, FileName);
             // The click with Ctrl takes the selection away again but leaves the list current,
             // which sets this case apart from the first.
             test::ClickRow(Form().localView, FileName, Qt::ControlModifier);
         }},
    };
    for (const auto& [name, prepare] : cases) {
        prepare();
        fs::remove(ArgsFile());
        EXPECT_FALSE(OpensAModal([this] { Form().btnCompare->click(); })) << name;
        QApplication::processEvents();
        // Proving that nothing starts takes the full wait in each case, so the limit is kept much
        // shorter than the one in ArgumentsAfter.
        EXPECT_FALSE(test::WaitFor([this] { return fs::exists(ArgsFile()); }, 1)) << name;
        EXPECT_EQ(Form().windowTitle(), "Brimlow") << name;
    }
}

}  // namespace
}  // namespace brimlow
