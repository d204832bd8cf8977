// The batch's local deletion: only the named file inside the project goes,
// whatever the name holds.
#include "svn/localdeletion.h"

#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using ::testing::AnyOf;

// A project folder beside an outside folder whose file must always survive.
//   project/file.txt, project/sub/inner.txt, project/folder/kept.txt
//   project/link-to-outside -> outside/secret.txt
//   project/linked-folder -> outside (a folder link)
//   project/fifo
//   outside/secret.txt
class LocalDeletionTest : public ::testing::Test {
protected:
    // No folder is created beforehand, so this setup relies on WriteFile to make the missing
    // parent folders.
    void SetUp() override {
        WriteFile(Project + "/file.txt", "x");
        WriteFile(Project + "/sub/inner.txt", "x");
        WriteFile(Project + "/folder/kept.txt", "x");
        WriteFile(Project + "/.svn/wc.db", "records");
        WriteFile(Project + "/sub/.svn/entries", "records");
        WriteFile(Secret, "secret");
        fs::create_symlink(Secret, Project + "/link-to-outside");
        fs::create_symlink(Dir.Path() + "/outside", Project + "/linked-folder");
        ::mkfifo((Project + "/fifo").c_str(), 0600);
    }

    // Has to stay the first member: members are initialised in the order of their declaration, and
    // the two paths below are built from it.
    test::TTempDir Dir;
    std::string Project = Dir.Path() + "/project";
    std::string Secret = Dir.Path() + "/outside/secret.txt";
};

// The cases run one after the other on the same tree, so a new case must not need a file that an
// earlier one has removed.
TEST_F(LocalDeletionTest, RemovesOnlyTheNamedFileOrLink) {
    struct TCase {
        std::string Name;
        // Empty when there is nothing to delete; the loop then expects drNotThere, which is a
        // result of its own and not a refusal.
        std::string Gone;  // relative to the project
    };
    const TCase cases[] = {
        {"file.txt", "file.txt"},
        {"sub/inner.txt", "sub/inner.txt"},
        // A link goes, what it points to stays.
        {"link-to-outside", "link-to-outside"},
        {"linked-folder", "linked-folder"},
        {"missing.txt", ""},
        {"gone-folder/missing.txt", ""},
    };
    for (const TCase& c : cases) {
        TLocalDeletion deletion = DeleteLocalFile(Project, c.Name);
        if (c.Gone.empty()) {
            EXPECT_EQ(deletion.Result, TDeletionResult::drNotThere) << c.Name;
        } else {
            // Trashing and deleting for good both count as done, so the test does not depend on
            // which of them is possible where it runs.
            EXPECT_THAT(deletion.Result,
                        AnyOf(TDeletionResult::drTrashed, TDeletionResult::drDeletedForGood))
                << c.Name << ": " << deletion.Reason;
        }
        if (!c.Gone.empty()) {
            // symlink_status looks at the link itself. A plain exists follows it, so a link left
            // behind after its target was deleted would wrongly look gone.
            EXPECT_FALSE(fs::exists(fs::symlink_status(Project + "/" + c.Gone))) << c.Name;
        }
    }
    EXPECT_EQ(ReadFile(Secret), "secret");
    EXPECT_TRUE(fs::is_directory(Project + "/sub"));
}

// A name is judged by its form as well as by where it leads. "./file.txt" and "sub//inner.txt"
// would reach files inside the project, yet they are refused like "../outside/secret.txt". The
// reasons are compared word for word, so a new wording has to be entered here too.
TEST_F(LocalDeletionTest, RefusesFoldersOtherKindsAndNamesLeadingElsewhere) {
    struct TCase {
        std::string Name;
        std::string Reason;
    };
    // "linked-folder" alone may be deleted as a link, as the test above shows, but a name that
    // goes through it is refused. "file.txt/x" gets the same reason because a file stands where a
    // folder is needed.
    const TCase cases[] = {
        {"folder", "it is a folder"},
        {"sub/", "the name does not lead into the project folder"},
        {"fifo", "it is not a file"},
        {"linked-folder/secret.txt", "a folder on its way is not a plain folder"},
        {"file.txt/x", "a folder on its way is not a plain folder"},
        {"../outside/secret.txt", "the name does not lead into the project folder"},
        {"sub/../../outside/secret.txt", "the name does not lead into the project folder"},
        {Secret, "the name does not lead into the project folder"},
        {"./file.txt", "the name does not lead into the project folder"},
        {"sub//inner.txt", "the name does not lead into the project folder"},
        {".", "the name does not lead into the project folder"},
        {"", "the name does not lead into the project folder"},
        {".svn/wc.db", "it belongs to svn's own records"},
        {"sub/.svn/entries", "it belongs to svn's own records"},
    };
    for (const TCase& c : cases) {
        TLocalDeletion refusal = DeleteLocalFile(Project, c.Name);
        EXPECT_EQ(refusal.Result, TDeletionResult::drRefused) << c.Name;
        EXPECT_EQ(refusal.Reason, c.Reason) << c.Name;
    }
    // A refusal must come before anything is touched, so the files behind the refused names are
    // checked as well as the results.
    EXPECT_EQ(ReadFile(Secret), "secret");
    EXPECT_EQ(ReadFile(Project + "/folder/kept.txt"), "x");
    EXPECT_EQ(ReadFile(Project + "/file.txt"), "x");
    EXPECT_EQ(ReadFile(Project + "/sub/inner.txt"), "x");
    EXPECT_TRUE(fs::exists(Project + "/fifo"));
    EXPECT_EQ(ReadFile(Project + "/.svn/wc.db"), "records");
    EXPECT_EQ(ReadFile(Project + "/sub/.svn/entries"), "records");
}

// The answer is the link's own name relative to the project, not the full name asked about:
// "linked-folder/none/x.txt" gives "linked-folder", although nothing exists behind it.
TEST_F(LocalDeletionTest, LinkOnTheWayNamesTheFirstLinkThatLeadsAway) {
    fs::create_symlink(Project + "/sub", Project + "/sub-link");
    struct TCase {
        std::string Name;
        std::string Link;
    };
    const TCase cases[] = {
        {"file.txt", ""},
        {"sub/inner.txt", ""},
        {"missing/deeper.txt", ""},
        // a link as the item itself is svn's own business unless it leads to a folder
        {"link-to-outside", ""},
        {"linked-folder", "linked-folder"},
        {"linked-folder/secret.txt", "linked-folder"},
        {"linked-folder/none/x.txt", "linked-folder"},
        // even a link that stays inside: svn would act on the same files twice
        {"sub-link/inner.txt", "sub-link"},
    };
    for (const TCase& c : cases) {
        // No link at all becomes an empty string here, so that the table can state it as "".
        EXPECT_EQ(LinkOnTheWay(Project, c.Name).value_or(""), c.Link) << c.Name;
    }
}

TEST_F(LocalDeletionTest, ProjectFolderWithTrailingSeparatorOrTheCurrentFolder) {
    // drNotThere would pass this check too; only the next line proves that the file was really
    // found and removed.
    EXPECT_NE(DeleteLocalFile(Project + "/", "file.txt").Result, TDeletionResult::drRefused);
    EXPECT_FALSE(fs::exists(Project + "/file.txt"));

    // The current folder belongs to the whole process, so it is put back before the test ends. An
    // ASSERT between the two changes would return early and leave later tests running inside this
    // project folder.
    fs::path before = fs::current_path();
    fs::current_path(Project);
    // An empty project folder stands for the current one.
    EXPECT_NE(DeleteLocalFile("", "sub/inner.txt").Result, TDeletionResult::drRefused);
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(Project + "/sub/inner.txt"));
}

}  // namespace
}  // namespace brimlow
