/*
 * Checks how the settings path is chosen and which calls create folders on the way to it.
 * SettingsFolderFor is tested as a function of three strings, while the calls that read the real
 * environment get XDG_CONFIG_HOME from a TScopedEnv that puts the old value back when the test
 * ends.
 */
#include "app/settingslocation.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/scopedenv.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using test::TScopedEnv;
using test::TTempDir;

TEST(SettingsFolderFor, FollowsXdgThenHomeThenTheExecutable) {
    // A relative first value is passed over like an empty one. The executable's folder is the last
    // choice and is used as it is, without a brimlow part.
    struct TCase {
        const char* Xdg;
        const char* Home;
        const char* Exe;
        const char* Expected;
    } cases[] = {
        {"/cfg", "/home/u", "/opt/b", "/cfg/brimlow"},
        {"/cfg/", "/home/u", "/opt/b", "/cfg/brimlow"},
        {"", "/home/u", "/opt/b", "/home/u/.config/brimlow"},
        {"relative/cfg", "/home/u", "/opt/b", "/home/u/.config/brimlow"},
        {"/cfg", "", "/opt/b", "/cfg/brimlow"},
        {"/", "", "/opt/b", "/brimlow"},
        {"", "", "/opt/b", "/opt/b"},
        {"relative", "", "/opt/b", "/opt/b"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(SettingsFolderFor(c.Xdg, c.Home, c.Exe), c.Expected)
            << "XDG_CONFIG_HOME=" << c.Xdg << " HOME=" << c.Home;
    }
}

TEST(SettingsLocation, FileNameCreatesItsFoldersForTheOwnerOnly) {
    TTempDir dir;
    // Neither a nor b exists yet, so the call below has to create three levels.
    TScopedEnv xdg("XDG_CONFIG_HOME", dir.Path() + "/a/b");
    EXPECT_EQ(GetSettingsFileName(), dir.Path() + "/a/b/brimlow/brimlow.cfg");
    struct stat info {};
    ASSERT_EQ(::stat((dir.Path() + "/a/b/brimlow").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(dir.Path() + "/a/b/brimlow/brimlow.cfg"));
}

TEST(SettingsLocation, ReadersFindTheSameFileWithoutCreatingFolders) {
    TTempDir dir;
    TScopedEnv xdg("XDG_CONFIG_HOME", dir.Path() + "/a");
    // Asked before GetSettingsFileName, which creates the folders and would spoil the check that
    // none exist.
    EXPECT_EQ(FindSettingsFileName(), dir.Path() + "/a/brimlow/brimlow.cfg");
    EXPECT_FALSE(fs::exists(dir.Path() + "/a"));
    EXPECT_EQ(GetSettingsFileName(), FindSettingsFileName());
}

TEST(SettingsLocation, ExecutableFolderHoldsThisProgram) {
    // Depends on the file name of the test program, so renaming that target breaks this test.
    EXPECT_TRUE(fs::exists(ExecutableFolder() + "/brimlow_app_tests"));
}

TEST(ForceDirectory, CreatesMissingFoldersAndIgnoresWhatItCannotDo) {
    TTempDir dir;
    ForceDirectory(dir.Path() + "/x/y//z/");
    EXPECT_TRUE(fs::is_directory(dir.Path() + "/x/y/z"));
    ForceDirectory(dir.Path() + "/x/y/z");  // exists: nothing happens
    ForceDirectory("");

    // A plain file where a folder is needed makes creation fail for any user, root included.
    test::WriteFile(dir.Path() + "/file", "in the way");
    EXPECT_NO_THROW(ForceDirectory(dir.Path() + "/file/sub"));
    EXPECT_FALSE(fs::exists(dir.Path() + "/file/sub"));
}

}  // namespace
}  // namespace brimlow
