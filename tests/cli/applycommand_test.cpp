// brimlow-cli apply end to end: the headless "Do It!" against real repositories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "runcli.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TSvnSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

// Lines of `svn status -u` that name an item: what is still to do.
std::vector<std::string> Pending(TSvnSandbox& box, const std::string& wc) {
    std::istringstream status(box.Svn(wc, {"status", "-u"}));
    std::vector<std::string> pending;
    for (std::string line; std::getline(status, line);) {
        // svn ends `status -u` with a "Status against revision" line even when there is nothing to
        // report, so it is dropped here and a settled working copy gives an empty vector.
        // Unversioned files count as pending, since svn lists them with a question mark.
        if (line.rfind("Status against revision", 0) != 0) {
            pending.push_back(line);
        }
    }
    return pending;
}

// Two working copies of one repository: Other plays the second user and commits straight through
// svn, Local is the one the program is run on. Each test starts with both at the same base and
// then makes them differ.
class CliApplyTest : public ::testing::Test {
protected:
    CliApplyTest() {
        Box.Write(Box.Other, "remote.txt", "base\n");
        Box.Write(Box.Other, "both.txt", "base\n");
        Box.Write(Box.Other, "gone.txt", "base\n");
        Box.Write(Box.Other, "props.txt", "base\n");
        // This commit becomes r2. The tests rely on that number: the status line that shows 2, the
        // log range 3:HEAD and the final check that the repository is still at 2.
        Box.CommitAll(Box.Other, "base");
        // Local must have the base before a test changes anything, otherwise the four files would
        // themselves be incoming additions.
        Box.Update(Box.Local);
    }
    // The other user's changes, all incoming for Local.
    void CommitIncoming() {
        // Together these cover a text edit, a new file, a new directory with a nested one, a
        // change of properties alone and a deletion. Local does not see them until it updates or
        // asks the repository.
        Box.Write(Box.Other, "remote.txt", "theirs\n");
        Box.Write(Box.Other, "both.txt", "theirs\n");
        Box.Write(Box.Other, "new.txt", "theirs\n");
        Box.Write(Box.Other, "newdir/deeper/n.txt", "theirs\n");
        Box.Svn(Box.Other, {"propset", "-q", "color", "red", "props.txt"});
        Box.Svn(Box.Other, {"rm", "-q", "gone.txt"});
        Box.CommitAll(Box.Other, "incoming");
    }
    std::string LocalText(const std::string& path) {
        return test::ReadFile(Box.Local + "/" + path);
    }

    TSvnSandbox Box;
};

// The default "Do It!" of the incoming list keeps an edit of a file the
// other user deleted: the file is a conflict, which has no default action.
TEST_F(CliApplyTest, EditOfAFileDeletedRemotelySurvivesTheDefaultRemoteApply) {
    // Local is not updated after this commit, so its edit below is made on a file it still has at
    // r2 and that the repository no longer has.
    Box.Svn(Box.Other, {"rm", "-q", "gone.txt"});
    Box.CommitAll(Box.Other, "delete");
    Box.Write(Box.Local, "gone.txt", "my edit\n");
    test::TCliRun run = RunBrimlowCli(Box.Temp(), {"apply", "--side", "remote", Box.Local});
    // Leaving the conflict alone is not a failure: the command still exits with 0.
    EXPECT_EQ(run.Status, 0) << run.Err;
    ASSERT_TRUE(fs::exists(Box.Local + "/gone.txt")) << run.Out;
    EXPECT_EQ(LocalText("gone.txt"), "my edit\n");
}

TEST_F(CliApplyTest, RemoteSideBringsEveryIncomingChange) {
    CommitIncoming();
    test::TCliRun run = RunBrimlowCli(Box.Temp(), {"apply", "--side", "remote", Box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The echoed svn command goes to standard output, while the progress messages go to standard
    // error.
    EXPECT_THAT(run.Out, HasSubstr("*** svn update --non-interactive"));
    EXPECT_THAT(run.Err, HasSubstr("Svn operations complete.\r\n"));
    // The status is taken against the repository, so an empty list also covers both.txt, new.txt
    // and props.txt, which are not looked at one by one below.
    EXPECT_EQ(Pending(Box, Box.Local), std::vector<std::string>{});
    EXPECT_EQ(LocalText("remote.txt"), "theirs\n");
    EXPECT_EQ(LocalText("newdir/deeper/n.txt"), "theirs\n");
    EXPECT_FALSE(fs::exists(Box.Local + "/gone.txt"));
}

// No --side is given here, so this also pins down that apply works on the local list by default.
TEST_F(CliApplyTest, LocalSideCommitsWithTheComment) {
    Box.Write(Box.Local, "remote.txt", "mine\n");
    // Neither the new file nor the new directory is put under version control, and gone.txt is
    // deleted without `svn rm`. The command has to schedule the additions and the deletion itself
    // before it commits.
    Box.Write(Box.Local, "added.txt", "mine\n");
    fs::create_directory(Box.Local + "/addeddir");
    fs::remove(Box.Local + "/gone.txt");
    // The literal is split because a hex escape takes every hex digit that follows: joined, \x9F
    // and the letter e would be read as one escape, \x9Fe, which does not fit in a char.
    const std::string comment =
        "Gr\xC3\xBC\xC3\x9F"
        "e \"quoted\"";
    test::TCliRun run = RunBrimlowCli(Box.Temp(), {"apply", "-m", comment, Box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("*** svn commit --non-interactive"));
    EXPECT_EQ(Pending(Box, Box.Local), std::vector<std::string>{});

    // Other gets its files from the repository, so the checks below see what was committed and not
    // merely what lies in Local.
    Box.Update(Box.Other);
    EXPECT_EQ(test::ReadFile(Box.Other + "/remote.txt"), "mine\n");
    EXPECT_EQ(test::ReadFile(Box.Other + "/added.txt"), "mine\n");
    EXPECT_TRUE(fs::is_directory(Box.Other + "/addeddir"));
    EXPECT_FALSE(fs::exists(Box.Other + "/gone.txt"));
    // The base is r2, so the range from 3 holds just what the command committed, in however many
    // commits.
    std::string log = Box.Svn(Box.Other, {"log", "-r", "3:HEAD"});
    // The UTF-8 bytes reach the log unchanged, but double quotes in the comment arrive as single
    // quotes.
    EXPECT_THAT(log, HasSubstr("Gr\xC3\xBC\xC3\x9F"
                               "e 'quoted'"));
    EXPECT_THAT(log, Not(HasSubstr("\"quoted\"")));
}

// Edits on both sides that svn has not marked take svn's own update: the
// overlapping edit becomes svn's conflict, with both sides in the file.
TEST_F(CliApplyTest, NamedConflictTakesSvnsMerge) {
    CommitIncoming();
    // The edit is made on the base text, on the same line that r3 changes, so svn cannot merge the
    // two by itself.
    Box.Write(Box.Local, "both.txt", "mine\n");
    // The action has to be named, because a conflict has no default one and would be left out.
    test::TCliRun run = RunBrimlowCli(Box.Temp(), {"apply", "--side", "remote", "--action",
                                                   "update-local", Box.Local, "both.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The two ends of the conflict block are checked separately, so neither the base text svn may
    // put in the middle nor the revision after the closing marker matters.
    EXPECT_THAT(LocalText("both.txt"), HasSubstr("<<<<<<< .mine\nmine\n"));
    EXPECT_THAT(LocalText("both.txt"), HasSubstr("theirs\n>>>>>>>"));
    // Only the named item was applied.
    EXPECT_EQ(LocalText("remote.txt"), "base\n");
}

TEST_F(CliApplyTest, NamedLocalDeletionIsRemovedFromTheRepository) {
    fs::remove(Box.Local + "/gone.txt");
    // This second change is not named on the command line. It must stay uncommitted, which shows
    // that the batch is limited to gone.txt.
    Box.Write(Box.Local, "remote.txt", "mine\n");
    test::TCliRun run = RunBrimlowCli(
        Box.Temp(), {"apply", "--action", "remove-remote", "-m", "x", Box.Local, "gone.txt"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Listing the URL asks the repository itself, where the deletion must have arrived.
    std::string listing = Box.Svn(Box.Temp(), {"list", Box.RepoUrl});
    EXPECT_THAT(listing, Not(HasSubstr("gone.txt")));
    EXPECT_THAT(listing, HasSubstr("remote.txt"));
    // remote.txt is still modified and still at r2, since the commit of the deletion did not touch
    // it. Being the only line, it also shows that gone.txt is settled.
    EXPECT_EQ(Pending(Box, Box.Local), std::vector<std::string>{"M                2   remote.txt"});
}

// Every working file with its content, .svn left out.
std::map<std::string, std::string> WorkingFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->path().filename() == ".svn") {
            // This must come before the loop's increment, which is what would step into the
            // directory. Without it svn's own database would be part of the comparison, and that
            // can change without any user file changing.
            it.disable_recursion_pending();
        } else if (it->is_regular_file()) {
            // Keys are relative to the root and only regular files are recorded, so directories
            // leave no entry of their own.
            files[fs::relative(it->path(), root).string()] = test::ReadFile(it->path().string());
        }
    }
    return files;
}

TEST_F(CliApplyTest, ABatchThatWouldLoseWorkRunsOnlyWithYes) {
    CommitIncoming();
    Box.Write(Box.Local, "readme.txt", "mine\n");
    Box.Write(Box.Local, "unversioned.txt", "mine\n");
    const auto before = WorkingFiles(Box.Local);
    // The head revision is kept along with the files, so that a refused run can be shown to have
    // changed neither the working copy nor the repository.
    const std::string head = Box.Svn(Box.Temp(), {"info", "--show-item", "revision", Box.RepoUrl});
    // Applying update-local to an item of the local list replaces the user's edit with the
    // repository's text, which is why it needs consent.
    const std::vector<std::string> args = {"apply",        "--side",  "local",     "--action",
                                           "update-local", Box.Local, "readme.txt"};
    test::TCliRun refused = RunBrimlowCli(Box.Temp(), args);
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr("would lose work"));
    EXPECT_THAT(refused.Err, HasSubstr("  readme.txt: local changes discarded\n"));
    // remote.txt has an incoming change but is not named, so the warning must not mention it.
    EXPECT_THAT(refused.Err, Not(HasSubstr("remote.txt:")));
    // The refusal comes before the batch starts, not partway through it.
    EXPECT_THAT(refused.Err, Not(HasSubstr("Starting svn operations")));
    EXPECT_EQ(WorkingFiles(Box.Local), before);
    EXPECT_EQ(Box.Svn(Box.Temp(), {"info", "--show-item", "revision", Box.RepoUrl}), head);

    // Moving a file to the trash counts as losing work too, so it is held back in the same way.
    test::TCliRun local = RunBrimlowCli(
        Box.Temp(), {"apply", "--action", "delete-local", Box.Local, "unversioned.txt"});
    EXPECT_EQ(local.Status, 1);
    EXPECT_THAT(local.Err, HasSubstr("  unversioned.txt: moved to the trash\n"));
    EXPECT_EQ(WorkingFiles(Box.Local), before);

    std::vector<std::string> withYes = args;
    // Inserted right after the subcommand, giving apply --yes --side local and so on; the rest is
    // the request that was refused above.
    withYes.insert(withYes.begin() + 1, "--yes");
    test::TCliRun done = RunBrimlowCli(Box.Temp(), withYes);
    EXPECT_EQ(done.Status, 0) << done.Err;
    // CommitIncoming leaves readme.txt alone, so what comes back is the committed text it had
    // before the edit.
    EXPECT_EQ(LocalText("readme.txt"), "read me\n");
}

TEST_F(CliApplyTest, JsonReport) {
    Box.Write(Box.Local, "added.txt", "mine\n");
    test::TCliRun run = RunBrimlowCli(Box.Temp(), {"apply", "--json", Box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // rfind with position 0 can only match at the start, so 0 means the output begins with this
    // text. The console's content is left open here and checked in part below.
    EXPECT_EQ(
        run.Out.rfind("{\"ok\":true,\"items\":[\n{\"path\":\"added.txt\",\"state\":"
                      "\"fsAddedLocally\",\"action\":\"faUpload\"}\n],\"failed\":[],\"leftOut\":[],"
                      "\"console\":\"",
                      0),
        0u)
        << run.Out;
    // The console text sits inside a JSON string, so its quotes and line ends are expected as
    // backslash escapes, not as raw characters.
    EXPECT_THAT(run.Out, HasSubstr("*** svn add --non-interactive --auto-props --depth empty "
                                   "\\\"added.txt\\\" ***\\n\\r\\n\\r"));
    // The last three characters close the console string and the object and end the line.
    EXPECT_EQ(run.Out.substr(run.Out.size() - 3), "\"}\n");
}

TEST_F(CliApplyTest, RefusedRequests) {
    struct TCase {
        std::vector<std::string> Args;
        int Status;
        std::string Message;
    };
    // Status 2 stands for a command line that is wrong in itself, status 1 for a well-formed
    // request that cannot be met: readme.txt has no local change, and the temporary directory is
    // not a working copy.
    const TCase cases[] = {
        {{"apply", "--side", "left", Box.Local}, 2, "--side takes remote or local"},
        {{"apply", "--action", "push", Box.Local}, 2, "--action takes upload"},
        {{"apply", Box.Local, "-m"}, 2, "missing value for -m"},
        {{"apply", Box.Local, "readme.txt"}, 1, "readme.txt is not in the local list"},
        {{"apply", Box.Temp()}, 1, "Probably specified directory is incorrect"},
    };
    for (const TCase& c : cases) {
        test::TCliRun run = RunBrimlowCli(Box.Temp(), c.Args);
        EXPECT_EQ(run.Status, c.Status) << c.Message;
        EXPECT_THAT(run.Err, HasSubstr(c.Message));
    }
    // Local had no changes to begin with, so an empty list shows that none of the refused requests
    // left anything behind.
    EXPECT_EQ(Pending(Box, Box.Local), std::vector<std::string>{});
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

// svn refuses the commit (a pre-commit hook): the batch failed, whatever ran
// before it; the exit status, the error output and the JSON say so with svn's
// reason and the items it concerns.
TEST_F(CliApplyTest, ACommitSvnRefusesFailsTheCommandWithSvnsReason) {
    Box.Write(Box.Local, "added.txt", "mine\n");
    // svn blocks the commit when this hook exits with nonzero and passes the hook's standard error
    // on to the client, which is how the words get into the messages below.
    test::WriteScript(Box.Temp() + "/repo/hooks", "pre-commit",
                      "echo 'no commits today' >&2\nexit 1\n");
    test::TCliRun text = RunBrimlowCli(Box.Temp(), {"apply", Box.Local});
    EXPECT_EQ(text.Status, 1) << text.Err;
    // The hook's output is expected on the same line as svn's message.
    EXPECT_THAT(text.Err, HasSubstr("brimlow-cli: the batch failed: svn: E165001: Commit blocked "
                                    "by pre-commit hook (exit code 1) with output: no commits "
                                    "today\n"));
    EXPECT_THAT(text.Err, HasSubstr("\n  added.txt: svn: E165001: Commit blocked"));

    // added.txt is still uncommitted from the first run. Naming only second.txt keeps it out of
    // the batch, so the failed list must hold this one item.
    Box.Write(Box.Local, "second.txt", "mine\n");
    test::TCliRun json = RunBrimlowCli(Box.Temp(), {"apply", "--json", Box.Local, "second.txt"});
    EXPECT_EQ(json.Status, 1) << json.Err;
    EXPECT_EQ(json.Out.rfind("{\"ok\":false,", 0), 0u) << json.Out;
    EXPECT_THAT(json.Out, HasSubstr(",\"failed\":[{\"path\":\"second.txt\",\"reason\":\"svn: "
                                    "E165001: Commit blocked by pre-commit hook (exit code 1) "
                                    "with output: no commits today\"}],\"leftOut\":[]"));
    // Asked of the URL, so the answer is the repository's head and not the revision of a working
    // copy. The base commit was r2.
    EXPECT_EQ(Box.Svn(Box.Other, {"info", "--show-item", "revision", Box.RepoUrl}), "2\n")
        << "nothing was committed after the base";
}

}  // namespace
}  // namespace brimlow
