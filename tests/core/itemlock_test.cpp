#include "core/itemlock.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

TEST(ItemLockTest, DatesAndDescriptions) {
    EXPECT_EQ(LockDateText("2024-05-02T09:15:30.123456Z"), "2024-05-02 09:15 UTC");
    EXPECT_EQ(LockDateText("yesterday"), "yesterday");
    EXPECT_EQ(LockDateText(""), "");

    TLockState lock;
    EXPECT_EQ(LockDescription(lock), "");
    lock.Owner = "alice";
    EXPECT_EQ(LockDescription(lock), "locked by alice");
    lock.Created = "2024-05-02T09:15:30.1Z";
    lock.Comment = "level 3\r\nlighting";
    EXPECT_EQ(LockDescription(lock),
              "locked by alice since 2024-05-02 09:15 UTC: level 3  lighting");
}

TEST(ItemLockTest, WhatTheFlagsMean) {
    TLockState free;
    EXPECT_FALSE(free.Shown());
    TLockState needsLock{.NeedsLock = true};
    EXPECT_TRUE(needsLock.LockBeforeEditing());
    EXPECT_TRUE(needsLock.Shown());
    TLockState mine{.Owner = "bob", .Here = true, .NeedsLock = true};
    EXPECT_FALSE(mine.HeldByOther());
    EXPECT_FALSE(mine.LockBeforeEditing());
    TLockState theirs{.Owner = "alice", .NeedsLock = true};
    EXPECT_TRUE(theirs.HeldByOther());
    EXPECT_TRUE(theirs.LockBeforeEditing());
    TLockState broken{.Broken = true};
    EXPECT_TRUE(broken.Shown());
    EXPECT_FALSE(broken.Locked());
}

}  // namespace
}  // namespace brimlow
