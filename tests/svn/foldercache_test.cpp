#include "svn/foldercache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;

// The same answers whether paths are looked up whole or below a root: none,
// the folder asked about, a folder above it, or a link to it through which the
// paths are asked (as a scan of a project opened through a link asks).
enum class TRoot { None, Folder, Above, Link };

class FolderCacheTest : public ::testing::TestWithParam<TRoot> {
protected:
    // The folder the test works in, as the paths asked about name it.
    std::string Base() {
        if (GetParam() == TRoot::Link) {
            fs::create_directory_symlink(Dir.Path() + "/work", Dir.Path() + "/worklink");
            return Dir.Path() + "/worklink";
        }
        return Dir.Path() + "/work";
    }
    void SetRoot(TFolderCache& cache, const std::string& base) {
        if (GetParam() == TRoot::Above) {
            cache.SetRoot(Dir.Path() + "/");
        } else if (GetParam() != TRoot::None) {
            cache.SetRoot(base);
        }
    }

    test::TTempDir Dir;
    const std::string Work = (fs::create_directory(Dir.Path() + "/work"), Dir.Path() + "/work");
};

INSTANTIATE_TEST_SUITE_P(Roots, FolderCacheTest,
                         ::testing::Values(TRoot::None, TRoot::Folder, TRoot::Above, TRoot::Link));

TEST_P(FolderCacheTest, AnswersForFoldersFilesLinksAndWhatIsAbsent) {
    const std::string base = Base();
    fs::create_directories(Work + "/sub/deeper");
    test::WriteFile(Work + "/file.txt", "x");
    fs::create_directory_symlink(Work + "/sub", Work + "/link");

    TFolderCache cache;
    SetRoot(cache, base);
    EXPECT_TRUE(cache.FolderExists(base));
    EXPECT_TRUE(cache.IsSubFolder(base, "sub"));
    EXPECT_TRUE(cache.IsSubFolder(base, "sub", false));
    EXPECT_TRUE(cache.IsSubFolder(base, "link"));
    EXPECT_TRUE(cache.IsSubFolder(base, "."));
    EXPECT_FALSE(cache.IsSubFolder(base, "file.txt"));
    EXPECT_FALSE(cache.IsSubFolder(base, "absent"));
    EXPECT_FALSE(cache.FolderExists(base + "/absent"));
    EXPECT_FALSE(cache.IsSubFolder(base + "/absent", "x"));
    EXPECT_FALSE(cache.IsSubFolder(base + "/absent", "."));
    EXPECT_FALSE(cache.FolderExists(base + "/file.txt"));
    EXPECT_TRUE(cache.FolderExists(base + "/link"));
    EXPECT_TRUE(cache.IsSubFolder(base + "/sub", "deeper"));
}

// A folder without folders is not listed while its items are looked at one
// by one; past a few of them it is listed after all. Every link to a folder
// is found either way, and nothing else is taken for a folder.
TEST_P(FolderCacheTest, InAFolderWithoutFoldersEveryLinkToAFolderIsFound) {
    const std::string base = Base();
    const std::string leaf = base + "/leaf";
    fs::create_directories(Work + "/target");
    fs::create_directories(leaf);
    for (int i = 0; i < 40; ++i) {
        test::WriteFile(leaf + "/file" + std::to_string(i), "x");
        fs::create_directory_symlink(Work + "/target", leaf + "/link" + std::to_string(i));
    }
    fs::create_symlink(leaf + "/file0", leaf + "/filelink");

    TFolderCache cache;
    SetRoot(cache, base);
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
