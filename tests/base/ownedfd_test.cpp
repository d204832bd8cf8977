/*
 * Checks that file descriptors and folder listings are closed by their owners: at the end of a
 * scope, when an exception passes, on assignment and on an explicit Close. The tests keep a copy
 * of the bare number and ask the system about it afterwards.
 */
#include "base/ownedfd.h"

#include <fcntl.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

namespace brimlow {
namespace {

// Reading the descriptor flags changes nothing and fails for a number that is not open.
bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

int OpenSomething() {
    return ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TEST(OwnedFdTest, ClosesWhenAnExceptionPasses) {
    int fd = -1;
    try {
        TOwnedFd owner(OpenSomething());
        fd = owner.Fd;
        ASSERT_TRUE(IsOpen(fd));
        throw std::runtime_error("listing failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(IsOpen(fd));
}

TEST(OwnedFdTest, MovingHandsOverAndCloseReportsOnce) {
    TOwnedFd first(OpenSomething());
    int fd = first.Fd;
    TOwnedFd second(std::move(first));
    // The source gives up its number, otherwise two owners would close the same descriptor.
    EXPECT_EQ(first.Fd, -1);
    EXPECT_EQ(second.Fd, fd);
    first = std::move(second);
    EXPECT_EQ(first.Fd, fd);
    EXPECT_TRUE(IsOpen(fd));
    EXPECT_EQ(first.Close(), 0);
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(first.Close(), 0);  // nothing held: nothing closed twice
    TOwnedFd replaced(OpenSomething());
    int old = replaced.Fd;
    // The new descriptor is opened while the old one is still held, so the numbers must differ;
    // the assignment then closes the old one.
    replaced = TOwnedFd(OpenSomething());
    EXPECT_NE(replaced.Fd, old);
    EXPECT_FALSE(IsOpen(old));
}

TEST(OwnedFdTest, FolderListingClosesWithItsOwner) {
    int fd = -1;
    {
        TOwnedDir dir(::opendir("/"));
        ASSERT_TRUE(dir);
        fd = ::dirfd(dir.get());
        EXPECT_TRUE(IsOpen(fd));
    }
    EXPECT_FALSE(IsOpen(fd));
}

}  // namespace
}  // namespace brimlow
