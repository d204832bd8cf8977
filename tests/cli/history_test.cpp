// brimlow-cli log and props end to end against real working copies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/textout.h"
#include "runcli.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TSvnSandbox;
using ::testing::HasSubstr;

// Runs brimlow-cli as a child process and compares its exit status, output and error text with
// what real svn commands left in a throwaway repository. Each test builds its own TSvnSandbox,
// whose Local and Other folders are working copies of one repository, so a commit from Other
// leaves Local behind. The repository already holds readme.txt at r1, which makes a test's first
// commit r2. The tests expect exit status 0 for success, 1 for a failed operation and 2 for a
// misused command line.
TEST(CliLogTest, RecordsOfARealHistory) {
    TSvnSandbox box;
    box.Write(box.Local, "a.txt", "a");
    box.Svn(box.Local, {"add", "-q", "a.txt"});
    box.Svn(box.Local, {"rm", "-q", "readme.txt"});
    box.Svn(box.Local, {"commit", "-q", "--username", "J\xC3\xBCrgen", "-m", "say \"hi\"\nbye"});
    // Committing children leaves the folder itself at r1; the update moves it to r2, so an old
    // folder revision plays no part here.
    box.Update(box.Local);

    test::TCliRun json = RunBrimlowCli(box.Temp(), {"log", "--json", box.Local});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_THAT(json.Out, HasSubstr("[\n{\"revision\":2,\"author\":\"J\xC3\xBCrgen\",\"date\":\""));
    // The match runs on into the r1 record, which pins the newest-first order and the separator
    // between records.
    EXPECT_THAT(json.Out, HasSubstr("\"message\":\"say \\\"hi\\\"\\nbye\",\"paths\":[{\"mark\":"
                                    "\"+\",\"path\":\"/a.txt\"},{\"mark\":\"-\",\"path\":"
                                    "\"/readme.txt\"}]},\n{\"revision\":1,"));

    test::TCliRun text = RunBrimlowCli(box.Local, {"log"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_THAT(text.Out, HasSubstr("r2 | J\xC3\xBCrgen | "));
    EXPECT_THAT(text.Out, HasSubstr("\n+ /a.txt\n- /readme.txt\n\nsay \"hi\"\nbye\n\n"));
}

TEST(CliLogTest, ShowsHeadWhenTheFolderRevisionIsOld) {
    TSvnSandbox box;
    box.Write(box.Other, "readme.txt", "theirs\n");
    box.CommitAll(box.Other, "from the other copy");  // r2, while Local stays at r1
    // Plain svn log on a working copy starts at the folder's own revision, r1 here, so r2 appears
    // only if the command asks for newer history.
    test::TCliRun text = RunBrimlowCli(box.Local, {"log"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_THAT(text.Out, HasSubstr("r2 | "));
    EXPECT_THAT(text.Out, HasSubstr("\nfrom the other copy\n"));
}

TEST(CliLogTest, FailuresAndUsageErrors) {
    TSvnSandbox box;
    test::TCliRun outside = RunBrimlowCli(box.Temp(), {"log", box.Temp()});
    EXPECT_EQ(outside.Status, 1);
    EXPECT_THAT(outside.Err, HasSubstr("E155007"));
    EXPECT_EQ(RunBrimlowCli(box.Temp(), {"log", box.Local, box.Local}).Status, 2);
    EXPECT_EQ(RunBrimlowCli(box.Temp(), {"log", "--side", "local", box.Local}).Status, 2);
}

// A binary property value: "value" stays valid JSON, "base64" holds it exactly.
TEST(CliPropsTest, BinaryValuesStayValidJson) {
    TSvnSandbox box;
    // The explicit length keeps the zero byte and the 0xFF after it; without it the string would
    // end after eight bytes.
    const std::string bytes("\x89PNG\r\n\x1A\n\0\xFF", 10);
    test::WriteFile(box.Temp() + "/value.bin", bytes);
    box.Svn(box.Local, {"propset", "-q", "my:bin", "-F", box.Temp() + "/value.bin", "readme.txt"});
    test::TCliRun json = RunBrimlowCli(box.Temp(), {"props", "--json", box.Local, "readme.txt"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_TRUE(IsValidUtf8(json.Out)) << json.Out;
    EXPECT_EQ(json.Out,
              "[\n{\"name\":\"my:bin\",\"value\":\"\\ufffdPNG\\r\\n\\u001a\\n\\u0000\\ufffd\","
              "\"base64\":\"" +
                  EncodeBase64(bytes) + "\"}\n]\n");
}

TEST(CliPropsTest, NameValuePairs) {
    TSvnSandbox box;
    box.Write(box.Local, "-odd@2x.txt", "x");
    // The "--" stops the leading dash from being read as an option, and the trailing "@" gives an
    // empty peg revision, so svn does not take "2x.txt" for one. brimlow-cli below gets the bare
    // name.
    box.Svn(box.Local, {"add", "-q", "--", "-odd@2x.txt@"});
    box.Svn(box.Local, {"propset", "-q", "my:lines", "one\ntwo", "--", "-odd@2x.txt@"});
    box.Svn(box.Local, {"propset", "-q", "my:ctl", "a\x01z", "--", "-odd@2x.txt@"});

    test::TCliRun json =
        RunBrimlowCli(box.Temp(), {"props", "--json", "--", box.Local, "-odd@2x.txt"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_EQ(json.Out,
              "[\n{\"name\":\"my:ctl\",\"value\":\"a\\u0001z\"},\n"
              "{\"name\":\"my:lines\",\"value\":\"one\\ntwo\"}\n]\n");
    test::TCliRun text = RunBrimlowCli(box.Temp(), {"props", "--", box.Local, "-odd@2x.txt"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    // a value's line break cannot forge a line of its own
    EXPECT_EQ(text.Out, "my:ctl=a\\x01z\nmy:lines=one\\ntwo\n");
}

TEST(CliPropsTest, FailuresAndUsageErrors) {
    TSvnSandbox box;
    test::TCliRun none = RunBrimlowCli(box.Temp(), {"props", box.Local, "readme.txt"});
    EXPECT_EQ(none.Status, 1);
    EXPECT_THAT(none.Err, HasSubstr("no properties read for readme.txt"));
    EXPECT_EQ(RunBrimlowCli(box.Temp(), {"props", box.Local}).Status, 2);
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

// A server that stops answering part-way: what was read is printed, and the
// command fails with svn's reason.
TEST(CliLogTest, AHistoryCutShortShowsWhatWasReadAndFails) {
    TSvnSandbox box;
    // Only a call whose first argument is log is faked; the rest goes to the real svn. The r9
    // entry is complete, while r8 breaks off inside a tag before the script fails.
    const std::string svn = test::WriteScript(
        box.Temp(), "cutsvn",
        "if [ \"$1\" = log ]; then\n"
        "  printf '<?xml version=\"1.0\"?>\\n<log>\\n<logentry revision=\"9\"><author>ann</author>"
        "<date>2024-01-02T03:04:05.000000Z</date><msg>kept</msg></logentry>\\n"
        "<logentry revision=\"8\"><auth'\n"
        "  echo 'svn: E175002: Connection reset by peer' >&2\n  exit 1\nfi\nexec svn \"$@\"\n");
    test::TCliRun run = RunBrimlowCli(box.Temp(), {"log", "--svn", svn, box.Local});
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Out, HasSubstr("r9 | ann | "));
    EXPECT_THAT(run.Out, HasSubstr("\nkept\n"));
    EXPECT_THAT(run.Err, HasSubstr("brimlow-cli: svn: E175002: Connection reset by peer\n"));
}

}  // namespace
}  // namespace brimlow
