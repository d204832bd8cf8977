// The kind of conflict a row's tooltip names, read from what svn says of the
// item: conflicts svn recorded in an update, one of each kind and one of two
// kinds, and changes on both sides that the next update would meet.
#include <gtest/gtest.h>

#include "gui/changelists.h"
#include "support/conflictfixture.h"
#include "ui/changelistmodel.h"

namespace brimlow {
namespace {

// The tooltip of `path`'s Status cell in whichever list shows it; "(no row)"
// when neither does.
QString StatusTip(TBrimlowMainForm& form, const std::string& path) {
    for (QTreeView* view : {form.remoteView, form.localView}) {
        if (int row = test::RowOf(view, path); row >= 0) {
            return view->model()
                ->index(row, TChangeListModel::colStatus)
                .data(Qt::ToolTipRole)
                .toString();
        }
    }
    return "(no row)";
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

TEST(ConflictTextTest, TheTooltipNamesTheKindsSvnReports) {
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
        const char* Kinds;  // the tooltip's last line; empty: no conflict line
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
        const QString tip = StatusTip(*window.Form, c.Path);
        ASSERT_NE(tip, "(no row)") << c.Path;
        const QString last = tip.split('\n').last();
        if (*c.Kinds == '\0') {
            EXPECT_FALSE(tip.contains("Conflict:")) << c.Path << ": " << tip.toStdString();
        } else {
            EXPECT_EQ(last, c.Kinds) << c.Path << ": " << tip.toStdString();
            EXPECT_EQ(tip.count("Conflict:"), 1) << c.Path << ": " << tip.toStdString();
        }
    }
}

}  // namespace
}  // namespace brimlow
