// The project view: the folder tree of a scan, property listing and changes,
// and the recursive "svn:ignore" change, against real working copies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "support/guitest.h"
#include "ui/images.h"
#include "ui/projecttreemodel.h"

namespace brimlow {
namespace {

using test::TSvnSandbox;
using test::TWindowFixture;

// What a message box showed, copied out while it was open, because the box may be gone by the time
// a test looks at it.
struct TBox {
    QString Title;
    QString Text;
    QString Note;           // the informative text below the question
    bool CheckBox = false;  // the box offers a check box
};

// Whether AnswerBoxes checks a check box of the boxes it answers.
bool CheckTheBox = false;

// Processes events until no main window runs an operation: property reads and
// writes run in the background, and their questions open meanwhile.
void WaitForWindows() {
    // Looks at every top-level widget, so callers need not pass their form. A timeout is recorded
    // as a failure, but the caller goes on.
    EXPECT_TRUE(test::WaitFor([] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TBrimlowMainForm*>(widget); form && form->IsBusy()) {
                return false;
            }
        }
        return true;
    }));
}

// Runs `action`, answering the message boxes that open meanwhile with `answers`
// in order; a box beyond them is closed and fails the test. Returns the boxes.
std::vector<TBox> AnswerBoxes(std::vector<QMessageBox::StandardButton> answers,
                              const std::function<void()>& action) {
    // The action may block inside a modal box, so the answers come from a timer that keeps firing
    // in the box's own event loop. Each tick handles at most one box: it records it, finds its
    // answer and clicks.
    std::vector<TBox> boxes;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Between boxes, and before one is fully shown, there is nothing to answer yet. The next
        // tick looks again.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // The box is recorded before it is answered, for two reasons: the click may end its life,
        // and the number of recorded boxes picks the answer. The first box makes the size 1 and so
        // takes answers[0].
        boxes.push_back(
            {box->windowTitle(), box->text(), box->informativeText(), box->checkBox() != nullptr});
        if (box->checkBox() != nullptr && CheckTheBox) {
            box->checkBox()->setChecked(true);
        }
        // The button is null in two cases: more boxes opened than there are answers, or the box
        // does not offer the expected button. Both count as an unexpected box.
        QAbstractButton* button =
            boxes.size() <= answers.size() ? box->button(answers[boxes.size() - 1]) : nullptr;
        if (button == nullptr) {
            ADD_FAILURE() << "unexpected box: " << box->text().toStdString();
            // The box has to be closed even though the test has failed, or an action waiting for
            // it would never return.
            box->reject();
            return;
        }
        button->click();
    });
    poll.start();
    action();
    // An action may return before its question opens, because the work before the question runs in
    // the background. The timer therefore has to stay alive until the windows are idle.
    WaitForWindows();
    return boxes;
}

// Lists one level only, in row order. Without a parent it is the top level.
QStringList Captions(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    QStringList captions;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        captions << model.index(row, 0, parent).data().toString();
    }
    return captions;
}

// The node of `path` ("." or a relative path); invalid when there is none.
QModelIndex NodeOf(const QAbstractItemModel& model, const QString& path) {
    // Goes down one caption per part of the path: for "src/sub1" it looks for "src" at the top and
    // then for "sub1" among its children. Captions must match whole, so an item shown with a lock
    // owner or a mark behind its name is not found by its bare name.
    QModelIndex node;
    for (const QString& part : path == "." ? QStringList{"."} : path.split('/')) {
        int row = Captions(model, node).indexOf(part);
        if (row < 0) {
            return {};
        }
        node = model.index(row, 0, node);
    }
    return node;
}

// A window that has scanned sandbox.Local, with its helpers for the page.
class ProjectViewTest : public ::testing::Test {
protected:
    // A failed ASSERT in a helper leaves only the helper. The test is marked as failed but
    // continues with its next line.
    void Scan() { ASSERT_TRUE(test::RefreshAndWait(Form(), Sandbox.Local)); }
    TBrimlowMainForm& Form() { return *Window.Form; }
    const QAbstractItemModel& Tree() { return *Form().treeProjectView->model(); }

    void Select(const QString& path) {
        QModelIndex node = NodeOf(Tree(), path);
        ASSERT_TRUE(node.isValid()) << path.toStdString();
        // Making the node current starts the reading of its properties in the background, so the
        // names are complete only after the wait.
        Form().treeProjectView->setCurrentIndex(node);
        ASSERT_TRUE(test::WaitIdle(Form()));  // the properties are read
    }
    QStringList PropertyNames() {
        QStringList names;
        for (int row = 0; row < Form().listPropNames->count(); ++row) {
            names << Form().listPropNames->item(row)->text();
        }
        return names;
    }
    void Choose(const QString& name) {
        int row = PropertyNames().indexOf(name);
        // indexOf gives -1 for a name that is not listed. The check stops here, because setting
        // row -1 would quietly choose nothing.
        ASSERT_GE(row, 0) << name.toStdString();
        Form().listPropNames->setCurrentRow(row);
    }
    // svn prints a line end after the value, so "hello" comes back as "hello\n". For "svn:ignore"
    // svn also ends the stored value with a line break, so "*.bak" comes back as "*.bak\n\n". The
    // "--" keeps a path from being read as an option.
    std::string Prop(const std::string& name, const std::string& path, const std::string& wc = "") {
        return Sandbox.Svn(wc.empty() ? Sandbox.Local : wc, {"propget", name, "--", path});
    }
    void SetProp(const std::string& name, const std::string& value, const std::string& path) {
        Sandbox.Svn(Sandbox.Local, {"propset", "-q", name, value, "--", path});
    }
    // Selects `path`, chooses "svn:ignore", types `text` and asks for the
    // recursive change, answering the boxes with `answers`.
    std::vector<TBox> ChangeRecursively(const QString& path, const QString& text,
                                        std::vector<QMessageBox::StandardButton> answers) {
        // The order matters: selecting lists the names, choosing a name puts its stored value into
        // the memo, and only then may the text be typed. Typed earlier, it would be overwritten.
        Select(path);
        Choose("svn:ignore");
        Form().Memo4->setPlainText(text);
        return AnswerBoxes(answers, [this] { Form().btnPropChangeRec->click(); });
    }

    // The sandbox is declared first and so destroyed last, after the window that works in it.
    TSvnSandbox Sandbox;
    TWindowFixture Window;
};

// Builds one item of each kind: an empty folder, a folder with a file, a file removed in the
// repository, and items that exist only locally. Only what the repository still has may appear in
// the tree.
TEST_F(ProjectViewTest, TheTreeShowsRepositoryItemsFoldersFirst) {
    Sandbox.Svn(Sandbox.Local, {"mkdir", "-q", "doc"});
    Sandbox.Write(Sandbox.Local, "src/a.pas", "begin end.");
    Sandbox.Write(Sandbox.Local, "gone.txt", "soon removed");
    Sandbox.CommitAll(Sandbox.Local);
    // The other copy must receive gone.txt before it can delete it and commit the removal.
    Sandbox.Update(Sandbox.Other);
    Sandbox.Svn(Sandbox.Other, {"delete", "-q", "gone.txt"});
    Sandbox.Svn(Sandbox.Other, {"commit", "-q", "-m", "remove"});
    // These two are written after the commit and so are unknown to the repository.
    Sandbox.Write(Sandbox.Local, "new.txt", "local only");
    Sandbox.Write(Sandbox.Local, "newdir/n.txt", "local only");
    Scan();
    int removed = 0;
    for (const auto& record : Form().StatusList) {
        removed += record->State == TFileState::fsRemovedRemotely;
    }
    // Checks the ground the test stands on. If the scan had missed the removal, a wrong tree below
    // would be blamed on the tree and not on the scan.
    ASSERT_EQ(removed, 1) << "the scan must see gone.txt removed in the repository";

    // The root "." is a node beside the others, not above them, which is why it has no children
    // further down. The folders come before readme.txt.
    EXPECT_EQ(Captions(Tree()), QStringList({".", "doc", "src", "readme.txt"}));
    EXPECT_EQ(Captions(Tree(), NodeOf(Tree(), "src")), QStringList({"a.pas"}));
    EXPECT_EQ(Tree().rowCount(NodeOf(Tree(), ".")), 0);
    auto icon = [this](const QString& path) {
        // Icons have no comparison of their own. Copies of one icon share a cache key, so equal
        // keys mean the same picture.
        return NodeOf(Tree(), path).data(Qt::DecorationRole).value<QIcon>().cacheKey();
    };
    EXPECT_EQ(icon("src"), BrimlowImage(ImgFolder).cacheKey());
    EXPECT_EQ(icon("src/a.pas"), BrimlowImage(ImgFile).cacheKey());
    EXPECT_FALSE(Form().treeProjectView->isExpanded(NodeOf(Tree(), "src")));
    EXPECT_FALSE(Form().treeProjectView->selectionModel()->hasSelection());
}

TEST_F(ProjectViewTest, TheContentOfAFolderGoneFromTheRepositoryIsLeftOutWithIt) {
    Sandbox.Write(Sandbox.Local, "gone/a.txt", "inside");
    Sandbox.Write(Sandbox.Local, "gone/deeper/b.txt", "further inside");
    Sandbox.CommitAll(Sandbox.Local);
    Sandbox.Update(Sandbox.Other);
    // The deletion names only the top folder. The two files and the folder "deeper" below it have
    // to vanish from the tree as well, although nothing was deleted by their own names.
    Sandbox.Svn(Sandbox.Other, {"delete", "-q", "gone"});
    Sandbox.Svn(Sandbox.Other, {"commit", "-q", "-m", "remove the folder"});
    Scan();

    EXPECT_EQ(Captions(Tree()), QStringList({".", "readme.txt"}));
}

TEST_F(ProjectViewTest, APropertyIsListedShownAndWrittenOnlyAfterYes) {
    SetProp("my:note", "hello", "readme.txt");
    Sandbox.CommitAll(Sandbox.Local);
    Scan();
    Select("readme.txt");
    EXPECT_EQ(PropertyNames(), QStringList({"my:note"}));
    EXPECT_EQ(Form().editControlPath->text(), "readme.txt");
    // Listing the names alone shows no value. The memo stays empty until a name is chosen.
    EXPECT_EQ(Form().Memo4->toPlainText(), "");
    Choose("my:note");
    EXPECT_EQ(Form().Memo4->toPlainText(), "hello");

    Form().Memo4->setPlainText("changed\nin two lines");
    std::vector<TBox> boxes =
        AnswerBoxes({QMessageBox::No}, [this] { Form().btnPropChange->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "Change property");
    EXPECT_EQ(boxes[0].Text, "Are you sure, you want to change the property?");
    // After No the file still has the old value. The trailing line break comes from svn's output,
    // not from the property.
    EXPECT_EQ(Prop("my:note", "readme.txt"), "hello\n");

    // No left the typed text in the memo, so the second click offers the same change again and
    // needs only the other answer.
    AnswerBoxes({QMessageBox::Yes}, [this] { Form().btnPropChange->click(); });
    EXPECT_EQ(Prop("my:note", "readme.txt"), "changed\nin two lines\n");
    EXPECT_EQ(Form().Memo4->toPlainText(), "changed\nin two lines") << "not read again";
}

TEST_F(ProjectViewTest, WhileAQuestionIsOpenTheWindowNeitherRefreshesNorCloses) {
    SetProp("my:note", "hello", "readme.txt");
    Sandbox.CommitAll(Sandbox.Local);
    Scan();
    Select("readme.txt");
    Choose("my:note");
    // Each flag starts with the value that would fail the test, so the checks cannot pass by
    // accident if the question never opens.
    bool busy = false, refreshed = true, closed = true;
    test::WithModal(
        [&](QWidget* box) {
            busy = Form().IsBusy();
            // The refresh is asked for in the middle of the question. No work thread afterwards
            // means that it was turned down and not merely delayed.
            Form().RefreshProject();
            refreshed = Form().WorkThread != nullptr;
            // close() returns false when the window refuses to close.
            closed = Form().close();
            // The question must be answered in the end, or the click that opened it would never
            // return.
            test::PressButton(box, "&No");
        },
        [this] { Form().btnPropChange->click(); });
    EXPECT_TRUE(busy);
    EXPECT_FALSE(refreshed);
    EXPECT_FALSE(closed);
    EXPECT_FALSE(Form().IsBusy());
    EXPECT_EQ(Captions(Tree()), QStringList({".", "readme.txt"}));
}

TEST_F(ProjectViewTest, PropertiesStayWithTheScannedWorkingCopy) {
    SetProp("my:note", "hello", "readme.txt");
    Sandbox.CommitAll(Sandbox.Local);
    // The other copy needs the property too. Its value "hello" is the witness that the change did
    // not go there.
    Sandbox.Update(Sandbox.Other);
    Scan();
    // Only the text of the project field changes, and no scan follows. The tree still belongs to
    // the first copy, so reading and writing properties must stay there as well.
    Form().editProjectPath->setEditText(QString::fromStdString(Sandbox.Other));
    Select("readme.txt");
    Choose("my:note");
    Form().Memo4->setPlainText("local");
    AnswerBoxes({QMessageBox::Yes}, [this] { Form().btnPropChange->click(); });
    EXPECT_EQ(Prop("my:note", "readme.txt"), "local\n");
    EXPECT_EQ(Prop("my:note", "readme.txt", Sandbox.Other), "hello\n");
}

TEST_F(ProjectViewTest, AnotherProjectStartsWithAnEmptyPropertyPanel) {
    SetProp("my:note", "hello", "readme.txt");
    Sandbox.CommitAll(Sandbox.Local);
    Scan();
    Select("readme.txt");
    Choose("my:note");
    ASSERT_EQ(Form().Memo4->toPlainText(), "hello");
    // A refresh of the same project keeps the chosen item, whereas the switch to another project
    // further down has to clear it.
    ASSERT_TRUE(test::RefreshAndWait(Form(), Sandbox.Local));
    EXPECT_EQ(Form().editControlPath->text(), "readme.txt") << "the same project keeps it";

    ASSERT_TRUE(test::RefreshAndWait(Form(), Sandbox.Other));
    EXPECT_EQ(Form().editControlPath->text(), "");
    EXPECT_EQ(Form().listPropNames->count(), 0);
    EXPECT_EQ(Form().Memo4->toPlainText(), "");
    // The stored properties must be gone too, not just their display. Otherwise they could later
    // be taken for those of the new project.
    EXPECT_EQ(Form().NodeProperties.Count(), 0u);
}

TEST_F(ProjectViewTest, AnErrorWhileWritingIsShownAndListingStaysSilent) {
    SetProp("my:note", "hello", "readme.txt");
    Sandbox.CommitAll(Sandbox.Local);
    Scan();
    Select("readme.txt");
    Choose("my:note");
    // The client is replaced only after the property was listed and chosen, so it is the write
    // that fails, because the program cannot be started.
    Form().Options.SvnExe = Sandbox.Temp() + "/no-such-svn";
    Form().Memo4->setPlainText("changed");
    std::vector<TBox> boxes =
        AnswerBoxes({QMessageBox::Yes}, [this] { Form().btnPropChange->click(); });
    // The single box is the question itself. The error is told in the status line and opens no
    // second box.
    ASSERT_EQ(boxes.size(), 1u);
    const QString status = Form().lblStatus->text();
    EXPECT_TRUE(status.startsWith("Change property failed: ")) << status.toStdString();
    EXPECT_TRUE(status.contains("no-such-svn")) << status.toStdString();
    EXPECT_EQ(Prop("my:note", "readme.txt"), "hello\n");

    // With no answers given, any box at all fails the test. Selecting a node still runs the
    // missing client, so this shows that a failed listing does not interrupt the user.
    boxes = AnswerBoxes({}, [this] { Select("."); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(Form().IsBusy());
}

// doc, src2 and the root lie outside src; sub2 has "*.obj" already (in other
// letter case) and no "*.bak"; newdir is not versioned.
class RecursiveIgnoreTest : public ProjectViewTest {
protected:
    void SetUp() override {
        // Each folder comes after its parent, because a plain mkdir does not create missing
        // parents.
        for (const char* folder : {"doc", "src", "src/sub1", "src/sub1/deep", "src/sub2", "src2"}) {
            Sandbox.Svn(Sandbox.Local, {"mkdir", "-q", folder});
        }
        // Together these values cover the cases of the change: src has both masks, sub1 one of
        // them and one of its own, deep has none, and sub2 has a mask that differs from the new
        // one only in letter case.
        SetProp("svn:ignore", "*.bak\n*.tmp", "src");
        SetProp("svn:ignore", "*.bak\n*.log", "src/sub1");
        SetProp("svn:ignore", "*.OBJ", "src/sub2");
        for (const char* outside : {".", "doc", "src2"}) {
            SetProp("svn:ignore", "*.bak", outside);
        }
        Sandbox.CommitAll(Sandbox.Local);
        // After a commit, the folders of a working copy stand at different revisions. The update
        // brings them all to the same one before the scan.
        Sandbox.Update(Sandbox.Local);
        // Created after the commit, so it stays unversioned.
        std::filesystem::create_directory(Sandbox.Local + "/src/newdir");
        Scan();
    }
    // The propset commands in the console.
    int Propsets() { return test::ConsoleText(Form()).count(" svn propset "); }
};

TEST_F(RecursiveIgnoreTest, TheChangeReachesEveryFolderBelowAndNoOther) {
    // src has "*.bak" and "*.tmp", and the text asks for "*.tmp" and "*.obj". The difference is to
    // remove "*.bak" and add "*.obj", and it is this difference, not the whole text, that goes to
    // the folders below.
    std::vector<TBox> boxes = ChangeRecursively("src", "*.tmp\n*.obj", {QMessageBox::Yes});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "Change property recursevly");
    EXPECT_EQ(boxes[0].Text,
              "The following changes are to be made\nmasks to be removed: \n  *.bak\n"
              "masks to be added: \n  *.obj\nWould you like to make changes?");
    EXPECT_TRUE(boxes[0].Note.contains("\n  src/newdir")) << boxes[0].Note.toStdString();
    EXPECT_TRUE(boxes[0].CheckBox) << "src has *.tmp, which the change does not carry";
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.tmp\n*.obj\n\n");
    // sub1 had "*.bak" and "*.log". The first is removed, its own "*.log" stays, and "*.obj" is
    // added at the end.
    EXPECT_EQ(Prop("svn:ignore", "src/sub1"), "*.log\n*.obj\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1/deep"), "*.obj\n\n");
    // Nothing to do in sub2: it has no "*.bak" to lose, and its "*.OBJ" already counts as "*.obj".
    // It keeps its spelling and is not written.
    EXPECT_EQ(Prop("svn:ignore", "src/sub2"), "*.OBJ\n\n");
    // src2 is the telling one here. Its path begins with "src" but it does not lie below it, so a
    // plain comparison of beginnings would wrongly include it.
    for (const char* outside : {".", "doc", "src2"}) {
        EXPECT_EQ(Prop("svn:ignore", outside), "*.bak\n\n") << outside;
    }
    // src, sub1 and deep; the unversioned newdir is not tried.
    EXPECT_EQ(Propsets(), 3);
}

TEST_F(RecursiveIgnoreTest, NoWritesNothing) {
    ChangeRecursively("src", "*.tmp\n*.obj", {QMessageBox::No});
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.bak\n*.tmp\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1"), "*.bak\n*.log\n\n");
    // The count shows that nothing was written at all, which equal values alone would not: a
    // folder could have been written with its old masks.
    EXPECT_EQ(Propsets(), 0);
}

TEST_F(RecursiveIgnoreTest, OnTheRootTheChangeReachesEveryFolder) {
    // The root has only "*.bak", so the change is to remove that and add "*.obj", here for every
    // versioned folder of the copy.
    ChangeRecursively(".", "*.obj", {QMessageBox::Yes});
    EXPECT_EQ(Prop("svn:ignore", "."), "*.obj\n\n");
    for (const char* folder : {"doc", "src2"}) {
        EXPECT_EQ(Prop("svn:ignore", folder), "*.obj\n\n") << folder;
    }
    // "*.tmp" is src's own mask and not part of the change on the root, so it survives.
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.tmp\n*.obj\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1"), "*.log\n*.obj\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1/deep"), "*.obj\n\n");
}

// Unchanged masks (letter case and blanks aside) ask only whether to carry the
// folder's masks into the folders below that lack some.
TEST_F(RecursiveIgnoreTest, UnchangedMasksAreCarriedDownOnlyWhenAskedFor) {
    const QString carry =
        "The masks of this folder do not change.\nCarry them into every folder below it that "
        "lacks one?";
    // The three texts differ from the stored masks only in letter case, in blanks and tabs around
    // them, and in empty lines. Each must be seen as no change, which the different question
    // shows.
    for (const char* text : {"*.BAK\n*.Tmp", "  *.bak \t\n*.tmp  ", "\n*.bak\n\n*.tmp\n\n"}) {
        std::vector<TBox> boxes = ChangeRecursively("src", text, {QMessageBox::No});
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_EQ(boxes[0].Text, carry);
    }
    EXPECT_EQ(Propsets(), 0);

    ChangeRecursively("src", "*.bak\n*.tmp", {QMessageBox::Yes});
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.bak\n*.tmp\n\n") << "not written again";
    // sub1 lacks only "*.tmp" and gets it behind its own masks. deep lacks both and sub2 lacks
    // both, which makes three writes, while src already has everything and is left out.
    EXPECT_EQ(Prop("svn:ignore", "src/sub1"), "*.bak\n*.log\n*.tmp\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1/deep"), "*.bak\n*.tmp\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub2"), "*.OBJ\n*.bak\n*.tmp\n\n");
    EXPECT_EQ(Propsets(), 3);
}

TEST_F(RecursiveIgnoreTest, TheCheckBoxCarriesTheOtherMasksWithTheChange) {
    // The flag is shared by all tests of the file, so it is set back right after the call. Left
    // on, it would check the boxes of later tests and change their results.
    CheckTheBox = true;
    ChangeRecursively("src", "*.tmp\n*.obj", {QMessageBox::Yes});
    CheckTheBox = false;
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.tmp\n*.obj\n\n");
    // "*.bak" goes and "*.log" stays. Then come "*.tmp", carried because of the check box, and
    // "*.obj" from the change itself, in the order of the typed text.
    EXPECT_EQ(Prop("svn:ignore", "src/sub1"), "*.log\n*.tmp\n*.obj\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1/deep"), "*.tmp\n*.obj\n\n");
    // Only "*.tmp" is missing here, since "*.OBJ" stands for "*.obj". Without the check box this
    // folder would not have been written.
    EXPECT_EQ(Prop("svn:ignore", "src/sub2"), "*.OBJ\n*.tmp\n\n");
}

// A link to a folder outside, an external folder and an unversioned folder are
// no folders of this copy: they are named and left alone, and the change
// reaches every other folder.
TEST_F(RecursiveIgnoreTest, LinksExternalsAndUnversionedFoldersAreSkippedAndNamed) {
    const std::string outside = Sandbox.Temp() + "/outside";
    std::filesystem::create_directories(outside + "/inner");
    // The link lies inside the working copy but leads out of it. A walk that follows links would
    // reach the folder "inner" outside.
    std::filesystem::create_directory_symlink(outside, Sandbox.Local + "/src/link");
    // "^/" stands for the root of the repository, so this places src2 a second time, as doc/ext.
    SetProp("svn:externals", "^/src2 ext", "doc");
    Sandbox.CommitAll(Sandbox.Local);
    // The external folder is fetched by an update, not by setting the property. Without this step
    // there would be no doc/ext to skip.
    Sandbox.Update(Sandbox.Local);
    Scan();
    std::vector<TBox> boxes = ChangeRecursively(".", "*.obj", {QMessageBox::Yes});
    ASSERT_EQ(boxes.size(), 1u) << "no error box";
    // (src/newdir went in with the commit.)
    for (const char* skipped : {"src/link", "doc/ext"}) {
        // The line break and the two blanks are part of the search, so the name has to stand at
        // the start of a line of its own in the note.
        EXPECT_TRUE(boxes[0].Note.contains(QString("\n  ") + skipped))
            << skipped << ": " << boxes[0].Note.toStdString();
    }
    EXPECT_FALSE(boxes[0].Note.contains("src/sub1")) << boxes[0].Note.toStdString();
    EXPECT_EQ(boxes[0].Note.count("doc/ext"), 1) << "each folder once";
    for (const char* folder : {".", "doc", "src2"}) {
        EXPECT_EQ(Prop("svn:ignore", folder), "*.obj\n\n") << folder;
    }
    // The deepest folder shows that the skipped neighbours did not stop the change from going on
    // below src.
    EXPECT_EQ(Prop("svn:ignore", "src/sub1/deep"), "*.obj\n\n");
    EXPECT_FALSE(std::filesystem::exists(outside + "/.svn"));
    // E155007 is svn's code for a path that is not a working copy. Its absence from the console
    // shows that the skipped folders caused no such error.
    EXPECT_FALSE(Form().Memo1->toPlainText().contains("E155007"));
}

TEST_F(RecursiveIgnoreTest, AFolderThatCannotBeListedChangesNothing) {
    Select("src");
    Choose("svn:ignore");
    Form().Memo4->setPlainText("*.obj");
    // Without its ".svn" the folder is no working copy for svn. It is moved away only now, because
    // selecting and choosing above still need svn to answer.
    std::filesystem::rename(Sandbox.Local + "/.svn", Sandbox.Local + "/.svn-away");
    std::vector<TBox> boxes = AnswerBoxes({}, [this] { Form().btnPropChangeRec->click(); });
    // AnswerBoxes has waited until the window is idle, so the attempt is over. The folder must be
    // back before Prop below runs svn in it.
    std::filesystem::rename(Sandbox.Local + "/.svn-away", Sandbox.Local + "/.svn");
    EXPECT_TRUE(boxes.empty()) << "no question when nothing can be planned";
    const QString status = Form().lblStatus->text();
    EXPECT_TRUE(status.startsWith("Change property failed: Nothing was changed"))
        << status.toStdString();
    EXPECT_TRUE(status.contains("E155007")) << "svn's reason";
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.bak\n*.tmp\n\n");
    EXPECT_EQ(Propsets(), 0);
}

// svn refuses a folder half-way (deleted while the question was open): the
// folders before it keep their new masks, the others stay as they were, and
// the status line says once where and how far the change went.
TEST_F(RecursiveIgnoreTest, ARefusalHalfWaySaysWhereAndHowFarTheChangeWent) {
    Select("src");
    Choose("svn:ignore");
    Form().Memo4->setPlainText("*.tmp\n*.obj");
    // AnswerBoxes can only click. Here something has to happen while the question is open, after
    // the folders were planned and before the answer lets the writing begin.
    test::WithModal(
        [this](QWidget* box) {
            // Marks the folder as deleted after it became part of the plan, so svn refuses it when
            // its turn comes.
            Sandbox.Svn(Sandbox.Local, {"rm", "-q", "--", "src/sub1/deep"});
            test::PressButton(box, "&Yes");
        },
        [this] {
            Form().btnPropChangeRec->click();
            // The click can return while work is still going on, so the action waits for it to
            // end. The status line is then final when it is read.
            WaitForWindows();
        });
    const QString status = Form().lblStatus->text();
    EXPECT_TRUE(status.startsWith(
        "Change property failed: svn did not change the masks of src/sub1/deep: "))
        << status.toStdString();
    EXPECT_TRUE(status.contains("E155023")) << "svn's reason: " << status.toStdString();
    // The plan has three folders: src, sub1 and deep. The first two are written before deep is
    // refused, hence 2 of 3.
    EXPECT_TRUE(status.contains("the masks of 2 of 3 folders were changed before"))
        << status.toStdString();
    EXPECT_EQ(Prop("svn:ignore", "src"), "*.tmp\n*.obj\n\n");
    EXPECT_EQ(Prop("svn:ignore", "src/sub1"), "*.log\n*.obj\n\n");
    // sub2 was not part of the plan, since its masks already fit the change.
    EXPECT_EQ(Prop("svn:ignore", "src/sub2"), "*.OBJ\n\n");
}

TEST_F(RecursiveIgnoreTest, AnotherPropertyIsRefused) {
    // The masks alone would suit the recursive change. It is the name of the property that makes
    // it refused.
    SetProp("my:note", "*.obj", "src");
    Select("src");  // lists the new property
    Choose("my:note");
    std::vector<TBox> boxes =
        AnswerBoxes({QMessageBox::Ok}, [this] { Form().btnPropChangeRec->click(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Title, "Change property");
    EXPECT_EQ(boxes[0].Text, "Only \"svn:ignore\" can be changed recursevily");
    EXPECT_EQ(Propsets(), 0);
}

TEST(ProjectTreeOrderTest, FoldersFirstThenPathsByCharacterCode) {
    // The records stand in no useful order, and two of the nine must not be shown: the one added
    // only locally and the one removed in the repository.
    TFileStatusList records;
    auto add = [&records](const char* path, bool folder, TFileState state) {
        records.push_back(std::make_unique<TFileStatus>());
        records.back()->Path = path;
        records.back()->IsDirectory = folder;
        records.back()->State = state;
    };
    add("readme.txt", false, TFileState::fsNoChanges);
    add("src/sub", true, TFileState::fsNoChanges);
    add("Zeta.txt", false, TFileState::fsChangedRemotely);
    add("src-x", true, TFileState::fsNoChanges);
    add("new.txt", false, TFileState::fsAddedLocally);
    add("src", true, TFileState::fsNoChanges);
    add(".", true, TFileState::fsNoChanges);
    add("gone", true, TFileState::fsRemovedRemotely);
    add("src/a.pas", false, TFileState::fsChangedLocally);
    std::vector<std::string> paths;
    for (const TFileStatus* record : ProjectTreeOrder(records)) {
        paths.push_back(record->Path);
    }
    // All folders come first, whatever their depth, and within each group the character code
    // decides. So "src-x" stands before "src/sub" because "-" (45) is below "/" (47), and
    // "Zeta.txt" before "readme.txt" because capitals come before small letters.
    EXPECT_EQ(paths, (std::vector<std::string>{".", "src", "src-x", "src/sub", "Zeta.txt",
                                               "readme.txt", "src/a.pas"}));

    TProjectTreeModel model;
    model.Build(records);
    EXPECT_EQ(Captions(model), QStringList({".", "src", "src-x", "Zeta.txt", "readme.txt"}));
    // In the tree the order holds within each folder: "sub" is a folder and stands above "a.pas",
    // although "a" comes before "s".
    EXPECT_EQ(Captions(model, NodeOf(model, "src")), QStringList({"sub", "a.pas"}));
    // The node leads back to the very record it was built from, here the second one added, and not
    // to a copy.
    EXPECT_EQ(model.Record(NodeOf(model, "src/sub")), records[1].get());
}

// The tree as text: each node's record path, its children in brackets.
std::string Shape(const TProjectTreeModel& model, const QModelIndex& parent = {}) {
    // Goes through the tree depth first, so order and nesting both show in the text. A folder "a"
    // that holds only an empty folder "a/b" gives "a[a/b[] ] ".
    std::string shape;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        QModelIndex node = model.index(row, 0, parent);
        shape += model.Record(node)->Path + "[" + Shape(model, node) + "] ";
    }
    return shape;
}

// The same text made the plain way: a node per record in ProjectTreeOrder, each
// below the node made before it for the folder its path names.
std::string ExpectedShape(const TFileStatusList& records) {
    std::map<std::string, std::vector<std::string>> children;  // by parent path, "" the top
    std::set<std::string> folders;
    for (const TFileStatus* record : ProjectTreeOrder(records)) {
        std::size_t slash = record->Path.rfind('/');
        std::string folder = slash == std::string::npos ? "" : record->Path.substr(0, slash);
        // One pass is enough because the order puts every folder before all files, and a folder
        // before those below it, as "a" sorts before "a/b". A parent not seen by now will not come
        // later. Items at the top have an empty parent and always pass.
        if (!folder.empty() && folders.count(folder) == 0) {
            continue;  // its folder has no node: left out with it
        }
        children[folder].push_back(record->Path);
        // The root is kept out of the folders because its node has no children: the items of the
        // top level stand beside it.
        if (record->IsDirectory && record->Path != ".") {
            folders.insert(record->Path);
        }
    }
    // The function calls itself, so it needs a named std::function. children[parent] may add an
    // empty entry for a folder without content while an outer loop still runs. That is allowed,
    // because inserting into a std::map leaves references to its other entries valid.
    std::function<std::string(const std::string&)> shape = [&](const std::string& parent) {
        std::string text;
        for (const std::string& path : children[parent]) {
            text += path + "[" + (folders.count(path) ? shape(path) : "") + "] ";
        }
        return text;
    };
    return shape("");
}

TEST(ProjectTreeOrderTest, TheTreeIsTheSameWhateverOrderSvnListsItemsIn) {
    // The names are picked to be hard to sort: a blank, "-" and "." all come before "/" in
    // character code, some names are the beginning of others, some differ only in letter case, and
    // one has bytes above 127. "orphan/x.txt" has no record for its folder and so must not appear.
    const std::vector<std::pair<const char*, bool>> items = {{".", true},
                                                             {"a", true},
                                                             {"a.txt", false},
                                                             {"a/b", true},
                                                             {"a-b", true},
                                                             {"a/b/c.txt", false},
                                                             {"a/b.txt", false},
                                                             {"A", true},
                                                             {"a/b/B.txt", false},
                                                             {"orphan/x.txt", false},
                                                             {"a b/c", false},
                                                             {"a b", true},
                                                             {"a/b/\xC3\xBC.txt", false},
                                                             {"a/b/z.txt", false},
                                                             {"a/b/longname_b.txt", false},
                                                             {"a/b/longname.txt", false},
                                                             {"a/b/longname", false},
                                                             {"a/b/longnam", false},
                                                             {"a/b/longname_a.txt", false},
                                                             {"a/b/longnamesake", true},
                                                             {"Zeta.txt", false}};
    TFileStatusList records;
    for (const auto& [path, folder] : items) {
        records.push_back(std::make_unique<TFileStatus>());
        records.back()->Path = path;
        records.back()->IsDirectory = folder;
    }
    records.push_back(std::make_unique<TFileStatus>());
    records.back()->Path = "new";
    records.back()->IsDirectory = true;
    records.back()->State = TFileState::fsAddedLocally;  // not shown, nor "new/kept.txt"
    records.push_back(std::make_unique<TFileStatus>());
    records.back()->Path = "new/kept.txt";
    // A fixed seed makes the orders the same in each run with the same library, so a failing round
    // can be repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 20; ++round) {
        TProjectTreeModel model;
        model.Build(records);
        ASSERT_EQ(Shape(model), ExpectedShape(records)) << "round " << round;
        // Shuffling comes last, so round 0 tests the order as written above. Only the owning
        // pointers change places, the records themselves stay where they are.
        std::shuffle(records.begin(), records.end(), random);
    }
}

// Each node's caption, lock and switched mark belong to its own record, in
// whatever order svn lists the records (the nodes are then made in another
// order than their rows), and a name is shown escaped.
TEST(ProjectTreeOrderTest, CaptionsAndLocksStayWithTheirNodesInAnyOrder) {
    TFileStatusList records;
    // The returned reference stays good while the list grows, because each record has its own
    // place on the heap and only the pointers to them move.
    auto add = [&records](const char* path, bool folder) -> TFileStatus& {
        records.push_back(std::make_unique<TFileStatus>());
        records.back()->Path = path;
        records.back()->IsDirectory = folder;
        records.back()->Facts.ReposAsked = true;
        return *records.back();
    };
    auto lock = [](TFileStatus& record, const char* owner) {
        // The lock lives in a part of the facts that is not there by default, so that part has to
        // be made before the lock can be put into it.
        record.Facts.Rare = TSharedRareFacts::Make();
        record.Facts.Rare->ReposLock = std::make_unique<TItemLock>();
        record.Facts.Rare->ReposLock->Owner = owner;
    };
    add(".", true);
    add("d", true);
    add("d/c.txt", false).Facts.Switched = true;
    lock(add("d/b.txt", false), "ann");
    // The name contains a real tab. Its caption below must show a backslash and a "t" instead.
    add("d/a\tb.txt", false);
    lock(add("a.txt", false), "bob");
    std::mt19937 random(5);
    for (int round = 0; round < 10; ++round) {
        TProjectTreeModel model;
        model.Build(records);
        // The root is row 0, so the folder "d" is row 1 in every round.
        const QModelIndex folder = model.index(1, 0);
        ASSERT_EQ(Captions(model), QStringList({".", "d", "a.txt  [bob]"})) << "round " << round;
        // The rows are sorted by name whatever the order of the records, and each mark has to
        // follow its own file: the lock of "ann" to b.txt and the switched mark to c.txt.
        EXPECT_EQ(Captions(model, folder),
                  QStringList({"a\\tb.txt", "b.txt  [ann]", "c.txt  [switched]"}));
        EXPECT_EQ(model.Lock(model.index(2, 0)).Owner, "bob");
        EXPECT_EQ(model.Lock(model.index(1, 0, folder)).Owner, "ann");
        // c.txt is switched but not locked, and its neighbour's lock must not show up on it.
        EXPECT_FALSE(model.Lock(model.index(2, 0, folder)).Shown());
        // The first line of the tool tip is the bare name, without the lock owner that the caption
        // adds.
        EXPECT_EQ(model.index(1, 0, folder).data(Qt::ToolTipRole).toString().section('\n', 0, 0),
                  "b.txt");
        EXPECT_EQ(model.parent(model.index(2, 0, folder)), folder);
        std::shuffle(records.begin(), records.end(), random);
    }
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

// Runs `action`, giving `name` to the property-name question (cancelling it
// when `name` is empty) and `answer` to the message box; returns the texts of
// the boxes shown.
QStringList AddOrRemove(const QString& name, QMessageBox::StandardButton answer,
                        const std::function<void()>& action) {
    // Works like AnswerBoxes, with a timer that fires inside the modal windows, but also fills in
    // the question for a name. Every message box gets the same answer, and the returned texts keep
    // the order in which the windows opened.
    QStringList shown;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal); input && input->isVisible()) {
            shown << input->objectName();
            input->setTextValue(name);
            // An empty name stands for the user cancelling, so no test can enter an empty name
            // through this helper.
            name.isEmpty() ? input->reject() : input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            shown << box->windowTitle() + ": " + box->text();
            // Noted as a line of its own, right after the text of its box, so a test can tell a
            // question that defaults to No from one that does not.
            if (box->defaultButton() == box->button(QMessageBox::No)) {
                shown << "No is the default";
            }
            // The box has to offer `answer`, because button() returns null for a button it does
            // not have.
            box->button(answer)->click();
        }
    });
    poll.start();
    action();
    WaitForWindows();
    return shown;
}

class PropertyAddRemoveTest : public ProjectViewTest {};

TEST_F(PropertyAddRemoveTest, AddingAsksTheNameAndTheQuestionAndKeepsSeveralLinesWhole) {
    Scan();
    Select("readme.txt");
    // The value is typed before the button is clicked, and the name is asked for afterwards.
    // Leading blanks, quotes and an empty line are in it because these are easily lost on the way
    // to a command line.
    Form().Memo4->setPlainText("first line\n  second \"line\"\n\nlast");
    QStringList shown =
        AddOrRemove("team:reviewer", QMessageBox::Yes, [this] { Form().btnPropAdd->click(); });

    // The name comes first, then the question. There is no line about the default button, so
    // unlike removing, adding does not default to No.
    EXPECT_EQ(shown, QStringList({"PropertyNameDialog",
                                  "Change property: Are you sure, you want to change the "
                                  "property?"}));
    EXPECT_EQ(Prop("team:reviewer", "readme.txt"), "first line\n  second \"line\"\n\nlast\n");
    // The new property is listed without the item being selected again.
    EXPECT_EQ(PropertyNames(), QStringList({"team:reviewer"}));
    EXPECT_EQ(Form().Memo4->toPlainText(), "first line\n  second \"line\"\n\nlast");
}

TEST_F(PropertyAddRemoveTest, NoOrCancelAddsNothing) {
    Scan();
    Select("readme.txt");
    Form().Memo4->setPlainText("x");
    // The first attempt gives a name and stops at the question. The second cancels at the name, so
    // its Yes is not meant to be used.
    AddOrRemove("color", QMessageBox::No, [this] { Form().btnPropAdd->click(); });
    AddOrRemove("", QMessageBox::Yes, [this] { Form().btnPropAdd->click(); });
    // svn prints nothing for an item without properties, so an empty answer covers any name that
    // might have been added.
    EXPECT_EQ(Sandbox.Svn(Sandbox.Local, {"proplist", "--", "readme.txt"}), "");
}

TEST_F(PropertyAddRemoveTest, RemovingTheChosenPropertyAsksFirst) {
    SetProp("color", "red", "readme.txt");
    // The second property shows later that only the chosen one is removed.
    SetProp("size", "big", "readme.txt");
    Scan();
    Select("readme.txt");
    Choose("color");
    // No name is asked for when removing, so the empty name goes unused, and the list of shown
    // windows confirms that only the question opened.
    QStringList shown = AddOrRemove("", QMessageBox::No, [this] { Form().btnPropRemove->click(); });
    EXPECT_EQ(shown, QStringList({"Change property: Are you sure, you want to change the property?",
                                  "No is the default"}));
    EXPECT_EQ(Prop("color", "readme.txt"), "red\n");

    // Chosen again so that the second attempt does not depend on what the refused one left
    // selected.
    Choose("color");
    AddOrRemove("", QMessageBox::Yes, [this] { Form().btnPropRemove->click(); });
    EXPECT_EQ(PropertyNames(), QStringList({"size"}));
    // With "-q" svn leaves out the heading and prints just the names, each indented by two blanks.
    EXPECT_EQ(Sandbox.Svn(Sandbox.Local, {"proplist", "-q", "--", "readme.txt"}), "  size\n");
}

}  // namespace
}  // namespace brimlow
