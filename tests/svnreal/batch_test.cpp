// The batch of changes against real repositories: every row of the operations
// table, the order of passes, reverse merges, comments and awkward names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/processrunner.h"
#include "recordingbackend.h"
#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using S = TFileState;
using A = TFileAction;
using TActions = std::vector<std::pair<std::string, A>>;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The lines the batch writes to the console before each of its commands.
std::vector<std::string> BatchEchoes(const std::string& console) {
    std::vector<std::string> echoes;
    const std::string start = "*** svn ";
    const std::string end = "***\n\r\n\r";
    for (std::size_t pos = console.find(start); pos != std::string::npos;
         pos = console.find(start, pos + 1)) {
        std::size_t stop = console.find(end, pos + start.size());
        // stop is where the end mark begins. Adding 3 keeps its closing asterisks and drops the
        // line breaks, so an echo at pos 10 with stop 50 is 43 characters long.
        echoes.push_back(console.substr(pos, stop + 3 - pos));
    }
    return echoes;
}

// Standard output of svn, whatever its exit status.
std::string SvnOutput(const std::string& dir, const std::vector<std::string>& args) {
    // svn writes its errors to standard error, so a missing item or property gives an empty string
    // here, and the checks for absence compare with exactly that.
    return RunProcess(dir, args, nullptr, nullptr, "svn");
}

// Runs batches on Local, one of two working copies of the same repository. A test commits from
// Other to make changes incoming for Local, edits Local without committing, then lets Records pick
// up the scanned states and Apply run the batch. The other helpers ask svn or the disk for the
// outcome, independent of what the batch says about itself.
class BatchApplyTest : public ::testing::Test {
public:
    TFileStatusList Scan() {
        TRecordingBackEnd scanner(Box.Local);
        TFileStatusList list;
        EXPECT_TRUE(scanner.Vc.GetStatus(list)) << scanner.Log;
        return list;
    }
    // Scans Local and gives the named records their actions, in the order given.
    std::vector<TFileStatus> Records(const TActions& actions) {
        TFileStatusList list = Scan();
        std::vector<TFileStatus> records;
        for (const auto& [path, action] : actions) {
            auto found = std::find_if(list.begin(), list.end(),
                                      [&](const auto& item) { return item->Path == path; });
            if (found == list.end()) {
                // A name the scan does not list fails the test without stopping it, and the result
                // is then shorter than actions.
                ADD_FAILURE() << path << " is not in the scan";
                continue;
            }
            // The second dereference copies the record itself, so the result stays valid after
            // list is gone and the action is set on the copy alone.
            records.push_back(**found);
            records.back().Action = action;
        }
        return records;
    }
    // Runs one batch of `records` on `projectPath` (Local when empty).
    std::unique_ptr<TRecordingBackEnd> Apply(const std::vector<TFileStatus>& records,
                                             const std::string& comment = "batch",
                                             const std::string& projectPath = "") {
        auto backEnd =
            std::make_unique<TRecordingBackEnd>(projectPath.empty() ? Box.Local : projectPath);
        // The calls go in this order: open the batch, queue the records, run the queue. The order
        // of the records matters too, because the first one still unfinished decides the next
        // command.
        backEnd->Vc.BeginChanges();
        for (const TFileStatus& record : records) {
            backEnd->Vc.AddChange(record);
        }
        EXPECT_TRUE(backEnd->Vc.ApplyChanges(comment)) << backEnd->Log;
        EXPECT_EQ(backEnd->Vc.ChangeList, nullptr);
        return backEnd;
    }
    std::string Url(const std::string& path) const { return Box.RepoUrl + "/" + path + "@"; }
    std::string RepoText(const std::string& path) {
        return SvnOutput(Box.Temp(), {"cat", "--", Url(path)});
    }
    std::string RepoProp(const std::string& path) {
        return SvnOutput(Box.Temp(), {"propget", "--no-newline", "color", "--", Url(path)});
    }
    std::string LocalText(const std::string& path) {
        return test::ReadFile(Box.Local + "/" + path);
    }
    std::string LocalProp(const std::string& path) {
        return SvnOutput(Box.Local, {"propget", "--no-newline", "color", "--", path});
    }
    std::string HeadRevision() {
        // For a repository address without a revision svn reports the newest one. The output ends
        // in a line break, which std::stoi ignores.
        return SvnOutput(Box.Temp(), {"info", "--show-item", "revision", Box.RepoUrl});
    }
    std::string HeadMessage() {
        return SvnOutput(Box.Temp(), {"propget", "--no-newline", "--revprop", "-r", "HEAD",
                                      "svn:log", Box.RepoUrl});
    }

    // Public like the helpers, because the row checks are free functions that get the fixture as
    // an argument. GoogleTest builds a new fixture for each test, so each one has its own Box.
    TSvnSandbox Box;
};

// One item per row of the table: how the scan sees it, the action chosen, and
// what must hold after the batch.
struct TRowCase {
    const char* Path;
    S State;
    A Action;
    std::function<void(BatchApplyTest&, const std::string&)> Check;
};

// Brings about the states in three steps whose order matters. Both copies first share a base; then
// Other commits changes that Local does not update to, so they stay incoming; last, Local is
// edited without a commit. A file written in both later steps, such as cf-up.txt with "theirs"
// against "mine", becomes a conflict; one written in a single step is changed on that side only.
void BuildEveryRowScenario(TSvnSandbox& box) {
    for (const char* name :
         {"cr-up.txt", "cr-upload.txt", "pr-up.txt", "pr-upload.txt", "cl-revert.txt",
          "cl-commit.txt", "cl-delete.txt", "pl-revert.txt", "pl-commit.txt", "cf-up.txt",
          "cf-upload.txt", "cf-remove.txt", "cf-delete.txt", "pc-up.txt", "pc-upload.txt",
          "rr-del.txt", "dl-up.txt", "dl-remove.txt", "cldir/keep.txt"}) {
        box.Write(box.Other, name, "base\n");
    }
    box.CommitAll(box.Other, "base");
    // This is Local's only update. Run after the incoming commit, it would take in the changes and
    // leave nothing remote for the scan to find.
    box.Update(box.Local);
    for (const char* name : {"cr-up.txt", "cr-upload.txt", "cf-up.txt", "cf-upload.txt",
                             "cf-remove.txt", "cf-delete.txt", "ar-new.txt", "ardir/inner/f.txt"}) {
        box.Write(box.Other, name, "theirs\n");
    }
    box.Svn(box.Other, {"propset", "-q", "color", "red", "pr-up.txt", "pr-upload.txt", "pc-up.txt",
                        "pc-upload.txt"});
    box.Svn(box.Other, {"rm", "-q", "rr-del.txt"});
    box.CommitAll(box.Other, "incoming");
    for (const char* name : {"cl-revert.txt", "cl-commit.txt", "cl-delete.txt", "cf-up.txt",
                             "cf-upload.txt", "cf-remove.txt", "cf-delete.txt", "al-new.txt"}) {
        box.Write(box.Local, name, "mine\n");
    }
    // On pc-up.txt and pc-upload.txt blue meets the red committed from Other, a conflict in
    // properties alone, as their text stays at the base. The property on cldir puts a folder among
    // the local changes too.
    box.Svn(box.Local, {"propset", "-q", "color", "blue", "pl-revert.txt", "pl-commit.txt",
                        "pc-up.txt", "pc-upload.txt", "cldir"});
    fs::create_directory(box.Local + "/aldir");
    fs::remove(box.Local + "/dl-up.txt");
    fs::remove(box.Local + "/dl-remove.txt");
}

auto LocalIs(const std::string& text) {
    // text is captured by value, because the check runs long after the caller's temporary string
    // is gone.
    return
        [text](BatchApplyTest& t, const std::string& path) { EXPECT_EQ(t.LocalText(path), text); };
}
// Edits on both sides that overlap: svn's own update leaves its conflict, the
// local side kept.
auto SvnMarksConflict() {
    return [](BatchApplyTest& t, const std::string& path) {
        // The first status column is for the content and the second for properties. Searching both
        // lets one check serve cf-up.txt, with its C in the first, and pc-up.txt, with its C in
        // the second.
        std::string status = SvnOutput(t.Box.Local, {"status", "--", path});
        EXPECT_NE(status.substr(0, 2).find('C'), std::string::npos) << status;
    };
}
auto RepoIs(const std::string& text) {
    return
        [text](BatchApplyTest& t, const std::string& path) { EXPECT_EQ(t.RepoText(path), text); };
}
auto LocalPropIs(const std::string& value) {
    return [value](BatchApplyTest& t, const std::string& path) {
        EXPECT_EQ(t.LocalProp(path), value);
    };
}
auto RepoPropIs(const std::string& value) {
    return
        [value](BatchApplyTest& t, const std::string& path) { EXPECT_EQ(t.RepoProp(path), value); };
}
void LocallyGone(BatchApplyTest& t, const std::string& path) {
    EXPECT_FALSE(fs::exists(t.Box.Local + "/" + path));
}

std::vector<TRowCase> EveryRowCases() {
    // The order of the rows is also the order of the queue. The same action can have a different
    // outcome by state: faRemoveRemote on the conflict cf-remove.txt must leave "mine" in the
    // repository, just as faUpload does, while on dl-remove.txt it must delete the file there.
    return {
        {"cr-up.txt", S::fsChangedRemotely, A::faUpdateLocal, LocalIs("theirs\n")},
        // the repository is brought back to the local copy
        {"cr-upload.txt", S::fsChangedRemotely, A::faUpload, RepoIs("base\n")},
        {"pr-up.txt", S::fsPropsChangedRemotely, A::faUpdateLocal, LocalPropIs("red")},
        {"pr-upload.txt", S::fsPropsChangedRemotely, A::faUpload, RepoPropIs("")},
        {"cl-revert.txt", S::fsChangedLocally, A::faUpdateLocal, LocalIs("base\n")},
        {"cl-commit.txt", S::fsChangedLocally, A::faUpload, RepoIs("mine\n")},
        {"cl-delete.txt", S::fsChangedLocally, A::faDeleteLocal, LocallyGone},
        {"pl-revert.txt", S::fsPropsChangedLocally, A::faUpdateLocal, LocalPropIs("")},
        {"pl-commit.txt", S::fsPropsChangedLocally, A::faUpload, RepoPropIs("blue")},
        {"cldir", S::fsPropsChangedLocally, A::faUpload, RepoPropIs("blue")},
        {"cf-up.txt", S::fsConflict, A::faUpdateLocal, SvnMarksConflict()},
        {"cf-upload.txt", S::fsConflict, A::faUpload, RepoIs("mine\n")},
        {"cf-remove.txt", S::fsConflict, A::faRemoveRemote, RepoIs("mine\n")},
        // deleted, then brought back by the update: the repository's content
        {"cf-delete.txt", S::fsConflict, A::faDeleteLocal, LocalIs("theirs\n")},
        {"pc-up.txt", S::fsPropsConflict, A::faUpdateLocal, SvnMarksConflict()},
        {"pc-upload.txt", S::fsPropsConflict, A::faUpload, RepoPropIs("blue")},
        {"ar-new.txt", S::fsAddedRemotely, A::faUpdateLocal, LocalIs("theirs\n")},
        {"ardir", S::fsAddedRemotely, A::faUpdateLocal,
         [](BatchApplyTest& t, const std::string&) {
             // The batch gets a record for the folder alone, so a file two levels down shows that
             // the update took the whole tree.
             EXPECT_EQ(t.LocalText("ardir/inner/f.txt"), "theirs\n");
         }},
        {"al-new.txt", S::fsAddedLocally, A::faUpload, RepoIs("mine\n")},
        {"aldir", S::fsAddedLocally, A::faUpload,
         [](BatchApplyTest& t, const std::string& path) {
             // svn info prints the kind of an item that exists, so any output at all means the
             // empty folder was committed.
             EXPECT_NE(SvnOutput(t.Box.Temp(), {"info", "--show-item", "kind", t.Url(path)}), "");
         }},
        {"rr-del.txt", S::fsRemovedRemotely, A::faDeleteLocal, LocallyGone},
        {"dl-up.txt", S::fsDeletedLocally, A::faUpdateLocal, LocalIs("base\n")},
        {"dl-remove.txt", S::fsDeletedLocally, A::faRemoveRemote,
         [](BatchApplyTest& t, const std::string& path) {
             EXPECT_EQ(SvnOutput(t.Box.Temp(), {"info", "--show-item", "kind", t.Url(path)}), "");
         }},
    };
}

TEST_F(BatchApplyTest, EveryRowOfTheOperationsTable) {
    BuildEveryRowScenario(Box);
    const std::vector<TRowCase> cases = EveryRowCases();
    TActions actions;
    for (const TRowCase& row : cases) {
        actions.emplace_back(row.Path, row.Action);
    }
    std::vector<TFileStatus> records = Records(actions);
    // Records keeps the order of the rows but drops names it cannot find, so only equal sizes make
    // the pairing by index below valid.
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(records[i].State, cases[i].State) << cases[i].Path;
    }
    auto backEnd = Apply(records);
    for (const TRowCase& row : cases) {
        SCOPED_TRACE(row.Path);
        row.Check(*this, row.Path);
    }
    // No reverse merge may start at revision 0. The text stops after -r0 to catch any end
    // revision, as in -r0:2.
    EXPECT_THAT(
        backEnd->Console,
        Not(HasSubstr("merge --non-interactive --depth empty --allow-mixed-revisions -r0")));
}

TEST_F(BatchApplyTest, PassesFollowTheFirstQueuedItem) {
    Box.Write(Box.Other, "a.txt", "base\n");
    Box.Write(Box.Other, "b.txt", "base\n");
    Box.CommitAll(Box.Other, "base");  // r2
    Box.Update(Box.Local);
    Box.Write(Box.Other, "b.txt", "theirs\n");
    Box.CommitAll(Box.Other, "theirs");  // r3
    Box.Write(Box.Local, "a.txt", "mine\n");
    Box.Write(Box.Local, "c.txt", "new\n");

    // Only a.txt can be committed at once: b.txt needs an update and a reverse merge first, and
    // c.txt an add. Each pass runs the next step of the first unfinished item, so b.txt is
    // completed before c.txt is even added, and the three commits stay separate.
    auto backEnd = Apply(
        Records({{"a.txt", A::faUpload}, {"b.txt", A::faUpload}, {"c.txt", A::faUpload}}), "c");
    // Local had b.txt at r2, and uploading it means bringing the repository back to that text.
    // After the update to r4, the merge from 4 to 2 undoes "theirs" and the commit stores "base"
    // again.
    const std::vector<std::string> expected = {
        "*** svn commit --non-interactive --force-log --depth empty -m \"c\" \"a.txt\" ***",
        "*** svn update --non-interactive --accept mine-full --force --depth empty \"b.txt\" ***",
        // the commit of a.txt made r4, to which b.txt was updated
        // the item is the merge's source and its target
        "*** svn merge --non-interactive --depth empty --allow-mixed-revisions -r4:2 \"b.txt\" "
        "\"b.txt\" ***",
        "*** svn commit --non-interactive --force-log --depth empty -m \"c\" \"b.txt\" ***",
        "*** svn add --non-interactive --auto-props --depth empty \"c.txt\" ***",
        "*** svn commit --non-interactive --force-log --depth empty -m \"c\" \"c.txt\" ***",
    };
    EXPECT_EQ(BatchEchoes(backEnd->Console), expected);
    EXPECT_EQ(backEnd->Log,
              "Starting svn operations.\r\n"
              "Svn performing: commit\r\n"
              "Svn performing: updatemine\r\n"
              "Svn performing: mergereverse\r\n"
              "Svn performing: commit\r\n"
              "Svn performing: add\r\n"
              "Svn performing: commit\r\n"
              "Svn operations complete.\r\n");
    EXPECT_EQ(RepoText("a.txt"), "mine\n");
    EXPECT_EQ(RepoText("b.txt"), "base\n");
    EXPECT_EQ(RepoText("c.txt"), "new\n");
    // Progress counts output lines against the weights 3 + 5 + 3.
    ASSERT_FALSE(backEnd->Progress.empty());
    // A fraction such as 3/11 has no exact float value, so the product is held against the nearest
    // whole number with a small tolerance.
    for (float fraction : backEnd->Progress) {
        EXPECT_NEAR(fraction * 11, std::round(fraction * 11), 1e-4) << fraction;
    }
    // Equal neighbours pass, so progress may pause but not run backwards.
    EXPECT_TRUE(std::is_sorted(backEnd->Progress.begin(), backEnd->Progress.end()));
}

TEST_F(BatchApplyTest, SameOperationsShareOneCommandButMergesRunOneFileEach) {
    Box.Write(Box.Other, "b1.txt", "b1 at r2\n");
    Box.Write(Box.Other, "b2.txt", "b2 at r2\n");
    Box.CommitAll(Box.Other, "base");  // r2
    Box.Update(Box.Local);
    Box.Write(Box.Other, "b1.txt", "b1 at r3\n");
    Box.CommitAll(Box.Other, "r3");
    // Updating b1.txt alone leaves Local at mixed revisions, b1.txt at r3 and b2.txt at r2. The
    // reverse merges then need different ranges, 4:3 and 4:2, while the update before them can
    // still name both files.
    Box.Svn(Box.Local, {"update", "-q", "b1.txt"});
    Box.Write(Box.Other, "b1.txt", "b1 at r4\n");
    Box.Write(Box.Other, "b2.txt", "b2 at r4\n");
    Box.CommitAll(Box.Other, "r4");
    Box.Write(Box.Local, "n1.txt", "n1\n");
    Box.Write(Box.Local, "n2.txt", "n2\n");

    auto backEnd = Apply(Records({{"b1.txt", A::faUpload},
                                  {"b2.txt", A::faUpload},
                                  {"n1.txt", A::faUpload},
                                  {"n2.txt", A::faUpload}}),
                         "two");
    const std::vector<std::string> expected = {
        "*** svn update --non-interactive --accept mine-full --force --depth empty \"b1.txt\" "
        "\"b2.txt\" ***",
        "*** svn merge --non-interactive --depth empty --allow-mixed-revisions -r4:3 \"b1.txt\" "
        "\"b1.txt\" ***",
        // b1.txt leads again, and b2.txt still waits for its merge
        "*** svn commit --non-interactive --force-log --depth empty -m \"two\" \"b1.txt\" ***",
        "*** svn merge --non-interactive --depth empty --allow-mixed-revisions -r4:2 \"b2.txt\" "
        "\"b2.txt\" ***",
        "*** svn commit --non-interactive --force-log --depth empty -m \"two\" \"b2.txt\" ***",
        "*** svn add --non-interactive --auto-props --depth empty \"n1.txt\" \"n2.txt\" ***",
        "*** svn commit --non-interactive --force-log --depth empty -m \"two\" \"n1.txt\" "
        "\"n2.txt\" ***",
    };
    EXPECT_EQ(BatchEchoes(backEnd->Console), expected);
    EXPECT_EQ(RepoText("b1.txt"), "b1 at r3\n");
    EXPECT_EQ(RepoText("b2.txt"), "b2 at r2\n");
    EXPECT_EQ(RepoText("n2.txt"), "n2\n");
}

TEST_F(BatchApplyTest, CommentsReachTheRepository) {
    struct TCase {
        std::string Comment;
        std::string Stored;
    };
    // An empty comment is stored as one blank and a double quote as a single one. The literals are
    // split after \x9F because a hex escape takes in every hex digit that follows, and the letter
    // e would count as one.
    const TCase cases[] = {
        {"", " "},
        {"say \"hi\"", "say 'hi'"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e\nzweite Zeile",
         "Gr\xC3\xBC\xC3\x9F"
         "e\nzweite Zeile"},
        {"-m --force", "-m --force"},
        // svn refuses a comment that names a file unless told otherwise
        {"readme.txt", "readme.txt"},
    };
    int round = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Comment);
        // The new number gives svn a change to commit each time; with the same text the second
        // round would have none.
        Box.Write(Box.Local, "readme.txt", "round " + std::to_string(++round) + "\n");
        std::string before = HeadRevision();
        auto backEnd = Apply(Records({{"readme.txt", A::faUpload}}), c.Comment);
        // Without a new revision HeadMessage would read the message of an older one, so the next
        // check means something only if this holds.
        EXPECT_NE(HeadRevision(), before) << backEnd->Console;
        EXPECT_EQ(HeadMessage(), c.Stored);
    }
}

TEST_F(BatchApplyTest, NamesWithBlanksAtSignsAndLeadingDashes) {
    // A blank splits an unquoted argument, an at sign starts a peg revision and a leading dash
    // looks like an option. The same files go through upload, update and deletion, so each of
    // these actions meets each name.
    const std::vector<std::string> names = {"my file.txt", "a@2x.png", "-dash.txt"};
    for (const std::string& name : names) {
        Box.Write(Box.Local, name, "mine\n");
    }
    TActions upload;
    for (const std::string& name : names) {
        upload.emplace_back(name, A::faUpload);
    }
    auto added = Apply(Records(upload));
    EXPECT_THAT(added->Console,
                HasSubstr("*** svn add --non-interactive --auto-props --depth empty "
                          "\"my file.txt\" \"a@2x.png\" \"-dash.txt\" ***"));
    for (const std::string& name : names) {
        EXPECT_EQ(RepoText(name), "mine\n") << name;
    }

    // Changed by the other user: updated; then deleted locally.
    Box.Update(Box.Other);
    for (const std::string& name : names) {
        Box.Write(Box.Other, name, "theirs\n");
    }
    Box.CommitAll(Box.Other, "theirs");
    TActions update;
    for (const std::string& name : names) {
        update.emplace_back(name, A::faUpdateLocal);
    }
    Apply(Records(update));
    for (const std::string& name : names) {
        EXPECT_EQ(LocalText(name), "theirs\n") << name;
    }
    // By now the files match the repository, so this step also relies on the scan listing files
    // that have no changes.
    TActions remove;
    for (const std::string& name : names) {
        remove.emplace_back(name, A::faDeleteLocal);
    }
    Apply(Records(remove));
    for (const std::string& name : names) {
        EXPECT_FALSE(fs::exists(Box.Local + "/" + name)) << name;
    }
}

// Only a copy svn says needs it is cleaned up: a cleanup under another svn
// working on the copy would break it.
TEST_F(BatchApplyTest, AnEmptyBatchOnlyChecksTheCopy) {
    auto backEnd = Apply({});
    EXPECT_EQ(backEnd->Log,
              "Starting svn operations.\r\n"
              "Svn operations complete.\r\n");
    // The check is echoed as folder and command without asterisks, so BatchEchoes would not show
    // it. Comparing the whole console also rules out a cleanup.
    EXPECT_EQ(backEnd->Console, Box.Local + " svn st -q --xml\n\r");
}

TEST_F(BatchApplyTest, LocalDeletionRemovesFilesButNotFolders) {
    Box.Write(Box.Local, "sub/f.txt", "x\n");
    Box.CommitAll(Box.Local, "base");
    TFileStatus file;
    file.Path = "sub/f.txt";
    file.State = S::fsChangedLocally;
    file.Action = A::faDeleteLocal;
    // The copy keeps state and action, so path and IsDirectory are all that sets the folder apart
    // from the file that is deleted.
    TFileStatus folder = file;
    folder.Path = "readme-dir";
    folder.IsDirectory = true;
    fs::create_directory(Box.Local + "/readme-dir");
    // A project path that ends in a separator gets no second one.
    Apply({file, folder}, "", Box.Local + "/");
    EXPECT_FALSE(fs::exists(Box.Local + "/sub/f.txt"));
    EXPECT_TRUE(fs::is_directory(Box.Local + "/readme-dir"));
}

TEST_F(BatchApplyTest, LocalDeletionNeverReachesOutsideTheProject) {
    const std::string outside = Box.Temp() + "/outside";
    test::WriteFile(outside + "/secret.txt", "secret\n");
    // A versioned link to the outside file, and an unversioned link to its folder.
    fs::create_symlink(outside + "/secret.txt", Box.Local + "/link.txt");
    Box.CommitAll(Box.Local, "link");
    fs::create_symlink(outside, Box.Local + "/linked-dir");
    std::vector<TFileStatus> records = Records({{"link.txt", A::faDeleteLocal}});
    ASSERT_EQ(records.size(), 1u);
    // Three ways out of the project, all to the same file: through a linked folder, by climbing
    // with two dots, and by an absolute path.
    const std::vector<std::string> hostile = {"linked-dir/secret.txt", "../outside/secret.txt",
                                              outside + "/secret.txt"};
    for (const std::string& name : hostile) {
        TFileStatus record = records.front();
        record.Path = name;
        records.push_back(record);
    }

    auto backEnd = Apply(records);
    // symlink_status looks at the link itself. Plain exists follows it, and would also say no if
    // the target had been deleted and the link left.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Box.Local + "/link.txt"))) << "the link itself goes";
    EXPECT_EQ(test::ReadFile(outside + "/secret.txt"), "secret\n");
    EXPECT_TRUE(fs::is_symlink(Box.Local + "/linked-dir"));
    for (std::size_t i = 1; i < records.size(); ++i) {
        // refused by the deletion, or left out of the batch for its link
        EXPECT_THAT(backEnd->Log, HasSubstr("Svn: \"" + records[i].Path + "\" is "));
    }
}

// A command that cannot be started ends the batch with a line that says why.
TEST_F(BatchApplyTest, ACommandThatCannotStartIsReportedInTheOperationLog) {
    Box.Write(Box.Local, "new.txt", "new\n");
    std::vector<TFileStatus> records = Records({{"new.txt", A::faUpload}});
    // Apply does not fit here, as it expects success and leaves no moment to change SvnExe. The
    // scan above ran on a back end of its own, which this setting does not touch.
    TRecordingBackEnd backEnd(Box.Local);
    backEnd.Vc.SvnExe = Box.Temp() + "/no-such-svn";
    backEnd.Vc.BeginChanges();
    backEnd.Vc.AddChange(records.front());
    // Starts as true, so the check for false passes only if ApplyChanges returned it, not if it
    // threw.
    bool ok = true;
    EXPECT_NO_THROW(ok = backEnd.Vc.ApplyChanges("x"));
    EXPECT_FALSE(ok);
    EXPECT_THAT(backEnd.Log,
                HasSubstr("Svn: the batch stopped: Cannot run \"" + Box.Temp() + "/no-such-svn\""));
}

// The local deletion moves a file to the trash and the operation log says where.
TEST_F(BatchApplyTest, LocalDeletionMovesTheFileToTheTrash) {
    Box.Write(Box.Local, "draft.txt", "my draft\n");
    auto backEnd = Apply(Records({{"draft.txt", A::faDeleteLocal}}));
    EXPECT_FALSE(fs::exists(Box.Local + "/draft.txt"));
    // XDG_DATA_HOME has to be set by the time this runs, because getenv gives null for a missing
    // variable and a std::string cannot be built from that.
    const std::string where = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/draft.txt";
    EXPECT_EQ(test::ReadFile(where), "my draft\n");
    EXPECT_THAT(backEnd->Log,
                HasSubstr("Svn: \"draft.txt\" moved to the trash: " + where + "\r\n"));
    // Removed so that another deletion of a draft.txt finds the name free in the trash and the
    // path expected above still holds.
    fs::remove(where);
}

// A trash that cannot take the file now leaves it where it is, and the
// operation log says why.
TEST_F(BatchApplyTest, ADeletionNoTrashTakesNowLeavesTheFileAndSaysWhy) {
    Box.Write(Box.Local, "draft.txt", "my draft\n");
    // A regular file cannot have children, so making plain/data/Trash fails with "Not a directory"
    // whoever runs the test. Missing write permission would not stop root.
    test::WriteFile(Box.Temp() + "/plain", "a file where the trash would go");
    test::TScopedEnv blocked("XDG_DATA_HOME", Box.Temp() + "/plain/data");
    auto backEnd = Apply(Records({{"draft.txt", A::faDeleteLocal}}));
    EXPECT_EQ(test::ReadFile(Box.Local + "/draft.txt"), "my draft\n");
    const std::string said = "Svn: \"draft.txt\" is not deleted and stays where it is: ";
    const std::size_t at = backEnd->Log.find(said);
    ASSERT_NE(at, std::string::npos) << backEnd->Log;
    // The reason has to follow the fixed words directly, hence the check from the exact place
    // where they end.
    EXPECT_THAT(backEnd->Log.substr(at + said.size()), StartsWith("the trash folder "));
    EXPECT_THAT(backEnd->Log.substr(at), HasSubstr("/plain/data/Trash cannot be made: Not a "
                                                   "directory.\r\n"));
}

// svn's own records are never deleted, even when an entry names them.
TEST_F(BatchApplyTest, LocalDeletionLeavesSvnRecordsAlone) {
    const std::string database = Box.Local + "/.svn/wc.db";
    TFileStatus record;
    record.Path = ".svn/wc.db";
    // In the operations table the same state and action delete rr-del.txt, so here it is the path
    // that has to cause the refusal.
    record.State = S::fsRemovedRemotely;
    record.Action = A::faDeleteLocal;
    auto backEnd = Apply({record});
    // svn's own update may rewrite it; it must still be there and usable
    EXPECT_TRUE(fs::is_regular_file(database));
    EXPECT_THAT(backEnd->Log, HasSubstr("\".svn/wc.db\" is not deleted"));
    // svn info reads wc.db, so an answer shows that the database still works, not just that a file
    // of that name exists.
    EXPECT_EQ(SvnOutput(Box.Local, {"info", "--show-item", "kind", "readme.txt"}), "file\n");
}

TEST_F(BatchApplyTest, AnUnknownRevisionSkipsTheReverseMergeAndItsCommit) {
    Box.Write(Box.Other, "known.txt", "base\n");
    Box.CommitAll(Box.Other, "base");
    Box.Update(Box.Local);
    Box.Write(Box.Other, "known.txt", "theirs\n");
    Box.CommitAll(Box.Other, "theirs");
    std::vector<TFileStatus> records = Records({{"known.txt", A::faUpload}});
    // A record whose file svn does not know (gone since the scan).
    TFileStatus ghost = records.front();
    ghost.Path = "ghost.txt";
    // At the front of the queue the ghost leads the passes, so known.txt shows that skipping one
    // item does not hold up those behind it. Apart from the path both records are equal and ask
    // for the same update, merge and commit.
    records.insert(records.begin(), ghost);
    std::string before = HeadRevision();

    auto backEnd = Apply(records);
    EXPECT_THAT(backEnd->Log,
                HasSubstr("Svn: the revision of \"ghost.txt\" is unknown; its merge and "
                          "commit are skipped.\r\n"));
    // Its update ran; no merge and no commit named it.
    for (const std::string& echo : BatchEchoes(backEnd->Console)) {
        if (echo.find("\"ghost.txt\"") != std::string::npos) {
            // rfind with position 0 looks at the start alone, so each echo that names the ghost
            // has to be an update.
            EXPECT_EQ(echo.rfind("*** svn update", 0), 0u) << echo;
        }
    }
    EXPECT_EQ(RepoText("known.txt"), "base\n");
    // Two records but one new revision: known.txt was committed and the ghost was not.
    EXPECT_EQ(std::stoi(HeadRevision()), std::stoi(before) + 1);
}

}  // namespace
}  // namespace brimlow
