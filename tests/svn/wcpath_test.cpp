/*
 * Pins down which path strings IsWorkingCopyPath accepts, each table row pairing a string with its
 * expected verdict.
 */
#include "svn/wcpath.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(WorkingCopyPathTest, OnlyRelativePathsInsideTheCopy) {
    // Whole parts between slashes decide: "sub/.." is refused although it only leads back to the
    // root, while ".svnx" and "a.." pass because they merely contain a refused name.
    struct TCase {
        const char* Path;
        bool Allowed;
    } cases[] = {
        {".", true},
        {"a.txt", true},
        {"dir/a.txt", true},
        {"..a", true},
        {"a..", true},
        {".svnx", true},
        {"dir/.svn.txt", true},
        {"back\\..\\x", true},  // one name: only "/" separates
        {"", false},
        {"/etc/passwd", false},
        {"/", false},
        {"..", false},
        {"../victim/x", false},
        {"sub/../../victim/x", false},
        {"sub/..", false},
        {"./a.txt", false},
        {"sub/./a.txt", false},
        {"sub//a.txt", false},
        {"sub/", false},
        {".svn", false},
        {".svn/wc.db", false},
        {"sub/.svn/pristine/ab/x", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsWorkingCopyPath(c.Path), c.Allowed) << c.Path;
    }
}

}  // namespace
}  // namespace brimlow
