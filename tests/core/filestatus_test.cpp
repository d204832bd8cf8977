/*
 * Pins down the tables behind the file states and actions, and the starting values of the records
 * that carry them. Each row ties an enumerator to its ordinal, its shown text and its name, and
 * the text is read both straight from the table and through its function, so the two ways must
 * agree. Changing the order of an enumeration or one of its texts therefore fails here.
 */
#include "core/filestatus.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace brimlow {
namespace {

// The texts are shown to users and the ordinals are stored and compared, so the
// whole table is pinned down, spelling slips included.
TEST(FileStatusTest, StateTableGivesOrdinalTextAndName) {
    struct Row {
        TFileState State;
        int Ordinal;
        std::string_view Text;
        std::string_view Name;
    };
    const Row rows[] = {
        {TFileState::fsNoChanges, 0, "No Changes", "fsNoChanges"},
        {TFileState::fsChangedRemotely, 1, "Changed remotely", "fsChangedRemotely"},
        {TFileState::fsChangedLocally, 2, "Changed localy", "fsChangedLocally"},
        {TFileState::fsConflict, 3, "Conflict", "fsConflict"},
        {TFileState::fsPropsChangedRemotely, 4, "Properties changed remotely",
         "fsPropsChangedRemotely"},
        {TFileState::fsPropsChangedLocally, 5, "Properies changed localy", "fsPropsChangedLocally"},
        {TFileState::fsPropsConflict, 6, "Properties Conflict", "fsPropsConflict"},
        {TFileState::fsAddedRemotely, 7, "Added to project", "fsAddedRemotely"},
        {TFileState::fsAddedLocally, 8, "Added localy", "fsAddedLocally"},
        {TFileState::fsRemovedRemotely, 9, "Removed from project", "fsRemovedRemotely"},
        {TFileState::fsDeletedLocally, 10, "Deleted localy", "fsDeletedLocally"},
    };
    // Stops the test when the sizes differ, because the loop uses the ordinals as indexes into
    // FileStateTexts and could otherwise read past its end.
    ASSERT_EQ(std::size(rows), FileStateTexts.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(static_cast<int>(row.State), row.Ordinal);
        EXPECT_EQ(FileStateTexts[row.Ordinal], row.Text);
        EXPECT_EQ(FileStateText(row.State), row.Text);
        EXPECT_EQ(FileStateName(row.State), row.Name);
    }
}

// "No changes" for faNone differs in case from the state text "No Changes", so the two tables
// cannot share that entry.
TEST(FileStatusTest, ActionTableGivesOrdinalTextAndName) {
    struct Row {
        TFileAction Action;
        int Ordinal;
        std::string_view Text;
        std::string_view Name;
    };
    const Row rows[] = {
        {TFileAction::faNone, 0, "No changes", "faNone"},
        {TFileAction::faUpload, 1, "Upload to remote", "faUpload"},
        {TFileAction::faUpdateLocal, 2, "Update local file", "faUpdateLocal"},
        {TFileAction::faRemoveRemote, 3, "Remove from remote", "faRemoveRemote"},
        {TFileAction::faDeleteLocal, 4, "Delete local file", "faDeleteLocal"},
    };
    ASSERT_EQ(std::size(rows), FileActionTexts.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(static_cast<int>(row.Action), row.Ordinal);
        EXPECT_EQ(FileActionTexts[row.Ordinal], row.Text);
        EXPECT_EQ(FileActionText(row.Action), row.Text);
        EXPECT_EQ(FileActionName(row.Action), row.Name);
    }
}

// The counts are the first values past the last enumerators, 11 for states and 5 for actions. Both
// fit in one byte, so the cast keeps them and it is the lookup that has to throw.
TEST(FileStatusTest, EnumerationsAreOneByteAndOutOfRangeOrdinalsAreRefused) {
    static_assert(sizeof(TFileState) == 1 && sizeof(TFileAction) == 1);
    EXPECT_THROW(FileStateText(static_cast<TFileState>(FileStateCount)), std::out_of_range);
    EXPECT_THROW(FileActionText(static_cast<TFileAction>(FileActionCount)), std::out_of_range);
}

// Goes through all 55 pairs of 11 states and 5 actions, including odd ones such as faUpload for
// fsNoChanges: the requested action comes back whatever the state.
TEST(FileStatusTest, EffectiveActionKeepsTheRequestForEveryState) {
    for (int state = 0; state < FileStateCount; ++state) {
        for (int action = 0; action < FileActionCount; ++action) {
            const auto requested = static_cast<TFileAction>(action);
            EXPECT_EQ(EffectiveAction(static_cast<TFileState>(state), requested), requested)
                << "state " << state << " action " << action;
        }
    }
}

TEST(FileStatusTest, FreshRecordsAreEmptyAndAskForNoAction) {
    // Being const and without an initializer, this compiles only while the type supplies its own
    // default values.
    const TFileStatus status;
    EXPECT_EQ(status.Action, TFileAction::faNone);
    EXPECT_EQ(status.State, TFileState::fsNoChanges);
    EXPECT_FALSE(status.IsDirectory);
    EXPECT_TRUE(status.Path.empty());
    // A fresh record has no root, so FullPath must cope with a null Root and give an empty path.
    EXPECT_EQ(status.Root, nullptr);
    EXPECT_TRUE(status.FullPath().empty());

    const TChangeLog log;
    EXPECT_TRUE(log.Revision.empty() && log.Author.empty() && log.Date.empty() &&
                log.Message.empty() && log.Paths.empty());
}

}  // namespace
}  // namespace brimlow
