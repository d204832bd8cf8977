/*
 * Checks what is known and shown about the lock on an item. TLockState answers questions from its
 * flags and owner, LockDescription turns it into one line of text, and ItemLockOf derives it from
 * a status record. For the last, RecordWithLocks builds records holding this copy's lock, the
 * repository's lock, both or neither.
 */
#include "core/itemlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brimlow {
namespace {

TEST(ItemLockTest, DatesAndDescriptions) {
    // The date is cut to the minute, not rounded: 09:15:30 stays 09:15. Text that is not such a
    // date comes back unchanged.
    EXPECT_EQ(LockDateText("2024-05-02T09:15:30.123456Z"), "2024-05-02 09:15 UTC");
    EXPECT_EQ(LockDateText("yesterday"), "yesterday");
    EXPECT_EQ(LockDateText(""), "");

    TLockState lock;
    EXPECT_EQ(LockDescription(lock), "");
    lock.Owner = "alice";
    EXPECT_EQ(LockDescription(lock), "locked by alice");
    lock.Created = "2024-05-02T09:15:30.1Z";
    // The line break is two characters and each becomes a space, hence the two spaces expected in
    // "level 3  lighting", which keeps the description on one line.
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
    // Holding the lock here settles NeedsLock, so nothing remains to be done before editing. With
    // the lock held by alice below, the demand stays.
    TLockState mine{.Owner = "bob", .Here = true, .NeedsLock = true};
    EXPECT_FALSE(mine.HeldByOther());
    EXPECT_FALSE(mine.LockBeforeEditing());
    TLockState theirs{.Owner = "alice", .NeedsLock = true};
    EXPECT_TRUE(theirs.HeldByOther());
    EXPECT_TRUE(theirs.LockBeforeEditing());
    // A broken lock has no owner here, so it is shown without counting as locked.
    TLockState broken{.Broken = true};
    EXPECT_TRUE(broken.Shown());
    EXPECT_FALSE(broken.Locked());
}

// A record whose facts carry this copy's lock token and the repository's lock
// (an empty token: no such lock), from a scan that asked the repository or not.
TFileStatus RecordWithLocks(const std::string& hereToken, const std::string& reposToken,
                            bool asked = true) {
    TFileStatus record;
    record.Path = "art/level3.blend";
    record.Facts.ReposAsked = asked;
    // With neither lock the rare facts stay unset, so ItemLockOf is also tried on a record without
    // any.
    if (hereToken.empty() && reposToken.empty()) {
        return record;
    }
    TSharedRareFacts rare = TSharedRareFacts::Make();
    if (!hereToken.empty()) {
        // The two locks differ in owner, comment and date, so the tests can tell which one a value
        // was taken from.
        rare->HereLock = std::make_unique<TItemLock>(
            TItemLock{hereToken, "bob", "old comment", "2024-01-01T08:00:00.0Z"});
    }
    if (!reposToken.empty()) {
        rare->ReposLock = std::make_unique<TItemLock>(
            TItemLock{reposToken, "alice", "lighting", "2024-05-02T09:15:30.1Z"});
    }
    record.Facts.Rare = rare;
    return record;
}

TEST(ItemLockTest, LockOfARecordFromItsFacts) {
    struct TCase {
        const char* Name;
        std::string HereToken;
        std::string ReposToken;
        bool Locked;
        bool Here;
        bool Broken;
    };
    // Comparing tokens tells the cases apart. When this copy has t1 and the repository t2, the
    // item is locked, but not here, and this copy's lock is broken; with no repository lock it is
    // broken and not locked.
    const TCase cases[] = {
        {"no lock", "", "", false, false, false},
        {"held here", "t1", "t1", true, true, false},
        {"held by someone else", "", "t2", true, false, false},
        {"broken", "t1", "", false, false, true},
        {"stolen", "t1", "t2", true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLockState lock = ItemLockOf(RecordWithLocks(c.HereToken, c.ReposToken));
        EXPECT_EQ(lock.Locked(), c.Locked);
        EXPECT_EQ(lock.Here, c.Here);
        EXPECT_EQ(lock.Broken, c.Broken);
        EXPECT_FALSE(lock.NeedsLock);
        // Owner, comment and date are the repository's, never this copy's record.
        EXPECT_EQ(lock.Owner, c.Locked ? "alice" : "");
        EXPECT_EQ(lock.Comment, c.Locked ? "lighting" : "");
        EXPECT_EQ(lock.Created, c.Locked ? "2024-05-02T09:15:30.1Z" : "");
    }
}

// A scan without the repository knows this copy's lock only: it is shown as
// held here, never as broken or stolen.
TEST(ItemLockTest, AScanWithoutTheRepositoryNeverCallsALockBroken) {
    // The same tokens as the "broken" case above; only ReposAsked differs. The owner and comment
    // then come from this copy's own lock.
    TLockState mine = ItemLockOf(RecordWithLocks("t1", "", false));
    EXPECT_TRUE(mine.Here);
    EXPECT_FALSE(mine.Broken);
    EXPECT_EQ(mine.Owner, "bob");
    EXPECT_EQ(mine.Comment, "old comment");
    EXPECT_FALSE(ItemLockOf(RecordWithLocks("", "", false)).Shown());
}

}  // namespace
}  // namespace brimlow
