/*
 * Pins down the name=value view that a string list gives of its stored lines: where a line splits,
 * which line a lookup finds, and how writing a value changes the list. Each test fills a fresh
 * list through Add, so the indexes in the expectations follow the order of the Add calls.
 */
#include "core/stringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimlow {
namespace {

using Lines = std::vector<std::string>;

TEST(StringListTest, NameEndsAtTheFirstSeparator) {
    TStringList list;
    list.Add("svn:ignore=*.o\n*.tmp");
    list.Add("expr=a=b");
    list.Add("empty=");
    list.Add("no separator");

    EXPECT_EQ(list.Name(0), "svn:ignore");
    EXPECT_EQ(list.ValueFromIndex(0), "*.o\n*.tmp");
    EXPECT_EQ(list.Name(1), "expr");
    EXPECT_EQ(list.ValueFromIndex(1), "a=b");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Name(3), "no separator");
    EXPECT_EQ(list.ValueFromIndex(3), "");
}

TEST(StringListTest, LookupIsExactAndSkipsLinesWithoutSeparator) {
    TStringList list;
    list.Add("plain");
    list.Add("Name=upper");
    list.Add("name=first");
    list.Add("name=second");
    list.Add("empty=");

    EXPECT_EQ(list.IndexOfName("plain"), -1);
    EXPECT_EQ(list.IndexOfName("name"), 2);
    EXPECT_EQ(list.Value("name"), "first");
    EXPECT_EQ(list.Value("Name"), "upper");
    // A lookup compares the whole name, so the prefix "nam" matches neither of the "name" lines.
    EXPECT_EQ(list.Value("nam"), "");
    EXPECT_EQ(list.IndexOfName("empty"), 4);
    EXPECT_EQ(list.Value("missing"), "");
}

TEST(StringListTest, SetValueReplacesInPlaceOrAppends) {
    TStringList list;
    list.Add("a=1");
    list.Add("b=2");
    list.Add("b=3");

    // Two lines are named b and only the first is rewritten, so "b=3" survives. The unknown name c
    // still gets a line, "c=", although its value is empty.
    list.SetValue("b", "two\nlines");
    list.SetValue("c", "");
    list.SetValue("a", "x=y");

    EXPECT_EQ(list.Items(), (Lines{"a=x=y", "b=two\nlines", "b=3", "c="}));
    EXPECT_EQ(list.Value("a"), "x=y");
}

}  // namespace
}  // namespace brimlow
