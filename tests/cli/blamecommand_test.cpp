// brimlow-cli blame end to end: its JSON agrees line for line with what svn's
// own blame document and svn cat say, and its text with svn blame -v.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>

#include "cli/json.h"
#include "runcli.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using test::RunBrimlowCli;
using test::TSvnSandbox;
using ::testing::HasSubstr;

// What brimlow-cli blame --json should print, worked out here from svn's blame
// document and the lines of `text`.
std::string ExpectedJson(const std::string& blameXml, const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(blameXml.c_str()));
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::string out = "[";
    std::size_t index = 0;
    for (pugi::xml_node entry : document.child("blame").child("target").children("entry")) {
        out += index == 0 ? "\n" : ",\n";
        out += std::string("{\"line\":") + entry.attribute("line-number").value();
        pugi::xml_node commit = entry.child("commit");
        if (commit) {
            out += std::string(",\"revision\":") + commit.attribute("revision").value() +
                   ",\"author\":" + JsonString(commit.child_value("author")) +
                   ",\"date\":" + JsonString(commit.child_value("date"));
        } else {
            out += ",\"revision\":null,\"author\":null,\"date\":null";
        }
        out += ",\"text\":" + JsonString(index < lines.size() ? lines[index] : "") + "}";
        ++index;
    }
    EXPECT_EQ(index, lines.size());
    return out + "\n]\n";
}

// r2 alice adds code.txt with a tab and a quote; r3 bob deletes a line, moves
// one and changes one; readme.txt stays from r1.
class CliBlameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // svn blame -v writes its dates in the C locale's words as this program does.
        setenv("LC_ALL", "C.UTF-8", 1);
        Commit("one\n\ttab\nsay \"hi\"\nfour\nfive\n", "alice", true);
        Commit("\ttab\nsay \"hi\"\nfive\nG\xC3\xBCnter\none\n", "bob", false);
    }
    void Commit(const std::string& content, const std::string& author, bool add) {
        Box.Write(Box.Local, "code.txt", content);
        if (add) {
            Box.Svn(Box.Local, {"add", "-q", "code.txt"});
        }
        Box.Svn(Box.Local, {"commit", "-q", "-m", "by " + author, "--username", author});
    }
    TSvnSandbox Box;
};

TEST_F(CliBlameTest, JsonAgreesWithSvnBlameAndCat) {
    struct TCase {
        std::vector<std::string> Revision;  // the -r option, if any
        std::string SvnText;                // the text svn blamed: svn cat at that revision
    };
    const std::string head = Box.Svn(Box.Local, {"cat", "code.txt"});
    const std::vector<TCase> cases = {
        {{}, head},
        {{"-r", "2"}, Box.Svn(Box.Local, {"cat", "-r", "2", "code.txt"})},
        {{"-r", "3:3"}, head},  // a range: older lines have no revision
    };
    for (const TCase& c : cases) {
        std::vector<std::string> svnArgs = {"blame", "--xml"};
        std::vector<std::string> cliArgs = {"blame", "--json"};
        for (const std::string& word : c.Revision) {
            svnArgs.push_back(word);
            cliArgs.push_back(word);
        }
        svnArgs.push_back("code.txt");
        cliArgs.insert(cliArgs.end(), {Box.Local, "code.txt"});
        test::TCliRun run = RunBrimlowCli(Box.Temp(), cliArgs);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, ExpectedJson(Box.Svn(Box.Local, svnArgs), c.SvnText));
    }
}

TEST_F(CliBlameTest, LocalEditsHaveNullRevisionsAndTextLooksLikeSvnBlameVerbose) {
    Box.Write(Box.Local, "code.txt", "\ttab\nmine\nfive\nG\xC3\xBCnter\none\n");
    test::TCliRun json = RunBrimlowCli(Box.Local, {"blame", "--json", "code.txt"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_EQ(json.Out, ExpectedJson(Box.Svn(Box.Local, {"blame", "--xml", "code.txt"}),
                                     test::ReadFile(Box.Local + "/code.txt")));
    EXPECT_THAT(json.Out, HasSubstr("{\"line\":2,\"revision\":null,\"author\":null,\"date\":null,"
                                    "\"text\":\"mine\"}"));
    test::TCliRun text = RunBrimlowCli(Box.Local, {"blame", "code.txt"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_EQ(text.Out, Box.Svn(Box.Local, {"blame", "-v", "code.txt"}));
}

TEST_F(CliBlameTest, FailuresExitOneWithTheReason) {
    Box.Write(Box.Local, "data.bin", std::string("\0\1\2\3\n\xff", 6));
    Box.Svn(Box.Local, {"add", "-q", "data.bin"});
    Box.Svn(Box.Local, {"commit", "-q", "-m", "data"});
    test::TCliRun binary = RunBrimlowCli(Box.Local, {"blame", "data.bin"});
    EXPECT_EQ(binary.Status, 1);
    EXPECT_THAT(binary.Err, HasSubstr("data.bin is a binary file; --force blames it as text"));
    test::TCliRun forced = RunBrimlowCli(Box.Local, {"blame", "--json", "--force", "data.bin"});
    EXPECT_EQ(forced.Status, 0) << forced.Err;
    EXPECT_THAT(forced.Out, HasSubstr("{\"line\":2,\"revision\":4,"));

    test::TCliRun missing = RunBrimlowCli(Box.Local, {"blame", "--json", "gone.txt"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Out, "");
    EXPECT_THAT(missing.Err, HasSubstr("W155010"));
    EXPECT_EQ(RunBrimlowCli(Box.Local, {"blame"}).Status, 2);
    EXPECT_EQ(RunBrimlowCli(Box.Local, {"log", "-r", "3"}).Status, 2);
}

}  // namespace
}  // namespace brimlow
