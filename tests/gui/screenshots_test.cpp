// Pictures of the windows for a person to look at: run with BRIMLOW_SCREENSHOTS
// set to a folder (scripts/screenshots.sh); skipped otherwise.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include "app/uitexttable.h"
#include "comparer/comparerform.h"
#include "desktop/desktopsupport.h"
#include "gui/changelists.h"
#include "support/guitest.h"
#include "support/layoutrepository.h"
#include "support/scenarios.h"
#include "svn/svnaccess.h"
#include "ui/blameform.h"
#include "ui/dialogs/certificatedialog.h"
#include "ui/dialogs/linepicker.h"
#include "ui/dialogs/lockdialog.h"
#include "ui/dialogs/mergedialog.h"
#include "ui/dialogs/repositorybrowser.h"
#include "ui/dialogs/signindialog.h"
#include "ui/ignorequestion.h"

namespace brimlow {
namespace {

// Where the pictures go; the windows then speak the user's language, as the
// program's start-up makes them.
QString Folder() {
    // Without the variable the result is empty, which each test takes as its cue to skip. A
    // variable set to an empty string ends the same way, though the set-up below has then already
    // run.
    const char* folder = getenv("BRIMLOW_SCREENSHOTS");
    // The static initialiser runs the set-up once, on the first call, however often the folder is
    // asked for. The && stops at a null folder, so a run without pictures leaves the language and
    // desktop set-up untouched. It needs a living qApp, and each test calls this before it makes a
    // window, so that the windows come up translated.
    static const bool translated =
        folder && (TranslateUIText(GetTranslationFileName()), SetUpDesktopSupport(*qApp), true);
    (void)translated;
    return folder ? QString::fromUtf8(folder) : QString();
}

// Pending events go first, so that a resize or show made just before has reached the layout.
// grab() then paints the widget into a pixmap, without the window system's frame. The folder has
// to exist, as saving a pixmap creates none; a failed save is reported with the picture's name and
// the test carries on with the next one.
void Save(QWidget* widget, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(Folder() + "/" + name + ".png")) << name.toStdString();
}

// Takes the main window at four sizes on three pages, then once while it works, then the dialogs.
// The steps share one form, so each part puts back the size, page and idle state that the next one
// starts from.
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
    // The history is asked for separately from the refresh above; without this second wait its
    // page could be pictured before it is filled.
    form.RefreshHistory();
    ASSERT_TRUE(test::WaitIdle(form));
    // The size doubles as a switch: QSize() is invalid and therefore empty, which selects
    // showMaximized() below. QSize(1, 1) is not empty, so it goes to resize(), where Qt raises it
    // to the smallest size the window allows.
    const std::pair<QSize, QString> sizes[] = {{QSize(800, 600), "800x600"},
                                               {QSize(1280, 800), "1280x800"},
                                               {QSize(), "maximised"},
                                               {QSize(1, 1), "minimum"}};
    for (const auto& [size, name] : sizes) {
        if (size.isEmpty()) {
            form.showMaximized();
        } else {
            // The "minimum" round follows the maximised one, so the window has to leave that state
            // before a new size can count.
            form.showNormal();
            form.resize(size);
        }
        for (QWidget* page : {form.pageChanges, form.pageProjectView, form.pageHistory}) {
            form.Notebook2->setCurrentWidget(page);
            Save(&form, "main-" + name + "-" + page->objectName());
        }
    }
    form.showNormal();
    form.resize(1044, 617);
    form.Notebook2->setCurrentWidget(form.pageChanges);

    // The picture is taken before the wait, to catch the window with the refresh still running.
    // The wait afterwards keeps that work from reaching into the dialogs below.
    form.RefreshProject();
    Save(&form, "main-busy");
    ASSERT_TRUE(test::WaitFor([&] { return !form.IsBusy(); }));

    std::vector<std::string> files = {"src/main.c", "doc/guide.txt", "todo.txt"};
    std::string comment = "Fix the start-up message";
    // Each dialog at its designed size, at its minimum and larger.
    auto sizesOf = [](QWidget* dialog, const QString& name) {
        // Read before the loop, since the loop changes it; the last line gives it back, so later
        // pictures of the same dialog start from the designed size. The empty suffix belongs to
        // that size: "commit-dialog.png", then "commit-dialog-minimum.png" and
        // "commit-dialog-900x650.png".
        const QSize designed = dialog->size();
        for (const auto& [size, suffix] :
             {std::pair{designed, QString()}, std::pair{QSize(1, 1), QString("-minimum")},
              std::pair{QSize(900, 650), QString("-900x650")}}) {
            dialog->resize(size);
            Save(dialog, name + suffix);
        }
        dialog->resize(designed);
    };
    // The second callback opens the dialog and is held up there until it closes; the first one
    // gets the open dialog meanwhile and must see to it that it closes, or the test would hang.
    test::WithModal(
        [&](QWidget* dialog) {
            sizesOf(dialog, "commit-dialog");
            // Called by name because a plain QWidget has no reject(), and queued so that the
            // dialog closes only after this callback has returned to the event loop.
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        },
        [&] { ShowCommitDialog(&files, comment, false); });
    TVersionControlUIOptions options;
    test::WithModal(
        [&](QWidget* dialog) {
            sizesOf(dialog, "preferences");
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        },
        [&] { ShowPreferences(options); });
    // This dialog does not block, so it needs no callbacks and is closed by hand.
    fixture.NewProjectDialog->ShowNonModal();
    sizesOf(fixture.NewProjectDialog, "new-project");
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
    // Two commits from the other working copy with one update of the local one between them: the
    // local copy stays at the version without the puts line, which makes that line the incoming
    // change compared below.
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
    // No repository exists at this address, so the checkout is bound to fail. The picture right
    // after the click is meant for the running state, the one after the wait for the failure.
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
    ASSERT_TRUE(test::WaitIdle(form));
    // The rows come with the history, hence the wait before this. In an empty model index(0, 0) is
    // invalid and no row would become current.
    form.listviewLog->setCurrentIndex(form.listviewLog->model()->index(0, 0));
    Save(&form, "history-of-one-file");
    form.Notebook2->setCurrentWidget(form.pageProjectView);
    Save(&form, "project-view-add-remove");
}

// What a user meets on the way to a commit: the question before a loss, the
// commit dialog opened from the window, and the comparer next to a maximised
// window, pictured with the whole screen where a window system draws frames.
TEST(ScreenshotsTest, QuestionsCommitAndComparerBesideAMaximisedWindow) {
    if (Folder().isEmpty()) {
        GTEST_SKIP() << "BRIMLOW_SCREENSHOTS is not set";
    }
    test::TSvnSandbox box;
    test::BuildEveryStateScenario(box);
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.showMaximized();
    ASSERT_TRUE(test::RefreshAndWait(form, box.Local));
    // Reads the real screen instead of painting one widget, so frames and overlapping windows are
    // in the picture. The half second gives the window system time to draw them. The result of
    // save() is not checked, so a platform that cannot capture its screen does not fail the test.
    auto screen = [](const QString& name) {
        QApplication::processEvents();
        QTest::qWait(500);
        QGuiApplication::primaryScreen()->grabWindow(0).save(Folder() + "/" + name + ".png");
    };
    screen("screen-maximised-changes");
    test::ClickRow(form.localView, "localmod.txt");
    form.mnuRemToLocal->trigger();  // moves to the repository side, still selected
    // The Control key adds this row to the selection instead of replacing it, so both files are
    // part of the action started below.
    test::ClickRow(form.remoteView, "both.txt", Qt::ControlModifier);
    test::WithModal(
        [&](QWidget* dialog) {
            screen("screen-loss-question");
            // The button is found by its object name; if that name changes, findChild returns null
            // and this line crashes.
            dialog->findChild<QPushButton*>("btnCancel")->click();
        },
        [&] { form.btnDoIt->click(); });
    test::ClickRow(form.localView, "propsl.txt");
    test::WithModal(
        [&](QWidget* dialog) {
            screen("screen-commit-dialog");
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        },
        [&] { form.btnDoIt->click(); });
    TComparerForm comparer("localmod.txt", CompareRequested(box.Local, "localmod.txt", {}, "svn"));
    // The comparer gets the rectangle of the maximised window and has to find its own place from
    // that. x() and y() include the window frame, width() and height() do not.
    comparer.PlaceAt(QRect(form.x(), form.y(), form.width(), form.height()));
    comparer.show();
    screen("screen-comparer-beside-maximised");
}

// The dialogs of line work over a repository with a branch, a tag and a
// branch commit not merged yet, each at its designed size, its minimum and large.
TEST(ScreenshotsTest, LineDialogs) {
    if (Folder().isEmpty()) {
        GTEST_SKIP() << "BRIMLOW_SCREENSHOTS is not set";
    }
    test::TLayoutRepository repo(test::Layouts().front());
    // A copy from URL to URL commits at once, without a working copy. The branch and the tag are
    // made before login.c is committed to the branch, so that commit is on neither the trunk nor
    // the tag and is there for the merge preview to list.
    repo.Svn(repo.Temp(), {"copy", "-q", "-m", "b", repo.Root + "/trunk",
                           repo.Root + "/branches/feature-login"});
    repo.Svn(repo.Temp(),
             {"copy", "-q", "-m", "t", repo.Root + "/trunk", repo.Root + "/tags/v1.0"});
    repo.CommitFile(repo.CheckOut("branches/feature-login"), "login.c", "login\n", "Log in");
    test::WriteFile(repo.Wc + "/a.txt", "edited\n");
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    form.resize(1044, 617);
    ASSERT_TRUE(test::RefreshAndWait(form, repo.Wc));
    Save(&form, "main-line-status");
    auto sizesOf = [](QWidget* dialog, const QString& name) {
        const QSize designed = dialog->size();
        for (const auto& [size, suffix] :
             {std::pair{designed, QString()}, std::pair{QSize(1, 1), QString("-minimum")},
              std::pair{QSize(1200, 760), QString("-1200x760")}}) {
            dialog->resize(size);
            Save(dialog, name + suffix);
        }
        dialog->resize(designed);
    };
    // Opens a dialog through its menu entry, as a user would, takes it at three sizes, lets `more`
    // go further while it is still open, and then rejects it.
    auto look = [&](QAction* entry, const QString& name,
                    const std::function<void(QWidget*)>& more) {
        test::WithModal(
            [&](QWidget* dialog) {
                sizesOf(dialog, name);
                // A nullptr argument becomes an empty std::function, and calling that would throw.
                if (more) {
                    more(dialog);
                }
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            },
            [&] {
                entry->trigger();
                // A failure here leaves only this lambda; the test goes on to the next dialog.
                ASSERT_TRUE(test::WaitIdle(form));
            });
    };
    look(form.mnuBranchTag, "branch-or-tag", nullptr);
    look(form.mnuSwitch, "switch", nullptr);
    look(form.mnuMerge, "merge", [&](QWidget* dialog) {
        auto* merge = qobject_cast<TMergeDialog*>(dialog);
        // A line is picked before the preview is asked for, since the preview is about that line.
        merge->Picker->listLines->setCurrentItem(merge->Picker->listLines->topLevelItem(0));
        merge->btnPreview->click();
        // The revisions arrive after the click, so this waits for rows as well as for an idle
        // form. The result is ignored: if none come, the picture shows the dialog as it is.
        test::WaitFor([&] { return merge->listRevisions->count() > 0 && !form.IsBusy(); });
        Save(dialog, "merge-previewed");
    });
    // Declared after the fixture and so destroyed before the form, which it is given here and
    // which OnList calls. OnList is set before Open, so that the first listing already has someone
    // to ask.
    TRepositoryBrowser browser(&form);
    browser.OnList = [&](const std::string& url) { return form.LaunchListFolder(url, &browser); };
    browser.show();
    browser.Open(repo.Root, repo.Root + "/branches/feature-login");
    // Before the listing has begun, nothing may be listing or busy yet; the check for "feature" in
    // the address keeps the wait from ending that early.
    test::WaitFor([&] {
        return !browser.IsListing() && !form.IsBusy() &&
               browser.editBrowseUrl->text().contains("feature");
    });
    QApplication::processEvents();
    sizesOf(&browser, "repository-browser");
}

// The dialogs and questions the pictures above do not reach: sign-in, the
// server certificate, the lock dialog and its questions, the recursive ignore
// question, the blame window and the About box.
TEST(ScreenshotsTest, SignInLocksBlameAndQuestions) {
    if (Folder().isEmpty()) {
        GTEST_SKIP() << "BRIMLOW_SCREENSHOTS is not set";
    }
    // Takes one picture of a blocking question and rejects it. The answers returned by the
    // questions below are dropped, as only their looks matter here.
    auto modal = [](const QString& name, const std::function<void()>& ask) {
        test::WithModal(
            [&](QWidget* dialog) {
                Save(dialog, name);
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            },
            ask);
    };
    // The dialogs up to the ignore question are filled with made-up values and need no working
    // copy; the sandbox and the main window are made only for the blame window and the About box.
    TSignInDialog signIn;
    signIn.SetQuestion("https://svn.example.org:443", Tr(SignInRefusedMessage), "anna");
    signIn.show();
    Save(&signIn, "sign-in");
    TCertificateDialog certificate;
    certificate.SetQuestion("https://svn.example.org:443",
                            "Hostname: svn.example.org\nValid: from Jan  1 2025 until Jan  1 "
                            "2026\nIssuer: Example CA\nFingerprint: 12:34:56:78");
    certificate.show();
    Save(&certificate, "certificate");
    TLockDialog lock({"src/main.c", "doc/guide.txt"}, {"Reworking the start-up"});
    lock.show();
    Save(&lock, "lock-dialog");
    const TLockState held{.Owner = "bob",
                          .Comment = "Reworking the parser",
                          .Created = "2025-03-01T10:00:00.000000Z"};
    modal("steal-lock",
          [&] { AgreedToTakeOver(nullptr, TLockTakeover::Steal, "src/main.c", held); });
    modal("break-lock",
          [&] { AgreedToTakeOver(nullptr, TLockTakeover::Break, "src/main.c", held); });
    modal("update-before-lock", [&] { AgreedToUpdateBeforeLock(nullptr, {"src/main.c"}); });
    TIgnoreChange change;
    change.Remove = {"*.o"};
    change.Add = {"*.tmp", "build"};
    modal("ignore-question", [&] { AskIgnoreChange(nullptr, change, true, {"lib/external"}); });

    test::TSvnSandbox box;
    test::BuildEveryStateScenario(box);
    test::TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    ASSERT_TRUE(test::RefreshAndWait(form, box.Local));
    // The window is returned before its content has loaded, so the picture has to wait for the
    // form to be idle.
    TBlameForm* blame = form.OpenBlame({.Path = "localmod.txt"});
    ASSERT_NE(blame, nullptr);
    ASSERT_TRUE(test::WaitIdle(form));
    Save(blame, "blame");
    blame->close();
    modal("about", [&] { form.mnuAbout->trigger(); });
}

}  // namespace
}  // namespace brimlow
