// A working copy at the top of its own file system (a mounted volume): the
// local deletion never puts the trash inside it, and a trash folder found there
// is never offered for upload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "recordingbackend.h"
#include "support/scopedmount.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::TRecordingBackEnd;

// Checks trash handling on a working copy that is the root of its own mounted file system. The
// fixture mounts a tmpfs inside the sandbox, checks the repository out onto it, and skips the
// tests where mounting is not possible. One test deletes a file through the back end and follows
// it to the home trash; the other plants trash folders at the top and scans. Scan and Paths use a
// fresh back end on every call, so they see the current state of the disk.
class MountedCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Disk.Mounted()) {
            GTEST_SKIP() << Disk.Why();
        }
        // The checkout has to follow the mount, because a mount hides whatever the folder held
        // before.
        test::RunSvnOk(Box.Temp(), {"checkout", "-q", Box.RepoUrl, Copy});
    }
    TFileStatusList Scan() {
        TRecordingBackEnd scanner(Copy);
        TFileStatusList list;
        EXPECT_TRUE(scanner.Vc.GetStatus(list)) << scanner.Log;
        return list;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& record : Scan()) {
            paths.push_back(record->Path);
        }
        return paths;
    }

    // The order of these members matters: Copy is built from Box, and Disk mounts on Copy.
    // Destruction runs in reverse, so the mount is released before the sandbox goes.
    test::TSvnSandbox Box;
    std::string Copy = Box.Temp() + "/volume";
    test::TScopedTmpfs Disk{Copy, 4096};
};

TEST_F(MountedCopyTest, TheDeletedFileGoesToTheHomeTrashAndNothingOfItIsOffered) {
    test::WriteFile(Copy + "/volume-draft.txt", "my draft\n");
    TFileStatusList list = Scan();
    auto draft = std::find_if(list.begin(), list.end(), [](const auto& record) {
        return record->Path == "volume-draft.txt";
    });
    ASSERT_NE(draft, list.end());
    TFileStatus record = **draft;
    record.Action = TFileAction::faDeleteLocal;
    TRecordingBackEnd backEnd(Copy);
    backEnd.Vc.BeginChanges();
    backEnd.Vc.AddChange(record);
    EXPECT_TRUE(backEnd.Vc.ApplyChanges("x")) << backEnd.Log;
    const std::string where =
        std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/volume-draft.txt";
    EXPECT_EQ(test::ReadFile(where), "my draft\n");
    EXPECT_THAT(backEnd.Log, ::testing::HasSubstr("moved to the trash: " + where));
    // Frees the name in the home trash again, since the expected path holds the plain file name
    // without any suffix.
    fs::remove(where);
    EXPECT_THAT(Paths(), ::testing::Not(::testing::Contains(::testing::StartsWith(".Trash"))));
}

TEST_F(MountedCopyTest, ATrashFolderAtTheTopIsNeverOffered) {
    const std::string uid = std::to_string(::getuid());
    test::WriteFile(Copy + "/.Trash-" + uid + "/files/old.txt", "old\n");
    test::WriteFile(Copy + "/.Trash-" + uid + "/info/old.txt.trashinfo", "[Trash Info]\n");
    // Both trash layouts are planted: .Trash-<uid> above, and here a shared .Trash with a folder
    // per user and the sticky bit set.
    fs::create_directories(Copy + "/.Trash/" + uid);
    fs::permissions(Copy + "/.Trash", fs::perms::all | fs::perms::sticky_bit);
    // the same names below the top are the project's own
    test::WriteFile(Copy + "/docs/.Trash-" + uid, "notes\n");
    test::WriteFile(Copy + "/new.txt", "new\n");
    std::vector<std::string> paths = Paths();
    EXPECT_THAT(paths, ::testing::Contains("new.txt"));
    EXPECT_THAT(paths, ::testing::Contains("docs"));
    EXPECT_THAT(paths, ::testing::Not(::testing::Contains(::testing::StartsWith(".Trash"))));
}

}  // namespace
}  // namespace brimlow
