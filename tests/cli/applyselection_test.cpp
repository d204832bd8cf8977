// Which scanned records a headless apply hands to the batch. svn lists the
// items of a status document in no fixed order, so the orders that matter are
// laid out here instead of hoped for from a real scan.
#include <gtest/gtest.h>

#include "cli/applyselection.h"

namespace brimlow::cli {
namespace {

using S = TFileState;

struct TItem {
    const char* Path;
    S State;
};

TFileStatusList Scan(const std::vector<TItem>& items) {
    TFileStatusList list;
    for (const TItem& item : items) {
        auto record = std::make_unique<TFileStatus>();
        record->Path = item.Path;
        record->Root = MakeRootPath("/wc");
        record->State = item.State;
        list.push_back(std::move(record));
    }
    return list;
}

std::vector<std::string> PathsOf(const TFileStatusRefs& records) {
    std::vector<std::string> paths;
    for (const TFileStatus* record : records) {
        paths.push_back(record->Path);
    }
    return paths;
}

TEST(ApplySelectionTest, NamedPathsTakeOnlyThemWhereverTheScanPutsThem) {
    // Incoming items; the other side's item must never be taken.
    const std::vector<TItem> items = {
        {"a.txt", S::fsChangedRemotely},   {"b.txt", S::fsConflict},
        {"mine.txt", S::fsChangedLocally}, {"c.txt", S::fsAddedRemotely},
        {"d.txt", S::fsRemovedRemotely},
    };
    struct TCase {
        std::vector<std::string> Named;
        std::vector<std::string> Taken;  // in scan order
    } cases[] = {
        {{"a.txt"}, {"a.txt"}},  // first in the scan: the rest must stay out
        {{"b.txt"}, {"b.txt"}},
        {{"d.txt"}, {"d.txt"}},  // last
        {{"d.txt", "a.txt"}, {"a.txt", "d.txt"}},
        {{"a.txt", "a.txt"}, {"a.txt"}},
        {{}, {"a.txt", "b.txt", "c.txt", "d.txt"}},  // nothing named: the whole list
    };
    for (const TCase& c : cases) {
        TFileStatusList scanned = Scan(items);
        TApplyRequest request;
        request.Side = TChangeListSide::clRemote;
        request.Paths = c.Named;
        TFileStatusRefs records;
        std::string missing;
        ASSERT_TRUE(TakeRecords(scanned, request, records, missing)) << missing;
        EXPECT_EQ(PathsOf(records), c.Taken) << ::testing::PrintToString(c.Named);
    }
}

TEST(ApplySelectionTest, ANameNotInTheListIsReportedAndNothingIsApplied) {
    for (const char* name : {"mine.txt", "nowhere.txt"}) {
        TFileStatusList scanned =
            Scan({{"a.txt", S::fsChangedRemotely}, {"mine.txt", S::fsChangedLocally}});
        TApplyRequest request;
        request.Side = TChangeListSide::clRemote;
        request.Paths = {"a.txt", name};
        TFileStatusRefs records;
        std::string missing;
        EXPECT_FALSE(TakeRecords(scanned, request, records, missing));
        EXPECT_EQ(missing, name);
    }
}

TEST(ApplySelectionTest, ProposalsOrTheRequestedActionAreSet) {
    TFileStatusList scanned = Scan({{"a.txt", S::fsChangedRemotely},
                                    {"b.txt", S::fsConflict},
                                    {"d.txt", S::fsRemovedRemotely}});
    TApplyRequest request;
    request.Side = TChangeListSide::clRemote;
    TFileStatusRefs records;
    std::string missing;
    ASSERT_TRUE(TakeRecords(scanned, request, records, missing));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->Action, TFileAction::faUpdateLocal);
    EXPECT_EQ(records[1]->Action, TFileAction::faNone);
    EXPECT_EQ(records[2]->Action, TFileAction::faDeleteLocal);

    request.Action = TFileAction::faUpdateLocal;
    records.clear();
    ASSERT_TRUE(TakeRecords(scanned, request, records, missing));
    for (const TFileStatus* record : records) {
        EXPECT_EQ(record->Action, TFileAction::faUpdateLocal) << record->Path;
    }
}

}  // namespace
}  // namespace brimlow::cli
