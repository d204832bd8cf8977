// Properties, file content and info against real repositories.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "recordingbackend.h"
#include "support/scenarios.h"
#include "support/svnsandbox.h"
#include "svn/svndocuments.h"

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

// Checks properties, ignore lists, file content and path info by sending values through
// TSVNVersionControl and reading them back, partly with the plain svn client as a second witness.
// The fixture ties one back end to the sandbox's local copy, while commits from the other copy
// create newer revisions that the local one lacks. Several tests also read the recorded console,
// because the number, order and form of the svn calls are part of what is promised. Occurrences
// counts such calls and steps on by one character, so overlapping matches count too.
std::size_t Occurrences(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(piece); pos != std::string::npos;
         pos = text.find(piece, pos + 1)) {
        ++count;
    }
    return count;
}

class SvnPropertiesTest : public ::testing::Test {
protected:
    SvnPropertiesTest() : BackEnd(Box.Local) {}

    // Box must stay ahead of BackEnd, which is constructed from its path, and Vc refers to a
    // member of BackEnd.
    TSvnSandbox Box;
    TRecordingBackEnd BackEnd;
    TSVNVersionControl& Vc = BackEnd.Vc;
};

TEST_F(SvnPropertiesTest, ValuesReadBackAsTheyWereSet) {
    // These values tend to get lost on the way: an empty one, line breaks, a leading dash that
    // looks like an option, a trailing blank, and control characters that XML 1.0 cannot hold as
    // plain text.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"my:plain", "value"},
        {"my:empty", ""},
        {"my:lines", "line 1\nline 2"},
        {"my:control", std::string("a\x01"
                                   "b\x1f",
                                   4)},
        {"my:dash", "-r HEAD"},
        {"my:quotes", "say \"hi\" "},
        {"my:utf8",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
    TStringList set;
    for (const auto& [name, value] : values) {
        set.Add(name + "=" + value);
    }
    Vc.SetProperties("readme.txt", set);
    // One svn call per line, in list order.
    std::size_t last = 0;
    for (const auto& [name, value] : values) {
        // Each search starts at the previous hit, so a call out of list order is not found. The
        // blank after the name keeps a longer name from matching.
        std::size_t pos = BackEnd.Console.find(" svn propset " + name + " ", last);
        EXPECT_NE(pos, std::string::npos) << name;
        last = pos;
    }
    EXPECT_EQ(Occurrences(BackEnd.Console, " svn propset "), values.size());

    TStringList read;
    // A successful read replaces the list: were this line kept, the count below would be one too
    // high.
    read.Add("stale=line");
    ASSERT_TRUE(Vc.GetProperties("readme.txt", read)) << BackEnd.Console;
    EXPECT_EQ(read.Count(), values.size());
    for (const auto& [name, value] : values) {
        EXPECT_EQ(read.Value(name), value) << name;
        EXPECT_EQ(GetPropertyValue(Vc, "readme.txt", name), value) << name;
    }
}

TEST_F(SvnPropertiesTest, AnIgnoreListOfTwoMasksIsOnePropset) {
    // The commit puts the folder sub under version control, without which it could not take a
    // property.
    Box.Write(Box.Local, "sub/keep.txt", "x");
    Box.CommitAll(Box.Local);
    Box.Write(Box.Local, "sub/a.o", "x");
    Box.Write(Box.Local, "sub/b.tmp", "x");
    // Both masks have to travel in one value, because a second propset would overwrite the first.
    SetPropertyValue(Vc, "sub", "svn:ignore", "*.o\n*.tmp");
    EXPECT_EQ(Occurrences(BackEnd.Console, " svn propset "), 1u);
    // svn ends an svn:ignore value with a line break, so the value comes back one character longer
    // than it was set.
    EXPECT_EQ(GetPropertyValue(Vc, "sub", "svn:ignore"), "*.o\n*.tmp\n");
    std::string status = Box.Svn(Box.Local, {"status"});
    EXPECT_THAT(status, Not(HasSubstr("a.o")));
    EXPECT_THAT(status, Not(HasSubstr("b.tmp")));
}

// The folders a recursive "svn:ignore" change may visit: versioned folders of
// this copy only, with their values, named as the status scan names them.
TEST_F(SvnPropertiesTest, IgnoreFoldersAreTheVersionedFoldersOfThisCopy) {
    Box.Write(Box.Local, "a/b/c.txt", "x");
    Box.Write(Box.Local, "a@2x/d.txt", "x");
    Box.Write(Box.Local, "gone/e.txt", "x");
    Box.CommitAll(Box.Local);
    Box.Svn(Box.Local, {"propset", "-q", "svn:ignore", "*.o\n*.tmp", "--", "a/b"});
    // svn reads the text after the last @ as a peg revision. The extra @ at the end gives an empty
    // one, so the folder name a@2x stays whole.
    Box.Svn(Box.Local, {"propset", "-q", "svn:ignore", "*.x", "--", "a@2x@"});
    Box.Svn(Box.Local, {"delete", "-q", "gone"});
    std::filesystem::create_directory(Box.Local + "/a/unversioned");
    std::filesystem::create_directory_symlink(Box.Temp(), Box.Local + "/a/link");

    std::vector<TIgnoreFolder> folders;
    std::string reason;
    ASSERT_TRUE(Vc.ReadIgnoreFolders(".", folders, reason)) << reason;
    std::map<std::string, std::string> found;
    for (const TIgnoreFolder& folder : folders) {
        found[folder.Path] = folder.Value;
    }
    // Folders without the property are listed with an empty value. The deleted folder, the
    // unversioned one and the link are absent.
    EXPECT_EQ(found, (std::map<std::string, std::string>{
                         {".", ""}, {"a", ""}, {"a/b", "*.o\n*.tmp\n"}, {"a@2x", "*.x\n"}}));

    folders.clear();
    // Starting at a gives a and then a/b, still named from the top of the working copy and not
    // from the starting folder.
    ASSERT_TRUE(Vc.ReadIgnoreFolders("a", folders, reason)) << reason;
    EXPECT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders.back().Path, "a/b");

    folders.clear();
    // The link leads out of the working copy, so svn answers E155007 for reading and for setting,
    // and no folder is reported.
    EXPECT_FALSE(Vc.ReadIgnoreFolders("a/link", folders, reason));
    EXPECT_THAT(reason, HasSubstr("E155007"));
    EXPECT_TRUE(folders.empty());
    EXPECT_FALSE(Vc.SetIgnoreValue("a/link", "*.o\n", reason));
    EXPECT_THAT(reason, HasSubstr("E155007"));
    // Callers pass the plain name a@2x, without the closing @ that the direct svn calls above
    // need.
    EXPECT_TRUE(Vc.SetIgnoreValue("a@2x", "*.y\n", reason)) << reason;
    EXPECT_EQ(GetPropertyValue(Vc, "a@2x", "svn:ignore"), "*.y\n");
}

TEST_F(SvnPropertiesTest, AwkwardPathsTakePropertiesAndGiveTheirContent) {
    std::vector<std::string> paths = test::AwkwardNames();
    paths.push_back("-dash@2x.txt");
    for (const std::string& path : paths) {
        Box.Write(Box.Local, path, "content of " + path);
        Box.Svn(Box.Local, {"add", "-q", "--", path + "@"});
        SetPropertyValue(Vc, path, "my:p", "on " + path);
        EXPECT_EQ(GetPropertyValue(Vc, path, "my:p"), "on " + path);
    }
    // The content is read at HEAD below, so the files must be in the repository first.
    Box.Svn(Box.Local, {"commit", "-q", "-m", "awkward"});
    for (const std::string& path : paths) {
        std::string content;
        Vc.GetFileContent(path, "HEAD", content);
        EXPECT_EQ(content, "content of " + path);
    }
}

TEST_F(SvnPropertiesTest, NoPropertiesLeavesTheListAlone) {
    Box.Write(Box.Local, "unversioned.txt", "x");
    // The three cases are a versioned file without properties, an unversioned file and a missing
    // one. All return false and keep the caller's line, unlike a successful read.
    for (const std::string path : {"readme.txt", "unversioned.txt", "nothere.txt"}) {
        TStringList list;
        list.Add("kept=1");
        EXPECT_FALSE(Vc.GetProperties(path, list)) << path;
        EXPECT_EQ(list.Items(), std::vector<std::string>{"kept=1"}) << path;
    }
}

TEST_F(SvnPropertiesTest, OutputThatIsNotXmlReachesTheCaller) {
    Vc.SvnExe =
        test::WriteScript(Box.Temp(), "svnerr", "echo 'svn: E155007: not a working copy'\n");
    TStringList list;
    // Unlike GetLog, which returns false when svn prints an error text, GetProperties lets the
    // parse error through, so callers have to catch it.
    EXPECT_THROW(Vc.GetProperties("readme.txt", list), ESvnXmlError);
}

TEST_F(SvnPropertiesTest, KnownPropertiesAreAppended) {
    TStringList list;
    list.Add("one");
    list.Add("two");
    Vc.GetKnownProperties(&list);
    EXPECT_EQ(list.Items(),
              (std::vector<std::string>{"one", "two", "svn:ignore", "svn:keywords",
                                        "svn:executable", "svn:eol-style", "svn:mime-type",
                                        "svn:externals", "svn:needs-lock"}));
    // A null list is accepted; the test passes if the call returns.
    Vc.GetKnownProperties(nullptr);
}

TEST_F(SvnPropertiesTest, FileContentAtHeadAndAtARevision) {
    // The names hold characters with a meaning in URLs or on the command line. Left unescaped in a
    // URL, p%20c.txt would ask for "p c.txt".
    const std::vector<std::string> names = {"plain.txt", "a@2x.txt",     "my file.txt",
                                            "p%20c.txt", "\xC3\xBC.txt", "sub/-dash.txt"};
    for (const std::string& name : names) {
        Box.Write(Box.Other, name, "first " + name);
    }
    Box.CommitAll(Box.Other, "first");  // r2
    for (const std::string& name : names) {
        Box.Write(Box.Other, name, "second " + name);
    }
    Box.CommitAll(Box.Other, "second");  // r3
    for (const std::string& name : names) {
        std::string content = "left over";
        // An empty revision means HEAD. The local copy is never updated here and lacks these
        // files, so the text can only come from the repository.
        Vc.GetFileContent(name, "", content);
        EXPECT_EQ(content, "second " + name);
        Vc.GetFileContent(name, "2", content);
        EXPECT_EQ(content, "first " + name);
    }
    EXPECT_THAT(BackEnd.Console, HasSubstr(" svn cat -r HEAD " + Box.RepoUrl + "/plain.txt\n\r"));
    EXPECT_THAT(BackEnd.Console, HasSubstr(" svn cat -r 2 " + Box.RepoUrl + "/plain.txt\n\r"));
}

TEST_F(SvnPropertiesTest, RepositoryUrlAndInfo) {
    EXPECT_EQ(Vc.GetRepositoryURL(false), Box.RepoUrl);
    EXPECT_EQ(Vc.GetRepositoryURL(true), Box.RepoUrl + "/");
    std::unique_ptr<TSvnInfo> info = Vc.GetSvnInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Entry.Kind, TEntryKind::ekDir);
    EXPECT_EQ(info->Entry.Repository.Root, Box.RepoUrl);

    TRecordingBackEnd outside(Box.Temp());
    EXPECT_EQ(outside.Vc.GetSvnInfo(), nullptr);
    EXPECT_EQ(outside.Vc.GetRepositoryURL(false), "");
    // Without a working copy the result stays empty; the trailing slash is not added to nothing.
    EXPECT_EQ(outside.Vc.GetRepositoryURL(true), "");
}

TEST_F(SvnPropertiesTest, PathInfoGivesKindAndWorkingRevision) {
    Box.Write(Box.Other, "sub/f@2x.txt", "x");
    Box.CommitAll(Box.Other);  // r2
    Box.Update(Box.Local);
    Box.Write(Box.Other, "sub/f@2x.txt", "y");
    Box.CommitAll(Box.Other);  // r3
    struct TCase {
        std::string Path;
        bool FromRepository;
        bool Known;
        bool IsDirectory;
        std::uint32_t Revision;
    };
    // The local copy was updated at r2, before the r3 commit, so the same file gives 2 from the
    // working copy and 3 from the repository.
    const TCase cases[] = {
        {"sub/f@2x.txt", false, true, false, 2},
        {"sub", false, true, true, 2},
        {"sub/f@2x.txt", true, true, false, 3},
        // svn answers an unknown path with a document that has no entry
        {"nothere.txt", false, false, false, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        // Both outputs start with wrong values, so the checks prove that they are written even for
        // the unknown path, which gives false and 0.
        bool isDirectory = !c.IsDirectory;
        std::uint32_t revision = 99;
        EXPECT_EQ(Vc.GetPathInfo(c.Path, c.FromRepository, isDirectory, revision), c.Known);
        EXPECT_EQ(isDirectory, c.IsDirectory);
        EXPECT_EQ(revision, c.Revision);
    }
}

}  // namespace
}  // namespace brimlow
