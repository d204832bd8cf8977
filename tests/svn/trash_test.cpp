// The local deletion moves files to the user's trash, where a file manager
// finds them with their original path and can put them back.
#include "svn/trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scopedenv.h"
#include "support/scopedmount.h"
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
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    EXPECT_FALSE(fs::exists(Project + "/a file%.txt"));
    EXPECT_EQ(deletion.Where, Trash() + "/files/a file%.txt");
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
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    EXPECT_EQ(deletion.Where, Trash() + "/files/a file%.2.txt");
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
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    EXPECT_EQ(deletion.Where, Trash() + "/files/plain.2.txt");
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

TEST_F(TrashTest, ATrashThatCannotBeMadeLeavesTheFileInPlace) {
    WriteFile(Dir.Path() + "/plain", "a file where the trash would go");
    test::TScopedEnv blocked("XDG_DATA_HOME", Dir.Path() + "/plain/data");
    EXPECT_TRUE(DeletionGoesToTrash(Project, "a file%.txt"));
    TLocalDeletion deletion = DeleteLocalFile(Project, "a file%.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drNotTrashed) << deletion.Reason;
    EXPECT_EQ(ReadFile(Project + "/a file%.txt"), "one");
    EXPECT_THAT(deletion.Reason, HasSubstr("/plain/data/Trash cannot be made: Not a directory"));
}

// Where a file goes, decided from the facts alone: a trash folder inside the
// project is never chosen.
TEST(TrashPlaces, ATrashInsideTheProjectIsNeverChosen) {
    const std::string home = "/home/u/.local/share/Trash";
    struct TCase {
        const char* What;
        TTrashFacts Facts;
        std::vector<TTrashPlace> Places;
    };
    const TCase cases[] = {
        {"home file system", {home, true, "/", "/.Trash-1000", "/home/u/wc"}, {{home, "", false}}},
        {"a project below a volume's top",
         {home, false, "/mnt/usb", "/mnt/usb/.Trash-1000", "/mnt/usb/wc"},
         {{"/mnt/usb/.Trash-1000", "/mnt/usb", false}, {home, "", true}}},
        {"a project at a volume's top",
         {home, false, "/mnt/usb", "/mnt/usb/.Trash-1000", "/mnt/usb"},
         {{home, "", true}}},
        {"a shared trash at the top",
         {home, false, "/mnt/usb", "/mnt/usb/.Trash/1000", "/mnt/usb"},
         {{home, "", true}}},
        {"a volume mounted inside the project",
         {home, false, "/home/u/wc/disk", "/home/u/wc/disk/.Trash-1000", "/home/u/wc"},
         {{home, "", true}}},
        {"a neighbour whose name starts alike",
         {home, false, "/mnt/usb2", "/mnt/usb2/.Trash-1000", "/mnt/usb"},
         {{"/mnt/usb2/.Trash-1000", "/mnt/usb2", false}, {home, "", true}}},
        {"no home trash, a project at a volume's top",
         {std::nullopt, false, "/mnt/usb", "/mnt/usb/.Trash-1000", "/mnt/usb"},
         {}},
        {"the home trash inside the project",
         {home, true, "/", "/.Trash-1000", "/home/u"},
         {{"/.Trash-1000", "/", false}}},
        {"a project that is the whole system", {home, true, "/", "/.Trash-1000", "/"}, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseTrashPlaces(c.Facts), c.Places) << c.What;
    }
}

TEST(TrashPlaces, OnlyTheTopTrashFoldersAreTrashNames) {
    for (const char* name : {".Trash", ".Trash-0", ".Trash-1000"}) {
        EXPECT_TRUE(IsTopTrashFolderName(name)) << name;
    }
    for (const char* name :
         {".Trash/1000", ".Trash-0/files/a", "sub/.Trash-0", ".Trashy", "Trash"}) {
        EXPECT_FALSE(IsTopTrashFolderName(name)) << name;
    }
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
    EXPECT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    EXPECT_EQ(deletion.Where.rfind(trash + "/files/far", 0), 0u) << deletion.Reason;
    const std::string where = deletion.Where;
    EXPECT_EQ(ReadFile(where), "far");
    const std::string info = trash + "/info/" + fs::path(where).filename().string() + ".trashinfo";
    // a top-directory trash records the path relative to its top folder
    EXPECT_EQ(OriginalPath(ReadFile(info)), project.substr(std::strlen("/dev/shm/")) + "/far.txt");
    fs::remove(where);
    fs::remove(info);
    if (!trashExisted) {
        fs::remove_all(trash);
    }
    fs::remove_all(project);
}

// Files on a file system of their own (a tmpfs): the trash never lands inside
// the project, a full disk or a read-only trash leaves the file in place, and
// a file is always either in a trash with a whole info file or where it was.
class MountedTrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Disk.Mounted()) {
            GTEST_SKIP() << Disk.Why();
        }
    }
    // The .trashinfo files below `trash`.
    static std::vector<std::string> InfoFiles(const std::string& trash) {
        std::vector<std::string> names;
        if (fs::is_directory(trash + "/info")) {
            for (const auto& entry : fs::directory_iterator(trash + "/info")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }
    // The one rule after any deletion of `path` (content `content`).
    void ExpectInTrashOrInPlace(const TLocalDeletion& deletion, const std::string& path,
                                const std::string& content, const std::string& trash) {
        if (deletion.Result == TDeletionResult::drTrashed) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
            EXPECT_EQ(ReadFile(deletion.Where), content);
            const std::string info = fs::path(deletion.Where).filename().string() + ".trashinfo";
            EXPECT_THAT(ReadFile(trash + "/info/" + info), HasSubstr("\nDeletionDate="));
        } else {
            EXPECT_EQ(deletion.Result, TDeletionResult::drNotTrashed) << deletion.Reason;
            EXPECT_EQ(ReadFile(path), content) << deletion.Reason;
            EXPECT_THAT(InfoFiles(trash), ::testing::IsEmpty()) << deletion.Reason;
            if (fs::is_directory(trash + "/files")) {
                EXPECT_TRUE(fs::is_empty(trash + "/files")) << deletion.Reason;
            }
        }
    }
    // Fills the disk until a write fails.
    void Fill(const std::string& filler) {
        FILE* file = std::fopen(filler.c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() &&
               std::fflush(file) == 0) {
        }
        std::fclose(file);
    }

    test::TTempDir Dir;
    test::TScopedEnv Data{"XDG_DATA_HOME", Dir.Path() + "/data"};
    std::string Top = Dir.Path() + "/disk";
    test::TScopedTmpfs Disk{Top, 1024};
    std::string TopTrash = Top + "/.Trash-" + std::to_string(::getuid());
};

TEST_F(MountedTrashTest, AProjectAtTheTopOfItsFileSystemNeverHoldsTheTrash) {
    WriteFile(Top + "/a.txt", "mine");
    fs::permissions(Top + "/a.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("a.txt", Top + "/link");
    EXPECT_TRUE(DeletionGoesToTrash(Top, "a.txt"));
    EXPECT_EQ(DeletionWords(Top, "a.txt").Heading, "These files will be moved to the trash");
    EXPECT_EQ(DeletionWords(Top, "a.txt").Short, "moved to the trash");
    TLocalDeletion deletion = DeleteLocalFile(Top, "a.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    const std::string home = Dir.Path() + "/data/Trash";
    EXPECT_EQ(deletion.Where, home + "/files/a.txt");
    ExpectInTrashOrInPlace(deletion, Top + "/a.txt", "mine", home);
    EXPECT_EQ(fs::status(deletion.Where).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(OriginalPath(ReadFile(home + "/info/a.txt.trashinfo")),
              fs::canonical(Top).string() + "/a.txt");
    ASSERT_EQ(DeleteLocalFile(Top, "link").Result, TDeletionResult::drTrashed);
    EXPECT_EQ(fs::read_symlink(home + "/files/link"), "a.txt");
    for (const auto& entry : fs::directory_iterator(Top)) {
        ADD_FAILURE() << "left in the project: " << entry.path();
    }
}

TEST_F(MountedTrashTest, AProjectBelowTheTopUsesTheTopTrashWithARelativePath) {
    WriteFile(Top + "/wc/sub/b.txt", "bee");
    TLocalDeletion deletion = DeleteLocalFile(Top + "/wc", "sub/b.txt");
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    EXPECT_EQ(deletion.Where, TopTrash + "/files/b.txt");
    ExpectInTrashOrInPlace(deletion, Top + "/wc/sub/b.txt", "bee", TopTrash);
    EXPECT_THAT(ReadFile(TopTrash + "/info/b.txt.trashinfo"), HasSubstr("\nPath=wc/sub/b.txt\n"));
}

TEST_F(MountedTrashTest, WithNoTrashAtAllTheFileIsDeletedForGood) {
    test::TScopedEnv home("HOME", "");
    Data.Set("");
    WriteFile(Top + "/c.txt", "sea");
    EXPECT_FALSE(DeletionGoesToTrash(Top, "c.txt"));
    // the question before the batch names exactly that
    EXPECT_EQ(DeletionWords(Top, "c.txt").Heading,
              "These files will be deleted for good: no trash can take them");
    EXPECT_EQ(DeletionWords(Top, "c.txt").Short, "deleted for good: no trash can take it");
    TLocalDeletion deletion = DeleteLocalFile(Top, "c.txt");
    EXPECT_EQ(deletion.Result, TDeletionResult::drDeletedForGood);
    EXPECT_EQ(deletion.Reason, "no trash can take it");
    EXPECT_TRUE(fs::is_empty(Top));
}

TEST_F(MountedTrashTest, AFullDiskLeavesTheFileInPlace) {
    // The home trash on the full disk itself: its info file cannot be written.
    Data.Set(Top + "/data");
    const std::string home = Top + "/data/Trash";
    fs::create_directories(home + "/files");
    fs::create_directories(home + "/info");
    WriteFile(Top + "/wc/d.txt", "dee");
    Fill(Top + "/filler");
    TLocalDeletion deletion = DeleteLocalFile(Top + "/wc", "d.txt");
    EXPECT_THAT(deletion.Reason, HasSubstr("No space left on device"));
    ExpectInTrashOrInPlace(deletion, Top + "/wc/d.txt", "dee", home);
}

TEST_F(MountedTrashTest, ACopyThatDoesNotFitLeavesTheFileInPlace) {
    // The project at the top of the disk; the home trash on a small disk of its
    // own with room for the info file, not for the file.
    test::TScopedTmpfs small(Dir.Path() + "/small", 64);
    ASSERT_TRUE(small.Mounted()) << small.Why();
    Data.Set(Dir.Path() + "/small");
    const std::string big(256 * 1024, 'b');
    WriteFile(Top + "/big.bin", big);
    TLocalDeletion deletion = DeleteLocalFile(Top, "big.bin");
    EXPECT_THAT(deletion.Reason, HasSubstr("No space left on device"));
    ExpectInTrashOrInPlace(deletion, Top + "/big.bin", big, Dir.Path() + "/small/Trash");
}

TEST_F(MountedTrashTest, AReadOnlyTrashLeavesTheFileInPlace) {
    // the whole trash read-only (no info file can be written), or only its
    // files folder (the info file is written, the move fails)
    for (const std::string& readOnly : {"", "/files"}) {
        SCOPED_TRACE("Trash" + readOnly);
        test::TScopedTmpfs inner(Top + "/inner", 1024);  // a fresh home trash each time
        Data.Set(Top + "/inner/data");
        const std::string trash = Top + "/inner/data/Trash";
        const std::string folder = trash + readOnly;
        fs::create_directories(trash + "/files");
        fs::create_directories(trash + "/info");
        WriteFile(Top + "/inner/wc/e.txt", "ee");
        // a read-only bind mount: root writes into a folder of mode 0500 all the same
        const bool made = inner.MakeReadOnly(folder);
        ASSERT_TRUE(made) << "no read-only folder: " << std::strerror(errno);
        TLocalDeletion deletion = DeleteLocalFile(Top + "/inner/wc", "e.txt");
        EXPECT_EQ(deletion.Result, TDeletionResult::drNotTrashed) << deletion.Reason;
        ExpectInTrashOrInPlace(deletion, Top + "/inner/wc/e.txt", "ee", trash);
    }
}

// A file system of the test's own: a small tmpfs mounted on a temporary
// folder for the life of the object. Mounting needs root; Mounted() tells.
struct TOwnFileSystem {
    bool Mounted() const { return Disk.Mounted(); }

    test::TTempDir Dir;
    const std::string Top = Dir.Path() + "/top";
    test::TScopedTmpfs Disk{Top, 1024};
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
    ASSERT_EQ(deletion.Result, TDeletionResult::drTrashed) << deletion.Reason;
    std::string expected = other.Top + "/" + GetParam().Expected;
    expected.replace(expected.find("UID"), 3, std::to_string(::getuid()));
    EXPECT_EQ(deletion.Where, expected + "/files/far.txt");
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
