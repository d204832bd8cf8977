// The question before a "Do It!" that would lose work: what it lists, that
// Cancel runs nothing, that a double click asks too, and that a batch with
// nothing to lose runs without it.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "gui/changelists.h"
#include "ui/dialogs/lossquestion.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TWindowFixture;
using TGroups = std::map<std::string, std::vector<std::string>>;

// The question's groups with their files.
TGroups Groups(QWidget* modal) {
    TGroups groups;
    auto* list = modal->findChild<QTreeWidget*>("listLosses");
    EXPECT_NE(list, nullptr);
    for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = list->topLevelItem(i);
        auto& files = groups[group->text(0).toStdString()];
        for (int j = 0; j < group->childCount(); ++j) {
            files.push_back(group->child(j)->text(0).toStdString());
        }
    }
    return groups;
}

// Whether every heading and path shows whole at the question's first size.
void ExpectNothingCutOff(QWidget* modal) {
    auto* list = modal->findChild<QTreeWidget*>("listLosses");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = list->topLevelItem(i);
        for (QTreeWidgetItem* item : {group, group->child(0)}) {
            QRect shown = list->visualItemRect(item);
            int needed = list->fontMetrics().horizontalAdvance(item->text(0));
            EXPECT_LE(shown.left() + needed, list->viewport()->width())
                << item->text(0).toStdString();
            EXPECT_GE(shown.width(), needed) << item->text(0).toStdString();
        }
    }
}

// Every working file with its content, .svn left out.
std::map<std::string, std::string> WorkingFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->path().filename() == ".svn") {
            it.disable_recursion_pending();
        } else if (it->is_regular_file()) {
            files[fs::relative(it->path(), root).string()] = test::ReadFile(it->path().string());
        }
    }
    return files;
}

class LossQuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ShowWindow(Form());
        Form().Options.ShowCommitForm = false;
        for (const char* name : {"both.txt", "both2.txt", "edited.txt", "fresh.txt"}) {
            Box.Write(Box.Other, name, "base\n");
        }
        Box.CommitAll(Box.Other, "base");
        Box.Update(Box.Local);
        for (const char* name : {"both.txt", "both2.txt", "fresh.txt"}) {
            Box.Write(Box.Other, name, "theirs\n");
        }
        Box.CommitAll(Box.Other, "theirs");
        for (const char* name : {"both.txt", "both2.txt", "edited.txt"}) {
            Box.Write(Box.Local, name, "mine\n");
        }
        ASSERT_TRUE(test::RefreshAndWait(Form(), Box.Local));
    }
    TBrimlowMainForm& Form() { return *Fixture.Form; }
    // Gives the row of `path` in `view` the action of `menu` (selecting it alone).
    void SetAction(QTreeView* view, const std::string& path, QAction* menu) {
        test::ClickRow(view, path);
        menu->trigger();
    }
    std::string HeadRevision() {
        return test::RunSvnOk(Box.Temp(), {"info", "--show-item", "revision", Box.RepoUrl});
    }
    bool WaitIdle() {
        return test::WaitFor([this] { return !Form().IsBusy(); });
    }
    // Runs `action` and answers a question that opens with the button `answer`;
    // returns the groups it listed (none when it did not open).
    TGroups Answering(const QString& answer, const std::function<void()>& action) {
        TGroups shown;
        test::WithModal(
            [&](QWidget* modal) {
                shown = Groups(modal);
                ExpectNothingCutOff(modal);
                EXPECT_TRUE(modal->findChild<QPushButton*>("btnCancel")->isDefault());
                test::PressButton(modal, answer);
            },
            action);
        return shown;
    }

    test::TSvnSandbox Box;
    TWindowFixture Fixture;
};

const std::string LocalChanges = "Your local changes to these files will be discarded";
const std::string Newer = "The newer repository version of these files will be replaced by yours";
const std::string Deleted = "These files will be moved to the trash";

TEST_F(LossQuestionTest, AMixedBatchIsListedByWhatItLosesAndCancelRunsNothing) {
    SetAction(Form().remoteView, "both.txt", Form().mnuRemToLocal);
    SetAction(Form().localView, "edited.txt", Form().mnuRemToLocal);  // moves to the left
    SetAction(Form().remoteView, "both2.txt", Form().mnuDeleteLocal);
    ASSERT_EQ(test::Paths(Form().remoteView).size(), 4u);
    const auto before = WorkingFiles(Box.Local);
    const std::string head = HeadRevision();

    test::ClickRow(Form().remoteView, "fresh.txt");
    Form().mnuSelectAll->trigger();
    TGroups shown = Answering("Cancel", [&] { Form().btnDoIt->click(); });
    // both.txt, changed on both sides without svn's conflict, takes svn's merge:
    // nothing of it is lost; both2.txt's own file goes to the trash and the
    // repository's version takes its place
    const TGroups expected = {{Deleted, {"both2.txt"}},
                              {LocalChanges, {"edited.txt", "both2.txt"}}};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(Form().IsBusy());
    EXPECT_EQ(WorkingFiles(Box.Local), before);
    EXPECT_EQ(HeadRevision(), head);
}

TEST_F(LossQuestionTest, TheMenuAndADoubleClickAskTooAndGoAheadRuns) {
    SetAction(Form().localView, "edited.txt", Form().mnuRemToLocal);
    TGroups shown =
        Answering("Cancel", [&] { test::DoubleClickRow(Form().remoteView, "edited.txt"); });
    EXPECT_EQ(shown, (TGroups{{LocalChanges, {"edited.txt"}}}));
    EXPECT_FALSE(Form().IsBusy());
    EXPECT_EQ(test::ReadFile(Box.Local + "/edited.txt"), "mine\n");

    test::ClickRow(Form().remoteView, "edited.txt");
    shown = Answering("Go ahead", [&] { Form().mnuDoIt->trigger(); });
    EXPECT_EQ(shown, (TGroups{{LocalChanges, {"edited.txt"}}}));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(test::ReadFile(Box.Local + "/edited.txt"), "base\n");
}

TEST_F(LossQuestionTest, ABatchWithNothingToLoseAsksNothing) {
    const std::string head = HeadRevision();
    TGroups shown = {{"not asked", {}}};
    test::WithModal(
        [&](QWidget* modal) {
            shown = Groups(modal);
            test::PressButton(modal, "Cancel");
        },
        [&] {
            test::DoubleClickRow(Form().remoteView, "fresh.txt");
            ASSERT_TRUE(WaitIdle());
        });
    EXPECT_EQ(shown, (TGroups{{"not asked", {}}}));
    EXPECT_EQ(test::ReadFile(Box.Local + "/fresh.txt"), "theirs\n");
    EXPECT_EQ(HeadRevision(), head);
}

}  // namespace
}  // namespace brimlow
