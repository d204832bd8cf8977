/*
 * Checks two ways of learning about svn locks: from the error output of a lock or unlock command,
 * and from two info documents. ClassifyLockFailure turns svn's codes into one outcome.
 * LockFromInfo compares the lock token the working copy holds with the one the repository reports,
 * and from that tells who owns the lock and whether this copy still has it.
 */
#include "svn/svnlocks.h"

#include <gtest/gtest.h>

namespace brimlow {
namespace {

// E200009 closes failures of three different kinds, so the outcome has to come from the more
// specific warning before it.
TEST(ClassifyLockFailureTest, SvnsCodesNameTheOutcome) {
    struct TCase {
        const char* ErrorOutput;
        TLockOutcome Expected;
    };
    // Empty output means success. A code without an outcome of its own, such as 155010, gives
    // Failed whether svn prints it as an error or as a warning.
    const TCase cases[] = {
        {"", TLockOutcome::Done},
        {"svn: warning: W160042: Lock failed: newer version of '/f' exists\n"
         "svn: E200009: One or more locks could not be obtained\n",
         TLockOutcome::OutOfDate},
        {"svn: warning: W160035: Path '/f' is already locked by user 'bob' in filesystem 'x'\n"
         "svn: E200009: One or more locks could not be obtained\n",
         TLockOutcome::LockedByOther},
        {"svn: warning: W160039: User 'alice' is trying to use a lock owned by 'bob'\n"
         "svn: E200009: One or more locks could not be released\n",
         TLockOutcome::NotOwner},
        {"svn: E195013: '/wc/f' is not locked in this working copy\n", TLockOutcome::NotLockedHere},
        {"svn: E155010: The node '/wc/g' was not found.\n", TLockOutcome::Failed},
        {"svn: warning: W155010: The node '/wc/g' was not found.\n", TLockOutcome::Failed},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ClassifyLockFailure(c.ErrorOutput), c.Expected) << c.ErrorOutput;
    }
}

// An empty token leaves out the whole lock element, which stands for an unlocked file; the owner
// is then ignored.
std::string InfoWithLock(const std::string& token, const std::string& owner) {
    std::string lock = token.empty()
                           ? ""
                           : "<lock><token>" + token + "</token><owner>" + owner +
                                 "</owner><comment>why &amp; "
                                 "how</comment><created>2024-05-02T09:15:30.123456Z</created>"
                                 "</lock>";
    return "<?xml version=\"1.0\"?><info><entry kind=\"file\" path=\"f\" revision=\"3\">"
           "<url>file:///r/f</url>" +
           lock + "</entry></info>";
}

TEST(LockFromInfoTest, TheTwoDocumentsTellWhoHoldsTheLock) {
    struct TCase {
        const char* Name;
        std::string Working;
        std::string Head;
        std::string Owner;
        bool Here;
        bool Broken;
    };
    // Equal tokens mean the lock is held here. If the repository has another token or none, this
    // copy's lock is broken, and Owner is whoever holds it now: alice for stolen, nobody for
    // broken. The garbage row shows that unreadable documents give an unlocked state and no
    // exception.
    const TCase cases[] = {
        {"none", InfoWithLock("", ""), InfoWithLock("", ""), "", false, false},
        {"mine", InfoWithLock("t1", "bob"), InfoWithLock("t1", "bob"), "bob", true, false},
        {"theirs", InfoWithLock("", ""), InfoWithLock("t2", "alice"), "alice", false, false},
        {"stolen", InfoWithLock("t1", "bob"), InfoWithLock("t2", "alice"), "alice", false, true},
        {"broken", InfoWithLock("t1", "bob"), InfoWithLock("", ""), "", false, true},
        // Only the repository can tell that this copy's lock was broken.
        {"repository unknown", InfoWithLock("t1", "bob"), "", "bob", true, false},
        {"garbage", "<info><entry", "not xml", "", false, false},
    };
    for (const TCase& c : cases) {
        TLockState lock = LockFromInfo(c.Working, c.Head);
        EXPECT_EQ(lock.Owner, c.Owner) << c.Name;
        EXPECT_EQ(lock.Here, c.Here) << c.Name;
        EXPECT_EQ(lock.Broken, c.Broken) << c.Name;
    }
    // An empty working document does not keep the repository's lock from being read, with its
    // comment decoded and its date left as text.
    TLockState theirs = LockFromInfo("", InfoWithLock("t2", "alice"));
    EXPECT_EQ(theirs.Comment, "why & how");
    EXPECT_EQ(theirs.Created, "2024-05-02T09:15:30.123456Z");
}

}  // namespace
}  // namespace brimlow
