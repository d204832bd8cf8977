// Awkward names end to end through brimlow-cli: the scan, uploading, bringing
// the other user's changes, properties, and a name svn cannot take.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/json.h"
#include "runcli.h"
#include "support/scenarios.h"
#include "support/svnsandbox.h"

namespace fs = std::filesystem;

namespace brimlow {
namespace {

using test::AwkwardNames;
using test::RunBrimlowCli;
using test::UnaddableName;
using ::testing::HasSubstr;

// `names` as svn operands: each protected from peg-revision parsing.
std::vector<std::string> Operands(const std::vector<std::string>& names) {
    std::vector<std::string> operands = {"--"};
    for (const std::string& name : names) {
        operands.push_back(name + "@");
    }
    return operands;
}

class CliNamesTest : public ::testing::Test {
protected:
    // The start of the status record of the file `name` in state `state`.
    std::string Record(const std::string& name, const std::string& state) {
        return "{\"path\":" + JsonString(name) +
               ",\"fullPath\":" + JsonString(Box.Local + "/" + name) +
               ",\"isDirectory\":false,\"state\":\"" + state + "\"";
    }
    std::string Local(const std::string& name) { return test::ReadFile(Box.Local + "/" + name); }
    test::TCliRun Cli(const std::vector<std::string>& args) {
        return RunBrimlowCli(Box.Temp(), args);
    }
    // The other user changes every awkward name and gives each a property.
    void CommitTheirs() {
        for (const std::string& name : AwkwardNames()) {
            Box.Write(Box.Other, name, "theirs\n");
        }
        std::vector<std::string> propset = {"propset", "-q", "color", "red"};
        for (const std::string& operand : Operands(AwkwardNames())) {
            propset.push_back(operand);
        }
        Box.Svn(Box.Other, propset);
        Box.Svn(Box.Other, {"commit", "-q", "-m", "theirs"});
    }

    test::TSvnSandbox Box;
};

TEST_F(CliNamesTest, TheScanListsEveryNameWhole) {
    for (const std::string& name : AwkwardNames()) {
        Box.Write(Box.Local, name, "mine\n");
    }
    Box.Write(Box.Local, UnaddableName, "stays\n");
    test::TCliRun run = Cli({"status", "--json", Box.Local});
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::vector<std::string> names = AwkwardNames();
    names.push_back(UnaddableName);
    for (const std::string& name : names) {
        EXPECT_THAT(run.Out, HasSubstr(Record(name, "fsAddedLocally"))) << name << "\n" << run.Out;
    }
}

TEST_F(CliNamesTest, NamesGoUpAndComeBackWithTheirProperties) {
    for (const std::string& name : AwkwardNames()) {
        Box.Write(Box.Local, name, "mine\n");
    }
    Box.Write(Box.Local, UnaddableName, "stays\n");
    test::TCliRun up = Cli({"apply", "-m", "names", Box.Local});
    // The name svn refuses is left out (so the batch did not do all it was
    // asked: exit status 1), and takes no other name down with it;
    // its line break is shown escaped, so the log line stays one line.
    EXPECT_EQ(up.Status, 1) << up.Err;
    EXPECT_THAT(up.Err, HasSubstr("Svn: \"line\\nbreak.txt\" is left out: svn takes no name "
                                  "with a control character.\r\n"));
    Box.Update(Box.Other);
    for (const std::string& name : AwkwardNames()) {
        EXPECT_EQ(test::ReadFile(Box.Other + "/" + name), "mine\n") << name;
    }
    EXPECT_FALSE(fs::exists(Box.Other + "/" + UnaddableName));

    CommitTheirs();
    test::TCliRun down = Cli({"apply", "--side", "remote", Box.Local});
    ASSERT_EQ(down.Status, 0) << down.Err;
    for (const std::string& name : AwkwardNames()) {
        EXPECT_EQ(Local(name), "theirs\n") << name;
        test::TCliRun props = Cli({"props", Box.Local, "--", name});
        EXPECT_EQ(props.Out, "color=red\n") << name << "\n" << props.Err;
    }
    EXPECT_EQ(Local(UnaddableName), "stays\n");
}

TEST_F(CliNamesTest, NamedItemsAreFoundAndTheRefusedNameCanStillBeDeleted) {
    Box.Write(Box.Local, UnaddableName, "stays\n");
    for (const std::string& name : AwkwardNames()) {
        Box.Write(Box.Local, name, "mine\n");
    }
    std::vector<std::string> args = {"apply", "-m", "named", Box.Local, "--"};
    args.insert(args.end(), AwkwardNames().begin(), AwkwardNames().end());
    test::TCliRun named = Cli(args);
    ASSERT_EQ(named.Status, 0) << named.Err;
    test::TCliRun status = Cli({"status", "--json", Box.Local});
    for (const std::string& name : AwkwardNames()) {
        EXPECT_THAT(status.Out, HasSubstr(Record(name, "fsNoChanges"))) << name << status.Out;
    }

    test::TCliRun deleted =
        Cli({"apply", "--yes", "--action", "delete-local", Box.Local, "--", UnaddableName});
    ASSERT_EQ(deleted.Status, 0) << deleted.Err;
    EXPECT_FALSE(fs::exists(Box.Local + "/" + UnaddableName));
}

TEST_F(CliNamesTest, TheRefusalNamesAControlCharacterWithoutBreakingItsLine) {
    Box.Write(Box.Local, UnaddableName, "stays\n");
    test::TCliRun refused =
        Cli({"apply", "--action", "delete-local", Box.Local, "--", UnaddableName});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr("  line\\nbreak.txt: moved to the trash\n"));
    EXPECT_EQ(Local(UnaddableName), "stays\n");
}

// A name with a terminal's control sequence or a right-to-left override never
// reaches the terminal raw: not in the operation log on standard error, not in
// the console on standard output.
TEST_F(CliNamesTest, NamesReachTheTerminalEscaped) {
    const std::string evil = "title\x1B]0;owned\x07.txt";
    const std::string rtl =
        "rtl\xE2\x80\xAE"
        "txt.exe";
    Box.Write(Box.Local, evil, "mine\n");
    Box.Write(Box.Local, rtl, "mine\n");
    auto raw = [](const std::string& text) {
        return text.find('\x1B') != std::string::npos ||
               text.find("\xE2\x80\xAE") != std::string::npos;
    };
    test::TCliRun refused = Cli({"apply", "--action", "delete-local", Box.Local, "--", evil});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_THAT(refused.Err, HasSubstr("  title\\x1B]0;owned\\x07.txt: moved to the trash\n"));
    test::TCliRun deleted =
        Cli({"apply", "--yes", "--action", "delete-local", Box.Local, "--", evil});
    ASSERT_EQ(deleted.Status, 0) << deleted.Err;
    EXPECT_THAT(deleted.Err,
                HasSubstr("Svn: \"title\\x1B]0;owned\\x07.txt\" moved to the trash: "));
    test::TCliRun uploaded = Cli({"apply", "-m", "rtl", Box.Local, "--", rtl});
    ASSERT_EQ(uploaded.Status, 0) << uploaded.Err;
    EXPECT_THAT(uploaded.Out, HasSubstr("\"rtl\\u202Etxt.exe\""));
    test::TCliRun missing = Cli({"apply", Box.Local, "--", "gone\x1B[2J.txt"});
    EXPECT_THAT(missing.Err, HasSubstr("gone\\x1B[2J.txt is not in the local list"));
    for (const test::TCliRun* run : {&refused, &deleted, &uploaded, &missing}) {
        EXPECT_FALSE(raw(run->Out + run->Err)) << run->Out << run->Err;
    }
    EXPECT_EQ(Box.Svn(Box.Local, {"info", "--show-item", "kind", "--", rtl + "@"}), "file\n");
}

}  // namespace
}  // namespace brimlow
