/*
 * Checks how the words svn prints for one item become a single TFileState, by two routes:
 * ClassifyStatus called on the words directly, and a TStatusReader that fills a list as a scan
 * would. One table of rows drives both routes, so a rule changed there is checked in each. The
 * later tests cover what the table leaves out: revision numbers, the tree conflict flag, and the
 * facts FactsOf keeps, such as moves, locks and change lists. TStatusWords is filled by position
 * throughout, so the order of its first six members matters to nearly every test.
 */
#include "svn/statusclassifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brimlow {
namespace {

using S = TFileState;

// One case of the table. The first four members are all plain text and filled by position, so two
// swapped words still compile and simply test another case. An empty string stands for a word svn
// did not give.
struct Row {
    const char* Repos;
    const char* Wc;
    const char* ReposProps;
    const char* WcProps;
    // The same words can mean different states: "modified" in the repository over "normal" here is
    // fsChangedRemotely for a file but fsNoChanges for a folder.
    bool IsFolder;
    S Expected;
};

// Every line of the decision table, plus the folder and property rules.
const Row Rows[] = {
    // content: repository item empty or normal
    {"", "modified", "", "", false, S::fsChangedLocally},
    {"none", "modified", "", "", false, S::fsChangedLocally},
    {"normal", "modified", "", "", false, S::fsChangedLocally},
    {"", "normal", "", "", false, S::fsNoChanges},
    // a conflict left by an update: the repository side is merged already
    {"normal", "conflicted", "", "", false, S::fsConflict},
    {"", "conflicted", "", "", true, S::fsConflict},
    // content: repository item modified
    {"modified", "", "", "", false, S::fsChangedRemotely},
    {"modified", "normal", "", "", false, S::fsChangedRemotely},
    {"modified", "none", "", "", false, S::fsChangedRemotely},
    {"modified", "modified", "", "", false, S::fsConflict},
    {"modified", "deleted", "", "", false, S::fsConflict},
    {"modified", "missing", "", "", false, S::fsConflict},
    // content: repository item added
    {"added", "", "", "", false, S::fsAddedRemotely},
    {"added", "none", "", "", false, S::fsAddedRemotely},
    {"added", "unversioned", "", "", false, S::fsConflict},
    {"added", "normal", "", "", false, S::fsConflict},
    // content: repository item deleted, and anything else
    {"deleted", "normal", "", "", false, S::fsRemovedRemotely},
    {"deleted", "missing", "", "", false, S::fsRemovedRemotely},
    // a repository deletion of an item with local changes would take them along
    {"deleted", "modified", "", "", false, S::fsConflict},
    {"deleted", "replaced", "", "", false, S::fsConflict},
    {"deleted", "normal", "", "modified", false, S::fsConflict},
    {"deleted", "conflicted", "", "", false, S::fsConflict},
    {"replaced", "normal", "", "", false, S::fsNoChanges},
    {"Modified", "normal", "", "", false, S::fsNoChanges},
    // local-only changes
    {"", "unversioned", "", "", false, S::fsAddedLocally},
    {"replaced", "unversioned", "", "", false, S::fsAddedLocally},
    {"", "added", "", "", false, S::fsAddedLocally},
    {"normal", "added", "", "", false, S::fsNoChanges},
    {"", "missing", "", "", false, S::fsDeletedLocally},
    {"normal", "missing", "", "", false, S::fsDeletedLocally},
    {"replaced", "missing", "", "", false, S::fsNoChanges},
    // a scheduled deletion is the user's deletion; a replacement a change of content
    {"", "deleted", "", "", false, S::fsDeletedLocally},
    {"normal", "deleted", "", "", true, S::fsDeletedLocally},
    {"modified", "deleted", "", "", true, S::fsDeletedLocally},
    {"", "replaced", "", "", false, S::fsChangedLocally},
    {"", "replaced", "", "", true, S::fsChangedLocally},
    // a folder deleted from disk whose content changed in the repository
    {"modified", "missing", "", "", true, S::fsDeletedLocally},
    // an existing folder is not changed remotely because something inside it is
    {"modified", "normal", "", "", true, S::fsNoChanges},
    {"modified", "modified", "", "", true, S::fsNoChanges},
    {"modified", "normal", "modified", "", true, S::fsPropsChangedRemotely},
    {"modified", "unversioned", "", "", true, S::fsConflict},
    {"modified", "added", "", "", true, S::fsConflict},
    {"added", "", "", "", true, S::fsAddedRemotely},
    // properties, only for items still unchanged
    {"", "normal", "modified", "", false, S::fsPropsChangedRemotely},
    {"", "normal", "modified", "none", false, S::fsPropsChangedRemotely},
    {"", "normal", "modified", "normal", false, S::fsPropsChangedRemotely},
    {"", "normal", "modified", "modified", false, S::fsPropsConflict},
    {"", "normal", "modified", "conflicted", false, S::fsPropsConflict},
    // conflicts svn itself records come first
    {"", "conflicted", "", "", false, S::fsConflict},
    {"", "conflicted", "", "conflicted", false, S::fsConflict},
    {"", "normal", "", "conflicted", false, S::fsPropsConflict},
    {"", "modified", "", "conflicted", false, S::fsPropsConflict},
    {"modified", "conflicted", "", "", true, S::fsConflict},
    {"", "normal", "", "modified", false, S::fsPropsChangedLocally},
    {"", "modified", "", "modified", false, S::fsChangedLocally},
    {"modified", "normal", "modified", "", false, S::fsChangedRemotely},
    // local changes of one kind, repository changes of the other
    {"modified", "normal", "", "modified", false, S::fsConflict},
    {"modified", "normal", "modified", "modified", false, S::fsConflict},
    {"", "modified", "modified", "", false, S::fsConflict},
    {"", "deleted", "modified", "", false, S::fsConflict},
    {"", "replaced", "modified", "", false, S::fsConflict},
    // a folder's own properties against a change somewhere inside it
    {"modified", "normal", "", "modified", true, S::fsPropsChangedLocally},
    {"modified", "normal", "modified", "modified", true, S::fsPropsConflict},
};

TEST(ClassifyStatusTest, DecisionTable) {
    // EXPECT rather than ASSERT lets the loop go on after a failing row, and the message spells
    // out the row because the source line is the same for all of them.
    for (const Row& row : Rows) {
        // The last two members are the tree conflict and working copy lock flags. They stay empty
        // so that the four words and the folder flag alone decide.
        TStatusWords words{row.Repos, row.Wc, row.ReposProps, row.WcProps, "", ""};
        EXPECT_EQ(ClassifyStatus(words, row.IsFolder), row.Expected)
            << "repos=" << row.Repos << " wc=" << row.Wc << " rprops=" << row.ReposProps
            << " wprops=" << row.WcProps << " folder=" << row.IsFolder;
    }
}

// A scan's reader gives each record the state of its own facts, whatever the
// records before it had: every row of the table, each twice in a row, for a
// file and for a folder on disk.
TEST(ClassifyStatusTest, AScanGivesEachRecordTheStateOfItsOwnFacts) {
    const std::filesystem::path root = ::testing::TempDir() + "classify-scan";
    // A failed ASSERT below leaves the test before its own cleanup, so remains of an earlier run
    // are cleared here.
    std::filesystem::remove_all(root);
    // The directories must exist before the file is written, since an ofstream does not create
    // them and would fail without a word.
    std::filesystem::create_directories(root / "folder");
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the reader starts.
    std::ofstream(root / "file") << "text";
    TFileStatusList list;
    // The reader puts its records into the list, which is declared first and so outlives it.
    TStatusReader reader(root.string(), list);
    std::vector<S> expected;
    for (const Row& row : Rows) {
        TStatusWords words{row.Repos, row.Wc, row.ReposProps, row.WcProps, "", ""};
        // The second pass adds a record with the same facts as the one just before it; the step to
        // the next row then adds one after a different record.
        for (int twice = 0; twice < 2; ++twice) {
            // Add takes no folder flag, so the row's flag is expressed by naming the real folder
            // or the real file under the root.
            reader.Add(row.IsFolder ? "folder" : "file", words);
            expected.push_back(row.Expected);
        }
    }
    // The loop below indexes both containers with one counter, so a difference in size has to end
    // the test here.
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Two records were added for each row, so records 4 and 5 both belong to Rows[2].
        const Row& row = Rows[i / 2];
        EXPECT_EQ(list[i]->State, expected[i])
            << "repos=" << row.Repos << " wc=" << row.Wc << " rprops=" << row.ReposProps
            << " wprops=" << row.WcProps;
    }
    std::filesystem::remove_all(root);
}

TEST(ClassifyStatusTest, RevisionsAreReadAsSvnWritesThem) {
    // The whole text has to be a number that fits 32 bits, otherwise the result is 0. "12a" and "
    // 12" are not read as 12, and "99999999999" does not wrap around. Ten digits alone are no
    // reason to refuse: 1234567890 is below the limit of 2147483647. The -1 that svn prints for an
    // added item is kept.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12", 12},
        {"0", 0},
        {"999999999", 999999999},
        {"1234567890", 1234567890},
        {"-1", -1},
        {"", 0},
        {"12a", 0},
        {"99999999999", 0},
        {" 12", 0},
    };
    for (auto [text, number] : cases) {
        TStatusWords words{"", "normal", "", "none", "", ""};
        words.Revision = text;
        words.CommitRevision = text;
        TItemFacts facts = FactsOf(words);
        EXPECT_EQ(facts.Revision, number) << '"' << text << '"';
        EXPECT_EQ(facts.CommitRevision, number) << '"' << text << '"';
    }
}

TEST(ClassifyStatusTest, TreeConflictsComeFirst) {
    // Without the flag these words give four different states for a file, from fsNoChanges to
    // fsChangedLocally, so the flag has to outrank them all.
    for (const char* wc : {"normal", "added", "deleted", "missing", "modified"}) {
        TStatusWords words{"", wc, "", "", "true", ""};
        EXPECT_EQ(ClassifyStatus(words, false), S::fsConflict) << wc;
        EXPECT_TRUE(IsSvnConflict(words)) << wc;
        EXPECT_EQ(ClassifyStatus(words, true), S::fsConflict) << wc;
    }
    // Changes on both sides make ClassifyStatus answer fsConflict, yet svn has recorded no
    // conflict itself, and IsSvnConflict reports only recorded ones.
    EXPECT_FALSE(IsSvnConflict({"modified", "modified", "modified", "modified", "", ""}));
    // "conflicted" in the local properties is enough, even when the content is normal.
    EXPECT_TRUE(IsSvnConflict({"", "normal", "", "conflicted", "", ""}));
}

TEST(ClassifyStatusTest, FactsKeepEveryWordOfTheEntry) {
    TStatusWords words{"modified", "added", "none", "modified", "true", "true"};
    words.Copied = "true";
    words.Switched = "true";
    words.MovedFrom = "old/name.txt";
    words.Revision = "12";
    words.CommitRevision = "9";
    words.CommitAuthor = "ann";
    words.ChangeList = "review";
    words.HasReposLock = true;
    words.ReposLock = {"opaquelocktoken:1", "bob", "busy", "2024-01-02T03:04:05Z"};
    TItemFacts facts = FactsOf(words);
    EXPECT_EQ(facts.ReposItem, TItemStatus::isModified);
    EXPECT_EQ(facts.Item, TItemStatus::isAdded);
    EXPECT_EQ(facts.ReposProps, TItemStatus::isNone);
    EXPECT_EQ(facts.Props, TItemStatus::isModified);
    EXPECT_TRUE(facts.TreeConflicted && facts.WcLocked && facts.Copied && facts.Switched);
    EXPECT_EQ(facts.MovedFrom(), "old/name.txt");
    // Only the moved-from side is set, so the partner is that path and MovedTo is empty.
    EXPECT_EQ(facts.MovePartner(), "old/name.txt");
    EXPECT_EQ(facts.MovedTo(), "");
    EXPECT_EQ(facts.Revision, 12);
    EXPECT_EQ(facts.CommitRevision, 9);
    EXPECT_EQ(facts.CommitAuthor.Text(), "ann");
    EXPECT_EQ(facts.ChangeList(), "review");
    // The next check dereferences the pointer, so a null one must stop the test.
    ASSERT_NE(facts.ReposLock(), nullptr);
    EXPECT_EQ(facts.ReposLock()->Owner, "bob");
    EXPECT_EQ(facts.HereLock(), nullptr);
    EXPECT_TRUE(facts.LockedElsewhere());

    // Both sides now carry the same token. The facts are built anew because the earlier ones were
    // made before this change.
    words.HasHereLock = true;
    words.HereLock = words.ReposLock;
    EXPECT_FALSE(FactsOf(words).LockedElsewhere()) << "this copy holds the token";

    TItemFacts plain = FactsOf({"", "normal", "", "none", "", ""});
    EXPECT_FALSE(plain.Rare) << "an ordinary item pays no allocation for rare facts";
    EXPECT_FALSE(plain.HasLocalChange());
    // Words compare with case, which is why the table expects fsNoChanges for "Modified" over
    // "normal".
    EXPECT_EQ(FactsOf({"", "Modified", "", "", "", ""}).Item, TItemStatus::isNone);
    // Every status must survive the trip to its word and back, so two statuses sharing one word
    // would fail here. The cast relies on the values running from 0 to ItemStatusCount - 1 without
    // gaps.
    for (int i = 0; i < ItemStatusCount; ++i) {
        auto status = static_cast<TItemStatus>(i);
        EXPECT_EQ(ItemStatusOf(ItemStatusWord(status)), status) << ItemStatusWord(status);
    }
}

}  // namespace
}  // namespace brimlow
