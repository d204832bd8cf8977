#include "svn/foldercache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;

TEST(FolderCacheTest, AnswersForFoldersFilesLinksAndWhatIsAbsent) {
    test::TTempDir dir;
    fs::create_directories(dir.Path() + "/sub/deeper");
    test::WriteFile(dir.Path() + "/file.txt", "x");
    fs::create_directory_symlink(dir.Path() + "/sub", dir.Path() + "/link");

    TFolderCache cache;
    EXPECT_TRUE(cache.FolderExists(dir.Path()));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "sub"));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "sub", false));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "link"));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path(), "."));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path(), "file.txt"));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path(), "absent"));
    EXPECT_FALSE(cache.FolderExists(dir.Path() + "/absent"));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path() + "/absent", "x"));
    EXPECT_FALSE(cache.IsSubFolder(dir.Path() + "/absent", "."));
    EXPECT_FALSE(cache.FolderExists(dir.Path() + "/file.txt"));
    EXPECT_TRUE(cache.FolderExists(dir.Path() + "/link"));
    EXPECT_TRUE(cache.IsSubFolder(dir.Path() + "/sub", "deeper"));
}

// A folder without folders is not listed while its items are looked at one
// by one; past a few of them it is listed after all. Every link to a folder
// is found either way, and nothing else is taken for a folder.
TEST(FolderCacheTest, InAFolderWithoutFoldersEveryLinkToAFolderIsFound) {
    test::TTempDir dir;
    const std::string leaf = dir.Path() + "/leaf";
    fs::create_directories(dir.Path() + "/target");
    fs::create_directories(leaf);
    for (int i = 0; i < 40; ++i) {
        test::WriteFile(leaf + "/file" + std::to_string(i), "x");
        fs::create_directory_symlink(dir.Path() + "/target", leaf + "/link" + std::to_string(i));
    }
    fs::create_symlink(leaf + "/file0", leaf + "/filelink");

    TFolderCache cache;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(cache.IsSubFolder(leaf, "link" + std::to_string(i)));
        EXPECT_FALSE(cache.IsSubFolder(leaf, "file" + std::to_string(i)));
        EXPECT_FALSE(cache.IsSubFolder(leaf, "file" + std::to_string(i), false));
    }
    EXPECT_FALSE(cache.IsSubFolder(leaf, "filelink"));
    EXPECT_TRUE(cache.IsSubFolder(leaf, "."));
}

}  // namespace
}  // namespace brimlow
