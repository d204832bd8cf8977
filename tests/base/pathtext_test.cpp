/*
 * Checks the functions that take paths apart as plain text, without looking at the disk. Two
 * families are covered: splitting and comparing paths by single slashes, and handling file system
 * paths where doubled or trailing slashes carry no meaning. In both, a backslash is an ordinary
 * character of a name.
 */
#include "base/pathtext.h"

#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace brimlow {
namespace {

// The split is at the last slash: "dir/sub/a.txt" gives "dir/sub" and "a.txt", and "dir/" gives
// "dir" and an empty last part. "/root" has an empty parent, just as "root" would, so the parent
// alone does not tell that a path was absolute.
TEST(PathTextTest, OnlySlashSeparates) {
    struct TCase {
        const char* Path;
        const char* Parent;
        const char* Last;
        bool EndsInSeparator;
    } cases[] = {
        {"a.txt", "", "a.txt", false},
        {"dir/a.txt", "dir", "a.txt", false},
        {"dir/sub/a.txt", "dir/sub", "a.txt", false},
        {"back\\slash.txt", "", "back\\slash.txt", false},
        {"dir/back\\slash.txt", "dir", "back\\slash.txt", false},
        {"dir\\", "", "dir\\", false},
        {"dir/", "dir", "", true},
        {"/root", "", "root", false},
        {"", "", "", false},
        {".", "", ".", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ParentPath(c.Path), c.Parent) << c.Path;
        EXPECT_EQ(LastPathPart(c.Path), c.Last) << c.Path;
        EXPECT_EQ(EndsInSeparator(c.Path), c.EndsInSeparator) << c.Path;
    }
}

// A shared beginning is not enough: "src2" starts with "src" but no slash follows. A folder is not
// below itself, case counts, and the folder may carry its own trailing slash. "." holds the
// relative paths but not itself.
TEST(PathTextTest, BelowAFolderMeansAfterASeparator) {
    struct TCase {
        const char* Path;
        const char* Folder;
        bool Below;
    } cases[] = {
        {"src2", "src", false},     {"src/sub", "src", true},   {"SRC/sub", "src", false},
        {"src\\sub", "src", false}, {"src/sub", "src/", true},  {"src", "src", false},
        {"sr", "src", false},       {"doc/a.txt", ".", true},   {"readme.txt", ".", true},
        {".", ".", false},          {"src/sub/x", "src", true}, {"src/sub", "src/sub/x", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsBelowFolder(c.Path, c.Folder), c.Below) << c.Path << " in " << c.Folder;
    }
}

// One bad part refuses the whole path. Only a part that is exactly "." or ".." is refused, so
// ".hidden" and "..dots" pass; "a//b" and "a/" fail because they contain an empty part.
TEST(PathTextTest, RelativePartsRefuseEmptyDotAndAbsolute) {
    using TParts = std::vector<std::string_view>;
    struct TCase {
        const char* Path;
        std::optional<TParts> Parts;
    } cases[] = {
        {"a.txt", TParts{"a.txt"}},
        {"dir/sub/a.txt", TParts{"dir", "sub", "a.txt"}},
        {"back\\slash/x", TParts{"back\\slash", "x"}},
        {".hidden/..dots", TParts{".hidden", "..dots"}},
        {" blank /a ", TParts{" blank ", "a "}},
        {"", std::nullopt},
        {"/abs", std::nullopt},
        {"a//b", std::nullopt},
        {"a/", std::nullopt},
        {".", std::nullopt},
        {"a/./b", std::nullopt},
        {"../a", std::nullopt},
        {"a/..", std::nullopt},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RelativePathParts(c.Path), c.Parts) << c.Path;
    }
}

// For "/a//b" the folder above is "/a", with both slashes gone, while trimming leaves the inner
// pair alone. The root survives trimming, "///" becoming "/", and has nothing above it.
TEST(PathTextTest, FileSystemPathsIgnoreDoubledAndTrailingSeparators) {
    struct TCase {
        const char* Path;
        const char* Above;
        const char* Trimmed;
    } cases[] = {
        {"/a/b", "/a", "/a/b"},
        {"/a/b//", "/a", "/a/b"},
        {"/a//b", "/a", "/a//b"},
        {"/a", "/", "/a"},
        {"//a", "/", "//a"},
        {"/", "", "/"},
        {"///", "", "/"},
        {"a//b/", "a", "a//b"},
        {"a", "", "a"},
        {"a/", "", "a"},
        {"", "", ""},
        {"/x\\y/z", "/x\\y", "/x\\y/z"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FolderAbove(c.Path), c.Above) << c.Path;
        EXPECT_EQ(WithoutTrailingSeparators(c.Path), c.Trimmed) << c.Path;
    }
}

}  // namespace
}  // namespace brimlow
