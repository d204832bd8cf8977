/*
 * Runs ReadWholeFile over the kinds of things a path can lead to and checks the three parts of its
 * answer: the bytes, whether the path was missing, and the reason for not reading. A table
 * supplies a maker function that sets up the path and the expected answer, and one parameterized
 * test runs each row in a fresh folder. Denied permission has its own test, since it depends on
 * the user running it.
 */
#include "base/atomicfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/svnsandbox.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;

const std::size_t MiB = 1024 * 1024;

// Make gets a path at which nothing exists yet and decides what will be there; doing nothing gives
// the missing case.
struct TReadCase {
    const char* Name;
    void (*Make)(const std::string& path);
    std::optional<std::string> Text;  // none: not read
    bool Missing;
    const char* Reason;
};

const TReadCase ReadCases[] = {
    {"Missing", [](const std::string&) {}, std::nullopt, true, "No such file or directory"},
    {"Empty", [](const std::string& p) { test::WriteFile(p, ""); }, "", false, ""},
    {"Bytes", [](const std::string& p) { test::WriteFile(p, std::string("a\0\r\n\xff", 5)); },
     std::string("a\0\r\n\xff", 5), false, ""},
    {"Link",
     [](const std::string& p) {
         // The link holds only the file name of its target, which the system resolves from the
         // link's own folder. The link is followed, so the target's bytes are expected.
         test::WriteFile(p + ".real", "linked");
         fs::create_symlink(fs::path(p + ".real").filename(), p);
     },
     "linked", false, ""},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, std::nullopt, false,
     "it is a folder"},
    {"Pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, std::nullopt, false,
     "it is not a regular file"},
    {"TooLarge", [](const std::string& p) { test::WriteFile(p, std::string(MiB + 1, 'x')); },
     std::nullopt, false, "it is larger than 1 MiB"},
    {"AtTheLimit", [](const std::string& p) { test::WriteFile(p, std::string(MiB, 'x')); },
     std::string(MiB, 'x'), false, ""},
};

class TReadWholeFileTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(TReadWholeFileTest, GivesTheBytesOrWhyNot) {
    test::TTempDir dir;
    std::string path = dir.Path() + "/file";
    GetParam().Make(path);
    // The second argument is the limit in MiB, and the limit itself is still allowed: 1048576
    // bytes are read, 1048577 are refused.
    TFileRead read = ReadWholeFile(path, 1);
    // An empty file gives a present but empty text, a refused one gives no text at all; comparing
    // the optionals keeps the two apart.
    EXPECT_EQ(read.Text, GetParam().Text);
    EXPECT_EQ(read.Missing, GetParam().Missing);
    EXPECT_EQ(read.Reason, GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(Files, TReadWholeFileTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReadWholeFile, AFileItMayNotReadGivesTheSystemsReason) {
    // Permission bits do not stop root, so the read below would succeed and the test would fail
    // for no good reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    test::TTempDir dir;
    std::string path = dir.Path() + "/secret";
    test::WriteFile(path, "x");
    fs::permissions(path, fs::perms::none);
    TFileRead read = ReadWholeFile(path, 1);
    EXPECT_FALSE(read.Text.has_value());
    EXPECT_FALSE(read.Missing);
    EXPECT_EQ(read.Reason, "Permission denied");
}

}  // namespace
}  // namespace brimlow
