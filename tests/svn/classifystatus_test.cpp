/*
 * Checks how the status words svn gives for one item become a single file state, and how the
 * folder cache answers about real folders on disk. The table in Rows drives ClassifyStatus through
 * one loop, so a new rule is covered by adding a row. Tree conflicts have a test of their own,
 * because the loop leaves the word for them empty. The folder test shares nothing with the others
 * and builds its own temporary tree.
 */
#include "svn/statusclassifier.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using S = TFileState;

// The four words stand in the order TStatusWords takes them. They are matched exactly, including
// case: "Modified" with "normal" is expected to give fsNoChanges, where "modified" with "normal"
// gives fsChangedRemotely.
struct Row {
    const char* Repos;
    const char* Wc;
    const char* ReposProps;
    const char* WcProps;
    // The same words can mean something else for a folder: "modified" with "normal" gives
    // fsChangedRemotely for a file but fsNoChanges for a folder.
    bool IsFolder;
    // The state for the whole combination, not for one word. A repository "deleted" with a local
    // "normal" gives fsRemovedRemotely, but fsConflict as soon as WcProps is "modified".
    S Expected;
};

// Every line of the decision table, plus the folder and property rules.
const Row Rows[] = {
    // content: repository item empty or normal
    {"", "modified", "", "", false, S::fsChangedLocally},
    {"none", "modified", "", "", false, S::fsChangedLocally},
    {"normal", "modified", "", "", false, S::fsChangedLocally},
    {"", "normal", "", "", false, S::fsNoChanges},
    // a conflict left by an update: the repository side is merged already
    {"normal", "conflicted", "", "", false, S::fsConflict},
    {"", "conflicted", "", "", true, S::fsConflict},
    // content: repository item modified
    {"modified", "", "", "", false, S::fsChangedRemotely},
    {"modified", "normal", "", "", false, S::fsChangedRemotely},
    {"modified", "none", "", "", false, S::fsChangedRemotely},
    {"modified", "modified", "", "", false, S::fsConflict},
    {"modified", "deleted", "", "", false, S::fsConflict},
    {"modified", "missing", "", "", false, S::fsConflict},
    // content: repository item added
    {"added", "", "", "", false, S::fsAddedRemotely},
    {"added", "none", "", "", false, S::fsAddedRemotely},
    {"added", "unversioned", "", "", false, S::fsConflict},
    {"added", "normal", "", "", false, S::fsConflict},
    // content: repository item deleted, and anything else
    {"deleted", "normal", "", "", false, S::fsRemovedRemotely},
    {"deleted", "missing", "", "", false, S::fsRemovedRemotely},
    // a repository deletion of an item with local changes would take them along
    {"deleted", "modified", "", "", false, S::fsConflict},
    {"deleted", "replaced", "", "", false, S::fsConflict},
    {"deleted", "normal", "", "modified", false, S::fsConflict},
    {"deleted", "conflicted", "", "", false, S::fsConflict},
    {"replaced", "normal", "", "", false, S::fsNoChanges},
    {"Modified", "normal", "", "", false, S::fsNoChanges},
    // local-only changes
    {"", "unversioned", "", "", false, S::fsAddedLocally},
    {"replaced", "unversioned", "", "", false, S::fsAddedLocally},
    {"", "added", "", "", false, S::fsAddedLocally},
    {"normal", "added", "", "", false, S::fsNoChanges},
    {"", "missing", "", "", false, S::fsDeletedLocally},
    {"normal", "missing", "", "", false, S::fsDeletedLocally},
    {"replaced", "missing", "", "", false, S::fsNoChanges},
    {"", "deleted", "", "", false, S::fsNoChanges},
    // an existing folder is not changed remotely because something inside it is
    {"modified", "normal", "", "", true, S::fsNoChanges},
    {"modified", "modified", "", "", true, S::fsNoChanges},
    {"modified", "normal", "modified", "", true, S::fsPropsChangedRemotely},
    {"modified", "unversioned", "", "", true, S::fsConflict},
    {"modified", "added", "", "", true, S::fsConflict},
    {"added", "", "", "", true, S::fsAddedRemotely},
    // properties, only for items still unchanged
    {"", "normal", "modified", "", false, S::fsPropsChangedRemotely},
    {"", "normal", "modified", "none", false, S::fsPropsChangedRemotely},
    {"", "normal", "modified", "normal", false, S::fsPropsChangedRemotely},
    {"", "normal", "modified", "modified", false, S::fsPropsConflict},
    {"", "normal", "modified", "conflicted", false, S::fsPropsConflict},
    // conflicts svn itself records come first
    {"", "conflicted", "", "", false, S::fsConflict},
    {"", "conflicted", "", "conflicted", false, S::fsConflict},
    {"", "normal", "", "conflicted", false, S::fsPropsConflict},
    {"", "modified", "", "conflicted", false, S::fsPropsConflict},
    {"modified", "conflicted", "", "", true, S::fsConflict},
    {"", "normal", "", "modified", false, S::fsPropsChangedLocally},
    {"", "modified", "", "modified", false, S::fsChangedLocally},
    {"modified", "normal", "modified", "", false, S::fsChangedRemotely},
};

TEST(ClassifyStatusTest, DecisionTable) {
    for (const Row& row : Rows) {
        // The words go in by position, so this order has to follow the fields of TStatusWords. The
        // fifth word marks a tree conflict and stays empty here, as it would otherwise override
        // the rest of the row.
        TStatusWords words{row.Repos, row.Wc, row.ReposProps, row.WcProps, "", ""};
        EXPECT_EQ(ClassifyStatus(words, row.IsFolder), row.Expected)
            << "repos=" << row.Repos << " wc=" << row.Wc << " rprops=" << row.ReposProps
            << " wprops=" << row.WcProps << " folder=" << row.IsFolder;
    }
}

// A tree conflict outranks each working copy word tried here. On its own "added" gives
// fsAddedLocally and "missing" gives fsDeletedLocally, but with "true" as the fifth word both
// become fsConflict, for files and folders alike.
TEST(ClassifyStatusTest, TreeConflictsComeFirst) {
    for (const char* wc : {"normal", "added", "deleted", "missing", "modified"}) {
        TStatusWords words{"", wc, "", "", "true", ""};
        EXPECT_EQ(ClassifyStatus(words, false), S::fsConflict) << wc;
        EXPECT_TRUE(IsSvnConflict(words)) << wc;
        EXPECT_EQ(ClassifyStatus(words, true), S::fsConflict) << wc;
    }
    // Changes on both sides are a conflict for ClassifyStatus, yet not one that svn has recorded,
    // so IsSvnConflict says no. A "conflicted" property word alone is enough for a yes.
    EXPECT_FALSE(IsSvnConflict({"modified", "modified", "modified", "modified", "", ""}));
    EXPECT_TRUE(IsSvnConflict({"", "normal", "", "conflicted", "", ""}));
}

// The tree is complete before the first question, since the cache may answer later ones from what
// it has already read. Only the answers are checked, not how often a folder is listed.
TEST(ClassifyStatusTest, FolderCacheAnswersFromOneListingPerFolder) {
    test::TTempDir dir;
    std::filesystem::create_directories(dir.Path() + "/sub/deeper");
    test::WriteFile(dir.Path() + "/file.txt", "x");
    std::filesystem::create_directory_symlink(dir.Path() + "/sub", dir.Path() + "/link");

    TFolderCache cache;
    EXPECT_TRUE(cache.FolderExists(dir.Path()));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "sub"));
    // A link that leads to a folder counts as a folder, so the answer depends on the target and
    // not on the kind of the entry itself.
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "link"));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "."));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path(), "file.txt"));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path(), "absent"));
    // A missing folder is answered with no instead of an exception, also when the question is
    // about an item inside it.
    EXPECT_FALSE(cache.FolderExists(dir.Path() + "/absent"));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path() + "/absent", "x"));
    EXPECT_FALSE(cache.FolderExists(dir.Path() + "/file.txt"));
}

}  // namespace
}  // namespace brimlow
