// The kinds of conflict a row's Status and tooltip name, read from what svn
// says of the item: conflicts svn recorded in an update, one of each kind and
// one of two kinds, and changes on both sides that the next update would meet.
#include <gtest/gtest.h>

#include "gui/changelists.h"
#include "support/conflictfixture.h"
#include "ui/changelistmodel.h"

namespace brimlow {
namespace {

// What the row of `path` shows in whichever list holds it: its Status, and
// the tooltip of its name; "(no row)" when neither list holds it.
struct TShown {
    QString Status = "(no row)";
    QString NameTip;
};
TShown Shown(TBrimlowMainForm& form, const std::string& path) {
    for (QTreeView* view : {form.remoteView, form.localView}) {
        if (int row = test::RowOf(view, path); row >= 0) {
            const QAbstractItemModel& model = *view->model();
            return {
                model.index(row, TChangeListModel::colStatus).data().toString(),
                model.index(row, TChangeListModel::colFileName).data(Qt::ToolTipRole).toString()};
        }
    }
    return {};
}

// `file` whose content and property "color" both conflict after an update.
void MakeTextAndPropertyConflict(test::TSvnSandbox& box, const std::string& file) {
    box.Write(box.Other, file, "base\n");
    box.CommitAll(box.Other, "base");
    box.Svn(box.Other, {"propset", "-q", "color", "base", "--", file});
    box.CommitAll(box.Other, "base color");
    box.Update(box.Local);
    box.Write(box.Other, file, "theirs\n");
    box.Svn(box.Other, {"propset", "-q", "color", "red", "--", file});
    box.CommitAll(box.Other, "theirs");
    box.Write(box.Local, file, "mine\n");
    box.Svn(box.Local, {"propset", "-q", "color", "blue", "--", file});
    box.Svn(box.Local, {"update", "-q", "--accept", "postpone"});
}

// "edited.txt" changed on both sides, "removed.txt" edited here and deleted in
// the repository, "mine.txt" changed here only; no update has met them yet.
void MakeChangesOnBothSides(test::TSvnSandbox& box) {
    for (const char* file : {"edited.txt", "removed.txt", "mine.txt"}) {
        box.Write(box.Other, file, "base\n");
    }
    box.CommitAll(box.Other, "base");
    box.Update(box.Local);
    box.Write(box.Other, "edited.txt", "theirs\n");
    box.Svn(box.Other, {"rm", "-q", "--", "removed.txt"});
    box.CommitAll(box.Other, "theirs");
    for (const char* file : {"edited.txt", "removed.txt", "mine.txt"}) {
        box.Write(box.Local, file, "mine\n");
    }
}

TEST(ConflictTextTest, StatusAndTooltipNameTheKindsSvnReports) {
    test::TSvnSandbox box;
    test::TWindowFixture window;
    test::MakeTextConflict(box, {"text.txt"});
    test::MakePropertyConflict(box, "props.txt");
    test::MakeTreeConflict(box, "tree.txt");
    MakeTextAndPropertyConflict(box, "two.txt");
    MakeChangesOnBothSides(box);
    ASSERT_TRUE(test::RefreshAndWait(*window.Form, box.Local));

    const struct {
        const char* Path;
        const char* Kinds;  // empty: no conflict
    } cases[] = {
        {"text.txt", "Conflict: text"},
        {"props.txt", "Conflict: properties"},
        {"tree.txt", "Conflict: tree"},
        {"two.txt", "Conflict: text, properties"},
        {"edited.txt", "Conflict: text"},
        {"removed.txt", "Conflict: tree"},
        {"mine.txt", ""},
    };
    for (const auto& c : cases) {
        const TShown shown = Shown(*window.Form, c.Path);
        ASSERT_NE(shown.Status, "(no row)") << c.Path;
        const std::string said = shown.Status.toStdString() + " | " + shown.NameTip.toStdString();
        if (*c.Kinds == '\0') {
            EXPECT_FALSE(shown.Status.contains("Conflict")) << c.Path << ": " << said;
            EXPECT_FALSE(shown.NameTip.contains("Conflict")) << c.Path << ": " << said;
        } else {
            EXPECT_TRUE(shown.Status.startsWith(c.Kinds)) << c.Path << ": " << said;
            EXPECT_EQ(shown.NameTip.split('\n').last(), c.Kinds) << c.Path << ": " << said;
        }
    }
}

}  // namespace
}  // namespace brimlow
