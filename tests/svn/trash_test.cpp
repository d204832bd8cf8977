// The local deletion moves files to the user's trash, where a file manager
// finds them with their original path and can put them back.
#include "svn/trash.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scopedenv.h"
#include "support/svnsandbox.h"
#include "svn/localdeletion.h"

namespace brimlow {
namespace {

using ::testing::HasSubstr;

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// The original path of a .trashinfo text, percent-decoding undone.
std::string OriginalPath(const std::string& info) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(info, match, std::regex("\nPath=([^\n]*)\n")));
    std::string encoded = match[1];
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            path += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += encoded[i];
        }
    }
    return path;
}

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(Project + "/a file%.txt", "one");
        WriteFile(Project + "/sub/a file%.txt", "two");
        WriteFile(Secret, "secret");
        fs::create_symlink(Secret, Project + "/link");
    }
    std::string Trash() const { return Dir.Path() + "/data/Trash"; }

    test::TTempDir Dir;
    test::TScopedEnv Data{"XDG_DATA_HOME", Dir.Path() + "/data"};
    std::string Project = Dir.Path() + "/project";
    std::string Secret = Dir.Path() + "/outside/secret.txt";
};

TEST_F(TrashTest, ADeletedFileLiesInTheTrashWithItsOriginAndCanBeMovedBack) {
    TLocalDeletion deletion = DeleteLocalFile(Project, "a file%.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Detail;
    EXPECT_FALSE(fs::exists(Project + "/a file%.txt"));
    EXPECT_EQ(deletion.Detail, Trash() + "/files/a file%.txt");
    EXPECT_EQ(ReadFile(Trash() + "/files/a file%.txt"), "one");
    const std::string info = ReadFile(Trash() + "/info/a file%.txt.trashinfo");
    EXPECT_TRUE(std::regex_match(
        info, std::regex("\\[Trash Info\\]\nPath=[^\n]*\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:"
                         "\\d\\d:\\d\\d\n")))
        << info;
    const std::string original = fs::canonical(Project).string() + "/a file%.txt";
    EXPECT_THAT(info, HasSubstr("/a%20file%25.txt\n"));
    EXPECT_EQ(OriginalPath(info), original);
    // what a file manager does to restore it
    fs::rename(Trash() + "/files/a file%.txt", OriginalPath(info));
    EXPECT_EQ(ReadFile(Project + "/a file%.txt"), "one");
    EXPECT_EQ(fs::status(Trash() + "/files").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TrashTest, ANameAlreadyInTheTrashGetsANumber) {
    ASSERT_EQ(DeleteLocalFile(Project, "a file%.txt").Result, TDeletionResult::drTrashed);
    TLocalDeletion deletion = DeleteLocalFile(Project, "sub/a file%.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Detail;
    EXPECT_EQ(deletion.Detail, Trash() + "/files/a file%.2.txt");
    EXPECT_EQ(ReadFile(Trash() + "/files/a file%.txt"), "one");
    EXPECT_EQ(ReadFile(Trash() + "/files/a file%.2.txt"), "two");
    EXPECT_EQ(OriginalPath(ReadFile(Trash() + "/info/a file%.2.txt.trashinfo")),
              fs::canonical(Project).string() + "/sub/a file%.txt");
}

// A file in files/ without its info file (another program's leftover) is
// still taken: the new file gets a numbered name and the old one stays as it is.
TEST_F(TrashTest, ANameInFilesWithoutAnInfoFileIsTakenToo) {
    WriteFile(Project + "/plain.txt", "new");
    WriteFile(Trash() + "/files/plain.txt", "left behind");
    fs::create_directories(Trash() + "/info");
    TLocalDeletion deletion = DeleteLocalFile(Project, "plain.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Detail;
    EXPECT_EQ(deletion.Detail, Trash() + "/files/plain.2.txt");
    EXPECT_EQ(ReadFile(Trash() + "/files/plain.txt"), "left behind");
    EXPECT_EQ(ReadFile(Trash() + "/files/plain.2.txt"), "new");
    EXPECT_FALSE(fs::exists(Trash() + "/info/plain.txt.trashinfo"));
    EXPECT_EQ(OriginalPath(ReadFile(Trash() + "/info/plain.2.txt.trashinfo")),
              fs::canonical(Project).string() + "/plain.txt");
}

TEST_F(TrashTest, ALinkGoesToTheTrashAndItsTargetStays) {
    ASSERT_EQ(DeleteLocalFile(Project, "link").Result, TDeletionResult::drTrashed);
    EXPECT_TRUE(fs::is_symlink(Trash() + "/files/link"));
    EXPECT_EQ(ReadFile(Secret), "secret");
}

TEST_F(TrashTest, FoldersAndPathsOutsideAreNeverTouched) {
    for (const std::string& name :
         {std::string("sub"), std::string("../outside/secret.txt"), Secret}) {
        EXPECT_EQ(DeleteLocalFile(Project, name).Result, TDeletionResult::drRefused) << name;
    }
    EXPECT_EQ(ReadFile(Project + "/sub/a file%.txt"), "two");
    EXPECT_EQ(ReadFile(Secret), "secret");
    EXPECT_FALSE(fs::exists(Trash() + "/files/sub"));
}

TEST_F(TrashTest, WithoutAUsableTrashTheFileIsDeletedForGood) {
    WriteFile(Dir.Path() + "/plain", "a file where the trash would go");
    test::TScopedEnv blocked("XDG_DATA_HOME", Dir.Path() + "/plain/data");
    TLocalDeletion deletion = DeleteLocalFile(Project, "a file%.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drDeletedForGood) << deletion.Detail;
    EXPECT_FALSE(fs::exists(Project + "/a file%.txt"));
    EXPECT_NE(deletion.Detail, "");
}

// A file on another file system goes to that file system's own trash folder.
TEST(TopTrash, AFileOnAnotherFileSystemGoesToItsTopFolder) {
    struct stat shm {};
    struct stat temp {};
    test::TTempDir dir;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.Path().c_str(), &temp) != 0 ||
        shm.st_dev == temp.st_dev || ::access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no second writable file system";
    }
    test::TScopedEnv data("XDG_DATA_HOME", dir.Path() + "/data");
    const std::string trash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    const bool trashExisted = fs::exists(trash);
    char pattern[] = "/dev/shm/brimlow-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string project = pattern;
    WriteFile(project + "/far.txt", "far");
    TLocalDeletion deletion = DeleteLocalFile(project, "far.txt");
    EXPECT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Detail;
    EXPECT_EQ(deletion.Detail.rfind(trash + "/files/far", 0), 0u) << deletion.Detail;
    const std::string where = deletion.Detail;
    EXPECT_EQ(ReadFile(where), "far");
    const std::string info = trash + "/info/" + fs::path(where).filename().string() + ".trashinfo";
    EXPECT_EQ(OriginalPath(ReadFile(info)), project + "/far.txt");
    fs::remove(where);
    fs::remove(info);
    if (!trashExisted) {
        fs::remove_all(trash);
    }
    fs::remove_all(project);
}

// A file system of the test's own: a small tmpfs mounted on a temporary
// folder for the life of the object. Mounting needs root; Mounted() tells.
class TOwnFileSystem {
public:
    TOwnFileSystem() {
        fs::create_directory(Top);
        IsMounted = ::mount("tmpfs", Top.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
    }
    ~TOwnFileSystem() {
        if (IsMounted) {
            ::umount2(Top.c_str(), MNT_DETACH);
        }
    }
    TOwnFileSystem(const TOwnFileSystem&) = delete;
    TOwnFileSystem& operator=(const TOwnFileSystem&) = delete;
    bool Mounted() const { return IsMounted; }

    test::TTempDir Dir;
    const std::string Top = Dir.Path() + "/top";

private:
    bool IsMounted = false;
};

// What the top folder of the other file system holds as ".Trash", and the
// trash the file must go to (relative to the top folder; "UID" is the user's).
struct TSharedTrashCase {
    const char* Name;
    std::function<void(const std::string& shared)> Make;
    const char* Expected;
};

void PrintTo(const TSharedTrashCase& trashCase, std::ostream* out) {
    *out << trashCase.Name;
}

class SharedTrashTest : public ::testing::TestWithParam<TSharedTrashCase> {};

// A shared .Trash is used only when it is a folder with the sticky bit (no
// link): in any other, users could remove or swap each other's trash.
TEST_P(SharedTrashTest, OnlyAStickyFolderIsShared) {
    TOwnFileSystem other;
    if (!other.Mounted()) {
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root)";
    }
    test::TScopedEnv data("XDG_DATA_HOME", other.Dir.Path() + "/data");
    GetParam().Make(other.Top + "/.Trash");
    WriteFile(other.Top + "/project/far.txt", "far");
    TLocalDeletion deletion = DeleteLocalFile(other.Top + "/project", "far.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Detail;
    std::string expected = other.Top + "/" + GetParam().Expected;
    expected.replace(expected.find("UID"), 3, std::to_string(::getuid()));
    EXPECT_EQ(deletion.Detail, expected + "/files/far.txt");
    EXPECT_EQ(ReadFile(expected + "/files/far.txt"), "far");
    EXPECT_TRUE(fs::exists(expected + "/info/far.txt.trashinfo"));
}

void SharedFolder(const std::string& path, fs::perms mode) {
    fs::create_directory(path);
    fs::permissions(path, mode);
}

INSTANTIATE_TEST_SUITE_P(
    TopTrash, SharedTrashTest,
    ::testing::Values(
        TSharedTrashCase{"Sticky",
                         [](const std::string& shared) {
                             SharedFolder(shared, fs::perms::all | fs::perms::sticky_bit);
                         },
                         ".Trash/UID"},
        TSharedTrashCase{"NotSticky",
                         [](const std::string& shared) { SharedFolder(shared, fs::perms::all); },
                         ".Trash-UID"},
        TSharedTrashCase{"LinkToAStickyFolder",
                         [](const std::string& shared) {
                             SharedFolder(shared + "-real", fs::perms::all | fs::perms::sticky_bit);
                             fs::create_directory_symlink(shared + "-real", shared);
                         },
                         ".Trash-UID"},
        TSharedTrashCase{"NoFolder", [](const std::string&) {}, ".Trash-UID"}),
    [](const ::testing::TestParamInfo<TSharedTrashCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace brimlow
