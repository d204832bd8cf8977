// The plan of a recursive "svn:ignore" change: what is set where, and what is
// left alone, decided before anything is set.
#include <gtest/gtest.h>

#include "masks/ignoreplan.h"

namespace brimlow {
namespace {

// Flattens the plan to pairs, so that one EXPECT_EQ compares paths, values and their order.
std::vector<std::pair<std::string, QString>> Sets(const TIgnorePlan& plan) {
    std::vector<std::pair<std::string, QString>> sets;
    for (const TIgnoreSet& set : plan.Sets) {
        sets.emplace_back(set.Path, set.Value);
    }
    return sets;
}

TEST(IgnorePlanTest, OnlyVersionedFoldersThatChangeAreSetAndTheOthersAreNamed) {
    const std::map<std::string, QString> versioned = {
        {"src", "*.bak\n*.tmp\n"}, {"src/a", "*.bak\n*.log\n"}, {"src/b", "*.OBJ\n"}, {"src/c", ""},
        {"other", "*.bak\n"},
    };
    const QStringList lines = {"*.tmp", " *.obj ", ""};
    // Works out to removing "*.bak" and adding "*.obj"; "*.tmp" is on both sides and the empty
    // line is ignored.
    const TIgnoreChange change = DiffIgnoreMasks(TextLines(versioned.at("src")), lines);
    // "src/link" and "src/ext" have no entry in `versioned`, so they can only be skipped; the
    // repeated "src/ext" must be named once.
    const std::vector<std::string> below = {"src/a", "src/link", "src/b",
                                            "src/c", "src/ext",  "src/ext"};
    TIgnorePlan plan = PlanIgnoreChange("src", lines, change, below, versioned);
    using TSets = std::vector<std::pair<std::string, QString>>;
    // "src" gets the given lines untrimmed, while the folders below get the trimmed change.
    // "src/b" already has "*.OBJ" and no "*.bak", so it is neither set nor skipped.
    EXPECT_EQ(
        Sets(plan),
        (TSets{{"src", "*.tmp\n *.obj \n\n"}, {"src/a", "*.log\n*.obj\n"}, {"src/c", "*.obj\n"}}));
    EXPECT_EQ(plan.Skipped, (std::vector<std::string>{"src/link", "src/ext"}));

    // Carrying every mask: the folder itself keeps its value when not given.
    plan = PlanIgnoreChange("src", std::nullopt, CarryAllMasks(change, lines), below, versioned);
    // Now "*.tmp" is carried as well, so "src/b" changes too, and "src" is absent because no lines
    // were passed for it.
    EXPECT_EQ(Sets(plan), (TSets{{"src/a", "*.log\n*.tmp\n*.obj\n"},
                                 {"src/b", "*.OBJ\n*.tmp\n"},
                                 {"src/c", "*.tmp\n*.obj\n"}}));
}

TEST(IgnorePlanTest, CarryingAllMasksAddsEachNewLineOnce) {
    TIgnoreChange change;
    change.Remove = {"*.bak"};
    change.Add = {"*.obj"};
    // The first spelling wins: "*.TMP" falls to "*.tmp", and "*.obj" to the trimmed "*.OBJ".
    TIgnoreChange all = CarryAllMasks(change, {"*.tmp", " *.OBJ", "", "*.TMP", "*.obj"});
    EXPECT_EQ(all.Remove, QStringList({"*.bak"}));
    EXPECT_EQ(all.Add, QStringList({"*.tmp", "*.OBJ"}));
}

}  // namespace
}  // namespace brimlow
