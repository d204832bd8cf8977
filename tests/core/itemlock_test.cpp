#include "core/itemlock.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(ItemLockTest, DatesAndDescriptions) {
    EXPECT_EQ(LockDateText("2024-05-02T09:15:30.123456Z"), "2024-05-02 09:15 UTC");
    EXPECT_EQ(LockDateText("yesterday"), "yesterday");
    EXPECT_EQ(LockDateText(""), "");

    TItemLock lock;
    EXPECT_EQ(LockDescription(lock), "");
    lock.Owner = "alice";
    EXPECT_EQ(LockDescription(lock), "locked by alice");
    lock.Created = "2024-05-02T09:15:30.1Z";
    lock.Comment = "level 3\r\nlighting";
    EXPECT_EQ(LockDescription(lock),
              "locked by alice since 2024-05-02 09:15 UTC: level 3  lighting");
}

TEST(ItemLockTest, WhatTheFlagsMean) {
    TItemLock free;
    EXPECT_FALSE(free.Shown());
    TItemLock needsLock{.NeedsLock = true};
    EXPECT_TRUE(needsLock.LockBeforeEditing());
    EXPECT_TRUE(needsLock.Shown());
    TItemLock mine{.Owner = "bob", .Here = true, .NeedsLock = true};
    EXPECT_FALSE(mine.HeldByOther());
    EXPECT_FALSE(mine.LockBeforeEditing());
    TItemLock theirs{.Owner = "alice", .NeedsLock = true};
    EXPECT_TRUE(theirs.HeldByOther());
    EXPECT_TRUE(theirs.LockBeforeEditing());
    TItemLock broken{.Broken = true};
    EXPECT_TRUE(broken.Shown());
    EXPECT_FALSE(broken.Locked());
}

}  // namespace
}  // namespace brimlow
