// Pictures of the windows for a person to look at: run with BRIMLOW_SCREENSHOTS
// set to a folder (scripts/screenshots.sh); skipped otherwise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "comparer/comparerform.h"
#include "support/guitest.h"
#include "support/scenarios.h"

namespace brimlow {
namespace {

QString Folder() {
    const char* folder = getenv("BRIMLOW_SCREENSHOTS");
    return folder ? QString::fromUtf8(folder) : QString();
}

void Save(QWidget* widget, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(Folder() + "/" + name + ".png")) << name.toStdString();
}

void Close(QWidget* dialog, const QString& name) {
    Save(dialog, name);
    QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
}

TEST(ScreenshotsTest, MainWindowAndDialogs) {
    if (Folder().isEmpty()) {
        GTEST_SKIP() << "BRIMLOW_SCREENSHOTS is not set";
    }
    test::TSvnSandbox box;
    test::BuildEveryStateScenario(box);
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    ASSERT_TRUE(test::RefreshAndWait(form, box.Local));
    Save(&form, "main-changes");
    form.Notebook2->setCurrentWidget(form.pageProjectView);
    Save(&form, "main-project");
    form.Notebook2->setCurrentWidget(form.pageHistory);
    form.RefreshHistory();
    Save(&form, "main-history");
    form.Notebook2->setCurrentWidget(form.pageChanges);

    form.RefreshProject();
    Save(&form, "main-busy");
    ASSERT_TRUE(test::WaitFor([&] { return !form.IsBusy(); }));

    std::vector<std::string> files = {"src/main.c", "doc/guide.txt", "todo.txt"};
    std::string comment = "Fix the start-up message";
    test::WithModal([&](QWidget* dialog) { Close(dialog, "commit-dialog"); },
                    [&] { ShowCommitDialog(&files, comment, false); });
    TVersionControlUIOptions options;
    test::WithModal([&](QWidget* dialog) { Close(dialog, "preferences"); },
                    [&] { ShowPreferences(options); });
    fixture.NewProjectDialog->ShowNonModal();
    Save(fixture.NewProjectDialog, "new-project");
    fixture.NewProjectDialog->close();
    fixture.ProcessForm->show();
    Save(fixture.ProcessForm, "process-form");
    fixture.ProcessForm->hide();
}

TEST(ScreenshotsTest, CheckoutHistoryAndIncomingComparison) {
    if (Folder().isEmpty()) {
        GTEST_SKIP() << "BRIMLOW_SCREENSHOTS is not set";
    }
    test::TSvnSandbox box;
    box.Write(box.Other, "src/main.c", "int main(void)\n{\n    return 0;\n}\n");
    box.CommitAll(box.Other, "sources");
    box.Update(box.Local);
    box.Write(box.Other, "src/main.c",
              "int main(void)\n{\n    puts(\"hello\");\n    return 0;\n}\n");
    box.CommitAll(box.Other, "Say hello");
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    ASSERT_TRUE(test::RefreshAndWait(form, box.Local));

    TNewProjectDialog& dialog = *fixture.NewProjectDialog;
    dialog.ShowNonModal();
    dialog.Edit1->setText(QString::fromStdString("file://" + box.Temp() + "/no such repo"));
    dialog.Edit2->setText(QString::fromStdString(box.Temp() + "/new wc"));
    dialog.btnOk->click();
    Save(&dialog, "new-project-checking-out");
    ASSERT_TRUE(test::WaitFor([&] { return !form.IsBusy(); }));
    Save(&dialog, "new-project-failed");
    dialog.close();

    TComparison incoming =
        CompareRequested(box.Local, "src/main.c", {TComparisonKind::ckIncoming, 0}, "svn");
    TComparerForm comparer("src/main.c", incoming);
    comparer.PlaceAt(QRect(0, 0, 900, 400));
    comparer.show();
    Save(&comparer, "compare-incoming");

    form.ShowHistoryOf("src/main.c");
    form.listviewLog->setCurrentIndex(form.listviewLog->model()->index(0, 0));
    Save(&form, "history-of-one-file");
    form.Notebook2->setCurrentWidget(form.pageProjectView);
    Save(&form, "project-view-add-remove");
}

}  // namespace
}  // namespace brimlow
