// Locks against real repositories with two users: svnserve with a password file
// (alice and bob), and file:// where svn takes the user from --username.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "recordingbackend.h"
#include "support/svnsandbox.h"
#include "support/svnservers.h"
#include "svn/svnaccesssession.h"

namespace brimlow {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

bool Writable(const std::string& path) {
    // Looks at the owner's permission bit instead of opening the file, because a superuser could
    // open a read-only file for writing.
    return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

// Force stays off unless a caller asks for it. UpdateFirst is not set here; the test that needs it
// sets it on the returned request.
TLockRequest Request(std::vector<std::string> paths, std::string comment = {}, bool force = false) {
    TLockRequest request;
    request.Paths = std::move(paths);
    request.Comment = std::move(comment);
    request.Force = force;
    return request;
}

// Bob's back end on svnserve: his sign-in is given whenever svn asks.
struct TBobBackEnd : test::TRecordingBackEnd {
    explicit TBobBackEnd(const std::string& wc) : TRecordingBackEnd(wc) {
        Callback.OnAskDialog = [this](TPlainCallback*, const TDialogDescription& question,
                                      const std::vector<std::string>&, TDialogResult& result) {
            // Counted before the kind is looked at, so a question other than the sign-in raises
            // the number too, though its result is left untouched.
            ++Questions;
            if (question.Kind == SignInQuestionKind) {
                result = SignInAnswer(test::OtherUser, test::OtherPassword);
            }
        };
    }
    int Questions = 0;
};

class LocksOnServerTest : public testing::Test {
protected:
    void SetUp() override {
        // The session is shared by the whole process. A sign-in left in it could spare bob the
        // question that the tests count.
        TSvnAccessSession::Instance().Clear();
        Alice = Server.CheckOut("alice");
        Bob = Server.CheckOut("bob");
        test::WriteFile(Alice + "/art.psd", "layers\n");
        // The order matters: a property can be set only on a versioned file, and the commit must
        // carry both the file and the property.
        Server.SignedInSvn(Alice, {"add", "-q", "art.psd"});
        Server.SignedInSvn(Alice, {"propset", "-q", NeedsLockProperty, "*", "art.psd"});
        Server.SignedInSvn(Alice, {"commit", "-q", "-m", "art"});
        // Bob's copy was checked out before art.psd was committed, so he gets the file, read-only,
        // with this update.
        Server.SignedInSvnAs(test::OtherUser, test::OtherPassword, Bob, {"update", "-q"});
    }
    void TearDown() override { TSvnAccessSession::Instance().Clear(); }

    test::TSvnServeServer Server;
    // Paths of the two working copies, filled in by SetUp.
    std::string Alice;
    std::string Bob;
};

TEST_F(LocksOnServerTest, BobLocksANeedsLockFileSignedInAndUnlocksIt) {
    const std::string art = Bob + "/art.psd";
    ASSERT_FALSE(Writable(art)) << "svn keeps a needs-lock file read-only until it is locked";
    TBobBackEnd bob(Bob);
    TLockResult locked = bob.Vc.Lock(Request({"art.psd"}, "retouching the sky"));
    ASSERT_TRUE(locked.Done()) << locked.Reason << bob.Log;
    EXPECT_EQ(bob.Questions, 1);  // the sign-in, once
    EXPECT_TRUE(Writable(art));

    TLockState lock = bob.Vc.ReadLock("art.psd");
    EXPECT_EQ(lock.Owner, test::OtherUser);
    EXPECT_EQ(lock.Comment, "retouching the sky");
    EXPECT_TRUE(lock.Here);
    EXPECT_FALSE(lock.Broken);
    EXPECT_TRUE(lock.NeedsLock);
    // NeedsLock stays true while the lock is held, as it speaks of the file. LockBeforeEditing
    // turns false because bob has the lock already, and true again after the unlock below.
    EXPECT_FALSE(lock.LockBeforeEditing());
    // With -r HEAD svn asks the repository, so this shows the lock exists there and not just in
    // bob's copy.
    EXPECT_THAT(Server.SignedInSvn(Alice, {"info", "-r", "HEAD", "art.psd"}),
                HasSubstr("Lock Owner: bob"));

    TLockResult unlocked = bob.Vc.Unlock(Request({"art.psd"}));
    ASSERT_TRUE(unlocked.Done()) << unlocked.Reason;
    lock = bob.Vc.ReadLock("art.psd");
    EXPECT_FALSE(lock.Locked());
    EXPECT_TRUE(lock.LockBeforeEditing());
    EXPECT_FALSE(Writable(art));
}

TEST_F(LocksOnServerTest, AlicesLockIsSeenByBobAndStolenOnlyWithForce) {
    // The line break in the comment is deliberate: ReadLock must return it unchanged, while
    // LockDescription puts the comment on one line with a space in its place.
    Server.SignedInSvn(Alice, {"lock", "-q", "-m", "new level\nfor the demo", "art.psd"});
    TBobBackEnd bob(Bob);
    TLockState seen = bob.Vc.ReadLock("art.psd");
    EXPECT_EQ(seen.Owner, test::ServerUser);
    EXPECT_EQ(seen.Comment, "new level\nfor the demo");
    EXPECT_FALSE(seen.Created.empty());
    EXPECT_FALSE(seen.Here);
    EXPECT_TRUE(seen.HeldByOther());
    EXPECT_THAT(LockDescription(seen),
                testing::MatchesRegex("locked by alice since [0-9-]+ [0-9:]+ UTC: new level for "
                                      "the demo"));

    TLockResult refused = bob.Vc.Lock(Request({"art.psd"}, "mine"));
    EXPECT_EQ(refused.Outcome, TLockOutcome::LockedByOther) << refused.Reason;
    EXPECT_THAT(refused.Reason, HasSubstr("alice"));
    // A refused lock must leave the file read-only, or bob could edit what alice holds.
    EXPECT_FALSE(Writable(Bob + "/art.psd"));

    // The third argument is the force flag; without it the same request was refused above.
    TLockResult stolen = bob.Vc.Lock(Request({"art.psd"}, "mine now", true));
    ASSERT_TRUE(stolen.Done()) << stolen.Reason;
    EXPECT_EQ(bob.Vc.ReadLock("art.psd").Owner, test::OtherUser);
    EXPECT_TRUE(Writable(Bob + "/art.psd"));

    // Alice's copy still holds her token: her lock reads as broken, now bob's.
    test::TRecordingBackEnd alice(Alice);
    TLockState hers = alice.Vc.ReadLock("art.psd");
    EXPECT_TRUE(hers.Broken);
    EXPECT_FALSE(hers.Here);
    EXPECT_EQ(hers.Owner, test::OtherUser);
}

TEST_F(LocksOnServerTest, BobBreaksAlicesLockOnlyWithForce) {
    Server.SignedInSvn(Alice, {"lock", "-q", "-m", "mine", "readme.txt"});
    TBobBackEnd bob(Bob);
    // Bob's copy holds no token for this lock, so a plain unlock is refused and, as the next check
    // shows, alice's lock stays in place.
    TLockResult refused = bob.Vc.Unlock(Request({"readme.txt"}));
    EXPECT_EQ(refused.Outcome, TLockOutcome::NotLockedHere) << refused.Reason;
    EXPECT_TRUE(bob.Vc.ReadLock("readme.txt").HeldByOther());

    TLockResult broken = bob.Vc.Unlock(Request({"readme.txt"}, {}, true));
    ASSERT_TRUE(broken.Done()) << broken.Reason;
    EXPECT_FALSE(bob.Vc.ReadLock("readme.txt").Locked());
    test::TRecordingBackEnd alice(Alice);
    TLockState hers = alice.Vc.ReadLock("readme.txt");
    // Broken and not locked: her token is void and nobody holds the file, unlike the stolen lock,
    // where the new owner is reported.
    EXPECT_TRUE(hers.Broken);
    EXPECT_FALSE(hers.Locked());
}

// file:// repositories: svn takes the lock owner from --username.
class LocksOnFileRepositoryTest : public testing::Test {
protected:
    test::TSvnSandbox Box;

    // Commits readme.txt's local change as the changes page's "Do It!" does.
    std::string CommitReadme(bool keepLocks, const std::string& content) {
        Box.Write(Box.Local, "readme.txt", content);
        // A new back end for each commit, so the console text holds this batch alone. It can use a
        // lock taken through another back end, because svn stores the token in the working copy.
        test::TRecordingBackEnd batch(Box.Local);
        batch.Vc.KeepLocks = keepLocks;
        TFileStatus record;
        record.Path = "readme.txt";
        record.Root = MakeRootPath(Box.Local);
        record.State = TFileState::fsChangedLocally;
        record.Action = TFileAction::faUpload;
        batch.Vc.BeginChanges();
        batch.Vc.AddChange(record);
        EXPECT_TRUE(batch.Vc.ApplyChanges("with the lock"));
        EXPECT_TRUE(batch.Vc.Outcome.Done()) << batch.Log;
        return batch.Console;
    }
};

TEST_F(LocksOnFileRepositoryTest, ACommitReleasesTheLockUnlessTheUserKeepsIt) {
    test::TRecordingBackEnd vc(Box.Local);
    ASSERT_TRUE(vc.Vc.Lock(Request({"readme.txt"}, "editing")).Done());
    std::string console = CommitReadme(false, "first edit\n");
    // svn releases locks on commit by itself, so releasing needs no option and only keeping one
    // does.
    EXPECT_THAT(console, testing::Not(HasSubstr("--no-unlock")));
    EXPECT_FALSE(vc.Vc.ReadLock("readme.txt").Locked());

    ASSERT_TRUE(vc.Vc.Lock(Request({"readme.txt"}, "editing more")).Done());
    console = CommitReadme(true, "second edit\n");
    EXPECT_THAT(console, HasSubstr("--no-unlock"));
    TLockState kept = vc.Vc.ReadLock("readme.txt");
    EXPECT_TRUE(kept.Here);
    EXPECT_EQ(kept.Comment, "editing more");
    // The sandbox starts at revision 1, the first edit made 2 and the second 3, so r3 proves that
    // the commit with the kept lock arrived.
    EXPECT_THAT(Box.Svn(Box.Temp(), {"log", "-q", Box.RepoUrl + "/readme.txt"}), HasSubstr("r3"));
}

TEST_F(LocksOnFileRepositoryTest, AnOutOfDateFileIsRecognisedAndLockedAfterItsUpdate) {
    Box.Write(Box.Other, "readme.txt", "newer\n");
    Box.CommitAll(Box.Other);
    test::TRecordingBackEnd vc(Box.Local);
    // The other copy has committed a newer version that this copy has not received, and svn
    // refuses to lock a file that is out of date.
    TLockResult stale = vc.Vc.Lock(Request({"readme.txt"}, "too late"));
    EXPECT_EQ(stale.Outcome, TLockOutcome::OutOfDate) << stale.Reason;
    EXPECT_THAT(stale.Reason, HasSubstr("W160042"));

    TLockRequest again = Request({"readme.txt"}, "after the update");
    again.UpdateFirst = true;
    TLockResult locked = vc.Vc.Lock(again);
    ASSERT_TRUE(locked.Done()) << locked.Reason << vc.Log;
    // The colleague's text in the local file proves that the update ran as part of the lock
    // request.
    EXPECT_EQ(test::ReadFile(Box.Local + "/readme.txt"), "newer\n");
    EXPECT_TRUE(vc.Vc.ReadLock("readme.txt").Here);
}

TEST_F(LocksOnFileRepositoryTest, AColleaguesLockIsStolenAndBroken) {
    Box.Svn(Box.Other, {"lock", "-q", "--username", "alice", "-m", "hers", "readme.txt"});
    test::TRecordingBackEnd vc(Box.Local);
    TLockState seen = vc.Vc.ReadLock("readme.txt");
    EXPECT_EQ(seen.Owner, "alice");
    EXPECT_EQ(seen.Comment, "hers");
    EXPECT_TRUE(seen.HeldByOther());

    EXPECT_EQ(vc.Vc.Unlock(Request({"readme.txt"})).Outcome, TLockOutcome::NotLockedHere);
    ASSERT_TRUE(vc.Vc.Unlock(Request({"readme.txt"}, {}, true)).Done());
    EXPECT_FALSE(vc.Vc.ReadLock("readme.txt").Locked());

    // Possible only because the forced unlock above freed the file; this second lock is there to
    // be stolen.
    Box.Svn(Box.Other, {"lock", "-q", "--username", "alice", "-m", "again", "readme.txt"});
    ASSERT_TRUE(vc.Vc.Lock(Request({"readme.txt"}, "taken", true)).Done());
    TLockState taken = vc.Vc.ReadLock("readme.txt");
    EXPECT_TRUE(taken.Here);
    EXPECT_EQ(taken.Comment, "taken");
}

// A lock is judged broken only when the repository was asked: a scan or a read
// without it shows this copy's lock as held.
TEST_F(LocksOnFileRepositoryTest, ALockBrokenElsewhereIsBrokenOnlyWhenTheRepositorySaysSo) {
    test::TRecordingBackEnd vc(Box.Local);
    ASSERT_TRUE(vc.Vc.Lock(Request({"readme.txt"}, "mine")).Done()) << vc.Log;
    // Unlocking by URL removes the lock in the repository and leaves this copy's token in place,
    // which is the disagreement both cases start from.
    Box.Svn(Box.Other, {"unlock", "-q", "--force", Box.RepoUrl + "/readme.txt"});
    const std::string repo = Box.Temp() + "/repo";
    struct TCase {
        const char* Name;
        bool Reachable;
        bool Broken;
    };
    // The repository's answer makes the difference: asked, it knows no such lock and the token
    // reads as broken; offline, the token is all there is and counts as held.
    for (const TCase& c : {TCase{"asked", true, true}, TCase{"offline", false, false}}) {
        SCOPED_TRACE(c.Name);
        if (!c.Reachable) {
            fs::rename(repo, repo + "-away");
        }
        // A new back end for each case, so that RepositoryUnreachable comes from this scan.
        test::TRecordingBackEnd scan(Box.Local);
        TFileStatusList list;
        ASSERT_TRUE(scan.Vc.GetStatus(list)) << scan.Log;
        EXPECT_EQ(scan.Vc.RepositoryUnreachable, !c.Reachable);
        auto readme = std::find_if(list.begin(), list.end(),
                                   [](const auto& record) { return record->Path == "readme.txt"; });
        ASSERT_NE(readme, list.end());
        // The state drawn from the scanned record and the one from ReadLock below come by
        // different ways and must agree.
        const TLockState scanned = ItemLockOf(**readme);
        EXPECT_EQ(scanned.Broken, c.Broken);
        EXPECT_EQ(scanned.Here, !c.Broken);
        const TLockState read = scan.Vc.ReadLock("readme.txt");
        EXPECT_EQ(read.Broken, c.Broken);
        EXPECT_EQ(read.Here, !c.Broken);
        // Offline the lock still has an owner and a comment, kept in the working copy, so they can
        // be compared. The folder is then moved back so the sandbox is whole again.
        if (!c.Reachable) {
            EXPECT_EQ(scanned.Owner, read.Owner);
            EXPECT_EQ(scanned.Comment, "mine");
            fs::rename(repo + "-away", repo);
        }
    }
}

}  // namespace
}  // namespace brimlow
