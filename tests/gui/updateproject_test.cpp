// "Update Project": the whole working copy updated in the background, then
// scanned, with the conflicts the update leaves shown as conflicts.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "gui/changelists.h"

namespace brimlow {
namespace {

using test::TShownRow;

TEST(UpdateProjectTest, BringsIncomingChangesAndShowsTheConflictItLeaves) {
    test::TSvnSandbox box;
    box.Write(box.Other, "both.txt", "one\n");
    box.CommitAll(box.Other, "base");
    // Both working copies now hold "one", the common base for the two edits that follow.
    box.Update(box.Local);
    box.Write(box.Other, "both.txt", "theirs\n");
    box.Write(box.Other, "news/new file.txt", "new\n");
    box.CommitAll(box.Other, "incoming");
    // The same line is "theirs" in the repository and "mine" here, so svn cannot merge it.
    box.Write(box.Local, "both.txt", "mine\n");
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    test::ShowWindow(form);
    ASSERT_TRUE(test::RefreshAndWait(form, box.Local));
    ASSERT_GE(test::RowOf(form.remoteView, "news"), 0);

    form.mnuUpdateProject->trigger();
    // Checked before any event runs: the trigger returns at once, and the disabled action keeps a
    // second update from starting.
    EXPECT_EQ(form.Label1->text(), "Updating, please wait");
    EXPECT_FALSE(form.mnuUpdateProject->isEnabled());
    ASSERT_TRUE(test::WaitFor([&] { return !form.IsBusy(); }));

    EXPECT_EQ(test::ReadFile(box.Local + "/news/new file.txt"), "new\n");
    // The scan after the update no longer lists the news folder, since it has arrived; only the
    // conflict is left.
    EXPECT_EQ(test::Paths(form.remoteView), std::vector<std::string>{"both.txt"});
    EXPECT_EQ(test::Rows(form.remoteView).at(0).Status, "Conflict: text");
    EXPECT_TRUE(form.Memo1->toPlainText().contains("Svn updating project"));
    // "postpone" leaves the conflict in the file for the user, where svn could otherwise not ask.
    EXPECT_TRUE(test::ConsoleText(form).contains("update --non-interactive --accept postpone"));
    EXPECT_TRUE(form.mnuUpdateProject->isEnabled());
}

TEST(UpdateProjectTest, WithoutAProjectNothingStarts) {
    test::TWindowFixture fixture;
    // With an empty path the trigger must return without starting background work.
    fixture.Form->editProjectPath->setEditText("");
    fixture.Form->mnuUpdateProject->trigger();
    EXPECT_FALSE(fixture.Form->IsBusy());
}

}  // namespace
}  // namespace brimlow
