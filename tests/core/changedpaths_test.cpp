#include "core/changedpaths.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brimlow {
namespace {

using TPairs = std::vector<std::pair<std::string, std::string>>;

TPairs Read(const std::string& paths) {
    TChangeLog record;
    record.Paths = paths;
    TPairs pairs;
    for (const TChangedPath& changed : ChangedPaths(record)) {
        pairs.emplace_back(changed.Mark, changed.Path);
    }
    return pairs;
}

TEST(ChangedPathsTest, EachCrEndedLineIsAMarkAndAPath) {
    struct TCase {
        std::string Paths;
        TPairs Expected;
    };
    const TCase cases[] = {
        {"", {}},
        {"* /trunk/a.txt\r+ /trunk/new dir\r", {{"*", "/trunk/a.txt"}, {"+", "/trunk/new dir"}}},
        // the last line may lack its CR
        {"- /trunk/gone\r? /trunk/b", {{"-", "/trunk/gone"}, {"?", "/trunk/b"}}},
        // a line without a path names no change; an empty line neither
        {"* \r\r+ /x\r*\r", {{"+", "/x"}}},
        // only CR ends a line: the rest of the path is kept as it is
        {"* /trunk/a b\t.txt\r", {{"*", "/trunk/a b\t.txt"}}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Read(c.Paths), c.Expected) << c.Paths;
    }
}

}  // namespace
}  // namespace brimlow
