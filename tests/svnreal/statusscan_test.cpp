// The status scan against real repositories, and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "support/scenarios.h"
#include "support/scopedenv.h"
#include "support/svnsandbox.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {
namespace {

using test::TSvnSandbox;
using ::testing::HasSubstr;
using ::testing::Not;

// Scans real svn working copies, or the output of a fake svn script, and checks the resulting item
// list, log and console text. A test prepares the copies in Box, may point Vc.SvnExe at a script
// made by Fake, and calls Scan. The scan fills List, while the callback sorts what Vc reports into
// Log and Console. Find, CountOf and ListedLeftovers then read List. None of these buffers is
// emptied between scans, so a test that scans repeatedly has to reset them itself.
class StatusScanTest : public ::testing::Test {
protected:
    StatusScanTest() {
        // The lambda holds the fixture's own address and appends, so both texts keep the order in
        // which Vc reported them. The flag alone decides which of the two a piece goes to.
        Callback.OnLog = [this](TPlainCallback*, std::string_view text, bool toConsole) {
            (toConsole ? Console : Log) += text;
        };
        Vc.Callback = &Callback;
    }
    // Items already in List stay there, and the result is GetStatus's own, so a caller can check a
    // failed scan as well as a good one.
    bool Scan(const std::string& path) {
        Vc.SetProjectPath(path);
        return Vc.GetStatus(List);
    }
    // Compares the path exactly, "./" and trailing separators included, and returns the first
    // match. The item still belongs to List, so the pointer is good only until that entry is
    // removed. A path not listed gives null, hence the ASSERT_NE before most uses.
    const TFileStatus* Find(const std::string& path) const {
        for (const auto& item : List) {
            if (item->Path == path) {
                return item.get();
            }
        }
        return nullptr;
    }
    std::string Fake(const std::string& statusOutput) {
        std::string name = "fakesvn" + std::to_string(++FakeCount);
        return test::WriteScript(Box.Temp(), name,
                                 "[ \"$1\" = st ] && printf '%s' '" + statusOutput + "'\nexit 0\n");
    }

    // `count` files "c/N.txt" edited on both sides, then an update that
    // postpones every conflict: svn leaves N.txt.mine, .r2 and .r3 beside each.
    void MakeTextConflicts(int count) {
        auto name = [](int n) { return "c/" + std::to_string(n) + ".txt"; };
        for (int n = 0; n < count; ++n) {
            Box.Write(Box.Other, name(n), "base\n");
        }
        // Both copies must hold the same base before they diverge, or the later update would have
        // no common text to conflict over.
        Box.CommitAll(Box.Other, "base");
        Box.Update(Box.Local);
        for (int n = 0; n < count; ++n) {
            Box.Write(Box.Other, name(n), "theirs\n");
            Box.Write(Box.Local, name(n), "mine\n");
        }
        // Other commits first, so that Local's update is the one that meets a foreign change on
        // top of its own edit.
        Box.CommitAll(Box.Other, "theirs");
        Box.Svn(Box.Local, {"update", "-q", "--accept", "postpone"});
        // Checks the last file only, so count must be at least 1: with 0 it would look for
        // "c/-1.txt.mine". A failed ASSERT leaves just this helper, and the calling test runs on.
        ASSERT_TRUE(std::filesystem::exists(Box.Local + "/" + name(count - 1) + ".mine"));
    }
    // The listed items that are files svn wrote beside a text conflict.
    std::vector<std::string> ListedLeftovers() const {
        std::vector<std::string> leftovers;
        for (const auto& item : List) {
            // Goes by the end of the name: "c/7.txt.mine" and "c/7.txt.r12" match, "c/7.txt" does
            // not. The ".prej" files of property conflicts are not covered.
            if (std::regex_search(item->Path, std::regex("\\.(mine|r[0-9]+)$"))) {
                leftovers.push_back(item->Path);
            }
        }
        return leftovers;
    }
    int CountOf(TFileState state) const {
        return int(std::count_if(List.begin(), List.end(),
                                 [state](const auto& item) { return item->State == state; }));
    }

    TSvnSandbox Box;
    // Vc keeps a pointer to Callback. Members are destroyed in reverse order, so declaring
    // Callback first keeps that pointer valid for as long as Vc lives.
    TPlainCallback Callback;
    TSVNVersionControl Vc;
    TFileStatusList List;
    std::string Log;
    std::string Console;
    int FakeCount = 0;
};

TEST_F(StatusScanTest, EveryStateFromARealWorkingCopy) {
    auto expected = test::BuildEveryStateScenario(Box);
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    for (const auto& [path, item] : expected) {
        const TFileStatus* found = Find(path);
        ASSERT_NE(found, nullptr) << path << " missing\n" << Log;
        EXPECT_EQ(found->State, item.State) << path;
        EXPECT_EQ(found->IsDirectory, item.IsDirectory) << path;
        EXPECT_EQ(found->FullPath(), Box.Local + "/" + path);
        EXPECT_EQ(found->Action, TFileAction::faNone);
    }
    for (const char* dropped : test::DroppedPaths) {
        EXPECT_EQ(Find(dropped), nullptr) << dropped;
    }
    // Each expected path was found above, so equal sizes also rule out extra or doubled items.
    EXPECT_EQ(List.size(), expected.size());
    // The count covers the dropped entries as well.
    std::string count = std::to_string(expected.size() + std::size(test::DroppedPaths));
    EXPECT_THAT(Log, HasSubstr("Svn list read, parsing. Items found " + count + "\r\n"));
}

TEST_F(StatusScanTest, LogsEachStepAndEchoesTheDocument) {
    ASSERT_TRUE(Scan(Box.Local));
    // Compares the whole log, so an added, missing or reordered line fails here. The two items are
    // "readme.txt" and ".", the copy's own folder.
    EXPECT_EQ(Log,
              "Svn getting status list\r\n"
              "Svn status list recieved. Reading...\r\n"
              "Svn reading list\r\n"
              "Svn list read, parsing. Items found 2\r\n"
              "Svn reading list. done\r\n");
    EXPECT_THAT(Console, Not(HasSubstr(" svn cleanup")));  // the copy needs none
    EXPECT_THAT(Console, HasSubstr(Box.Local + " svn st --depth=infinity -uv --xml\n\r<?xml"));
    EXPECT_THAT(Console, HasSubstr("</status>"));
}

TEST_F(StatusScanTest, AppendsToTheListAndAcceptsATrailingSeparator) {
    // One blank item is in the list before the scan; with the two of the fresh copy that makes
    // three. A scan that emptied the list first would give two.
    List.push_back(std::make_unique<TFileStatus>());
    ASSERT_TRUE(Scan(Box.Local + "/"));
    ASSERT_EQ(List.size(), 3u);
    EXPECT_EQ(Find("readme.txt")->FullPath(), Box.Local + "/readme.txt");
    EXPECT_EQ(Find(".")->FullPath(), Box.Local + "/.");
    EXPECT_TRUE(Find(".")->IsDirectory);
}

// A folder that holds no folders is not listed: its items are files unless
// what svn says of them leaves room for a symbolic link. Each link to a folder
// svn can report there is still a folder.
TEST_F(StatusScanTest, LinksToFoldersInAFolderWithoutFoldersAreFolders) {
    namespace fs = std::filesystem;
    fs::create_directories(Box.Local + "/target");
    fs::create_directories(Box.Local + "/leaf");
    for (const char* file : {"plain.txt", "replaced.txt", "withprops.txt"}) {
        Box.Write(Box.Local, std::string("leaf/") + file, "text\n");
    }
    // The link's target is resolved from the folder the link is in, so "../target" seen from
    // "leaf" is the copy's own "target". This link is made before the commit to become versioned;
    // the others come later to be reported in different states.
    fs::create_directory_symlink("../target", Box.Local + "/leaf/versioned");
    Box.CommitAll(Box.Local, "a folder with files and a link");
    // svn marks a versioned link by a property, so a changed property on an ordinary file is a
    // case where a link is possible. It must still come out as a file.
    Box.Svn(Box.Local, {"propset", "-q", "p", "v", "leaf/withprops.txt"});
    // Puts a link where svn has recorded a regular file, so the recorded kind and the one on disk
    // differ.
    fs::remove(Box.Local + "/leaf/replaced.txt");
    fs::create_directory_symlink("../target", Box.Local + "/leaf/replaced.txt");
    fs::create_directory_symlink("../target", Box.Local + "/leaf/added");
    Box.Svn(Box.Local, {"add", "-q", "leaf/added"});
    fs::create_directory_symlink("../target", Box.Local + "/leaf/unversioned");
    Box.Write(Box.Local, "leaf/plain.txt", "edited\n");

    ASSERT_TRUE(Scan(Box.Local)) << Log;
    for (const char* path : {"leaf/versioned", "leaf/replaced.txt", "leaf/added",
                             "leaf/unversioned", "leaf", "target"}) {
        ASSERT_NE(Find(path), nullptr) << path;
        EXPECT_TRUE(Find(path)->IsDirectory) << path;
    }
    for (const char* path : {"leaf/plain.txt", "leaf/withprops.txt"}) {
        ASSERT_NE(Find(path), nullptr) << path;
        EXPECT_FALSE(Find(path)->IsDirectory) << path;
    }
}

// Where no console shows svn's output, the document is not turned into console text.
TEST_F(StatusScanTest, NoConsoleTextWhereNoConsoleShowsIt) {
    Callback.ConsoleShown = false;
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    EXPECT_THAT(Console, Not(HasSubstr("<?xml")));
    // Both items are still read, so leaving out the console text does not affect the parsing.
    EXPECT_EQ(List.size(), 2u);
}

TEST_F(StatusScanTest, NonAsciiNamesWorkUnderAPlainCLocale) {
    // The two escaped bytes are "ä" in UTF-8. A hex escape runs on over every hex digit that
    // follows; "r" is none, so the second one ends where it should.
    Box.Write(Box.Local, "\xC3\xA4rger.txt", "x");
    bool ok = false;
    {
        // The locale applies to the scan alone. The result is kept in a variable outside the
        // block, so that the checks run after the scope has ended.
        test::TScopedEnv locale("LC_ALL", "C");
        ok = Scan(Box.Local);
    }
    ASSERT_TRUE(ok) << Log;
    ASSERT_NE(Find("\xC3\xA4rger.txt"), nullptr) << Log;
    EXPECT_EQ(Find("\xC3\xA4rger.txt")->State, TFileState::fsAddedLocally);
}

TEST_F(StatusScanTest, FailuresEndWithTheirMessageAndFalse) {
    struct Case {
        std::string Name;
        std::string Folder;
        std::string Program;
        std::string Message;
    };
    std::string notWc = Box.Temp() + "/plain";
    std::filesystem::create_directory(notWc);
    // The fake scripts are written while this array is initialised, so all four exist before the
    // first case runs.
    const Case cases[] = {
        {"missing svn", Box.Local, Box.Temp() + "/no-svn-here",
         "Svn: Error while recieveing the list\r\n"},
        {"missing folder", Box.Temp() + "/gone", "svn", "Svn: Error while recieveing the list\r\n"},
        {"not a working copy", notWc, "svn",
         "Svn: status list is empty. Probably specified directory is incorrect\r\n"},
        {"no output", Box.Local, Fake(""),
         "Svn: status list is empty. Probably specified directory is incorrect\r\n"},
        {"garbage", Box.Local, Fake("svn: E170013: Unable to connect"),
         "Error while reading list: "},
        {"truncated", Box.Local, Fake("<?xml version=\"1.0\"?><status><target path=\".\"><entry"),
         "Error while reading list: "},
        {"other document", Box.Local, Fake("<?xml version=\"1.0\"?><log></log>"),
         "Error while reading list: "},
    };
    for (const Case& c : cases) {
        List.clear();
        // Without this an earlier case could satisfy the check for a later one: the first two
        // expect the same message. Outcome is reset for the same reason, so that Failed() speaks
        // of this scan.
        Log.clear();
        Vc.Outcome = {};
        Vc.SvnExe = c.Program;
        EXPECT_FALSE(Scan(c.Folder)) << c.Name;
        EXPECT_THAT(Log, HasSubstr(c.Message)) << c.Name << ":\n" << Log;
        // A document that breaks off midway must leave no partly read items behind, as in the
        // "truncated" case.
        EXPECT_TRUE(List.empty()) << c.Name;
        EXPECT_TRUE(Vc.Outcome.Failed()) << c.Name;
        EXPECT_FALSE(Vc.Outcome.Reason.empty()) << c.Name;
    }
}

TEST_F(StatusScanTest, FolderListedAfterItsContentIsStillAFolder) {
    std::filesystem::create_directory(Box.Local + "/late");
    // Each folder's entry comes after that of a file in it. "remote-dir" is not on disk either, so
    // only the path "remote-dir/x.txt" shows that it is a folder.
    std::string document =
        "<?xml version=\"1.0\"?><status><target path=\".\">"
        "<entry path=\"late/inner.txt\"><wc-status item=\"normal\" props=\"none\"/></entry>"
        "<entry path=\"remote-dir/x.txt\"><repos-status item=\"added\" props=\"none\"/></entry>"
        "<entry path=\"late\"><wc-status item=\"normal\" props=\"none\"/></entry>"
        "<entry path=\"remote-dir\"><repos-status item=\"added\" props=\"none\"/></entry>"
        "</target></status>";
    Vc.SvnExe = Fake(document);
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    // Four entries give three items. The checks below find the other three, so "remote-dir/x.txt"
    // is the one with no item of its own.
    ASSERT_EQ(List.size(), 3u);
    EXPECT_TRUE(Find("late")->IsDirectory);
    EXPECT_TRUE(Find("remote-dir")->IsDirectory);
    EXPECT_EQ(Find("remote-dir")->State, TFileState::fsAddedRemotely);
    EXPECT_FALSE(Find("late/inner.txt")->IsDirectory);
}

// Text, property and tree conflicts made by svn's own update: each is a
// conflict, and the files svn writes beside them are no items of their own.
TEST_F(StatusScanTest, SvnConflictsAreConflictsAndTheirLeftoversAreNoItems) {
    Box.Write(Box.Other, "f.c", "one\n");
    Box.Write(Box.Other, "g", "x\n");
    Box.Write(Box.Other, "d/h", "y\n");
    // This file is versioned, so a scan that dropped leftovers by the look of their names would
    // lose it.
    Box.Write(Box.Other, "d/f.c.r1", "a file of its own that merely looks like a leftover\n");
    Box.CommitAll(Box.Other, "base");
    Box.Svn(Box.Other, {"propset", "-q", "p", "v", "g", "d"});
    Box.CommitAll(Box.Other, "props");
    // Local must have the property value "v" before the sides set "w" and "z"; the two changes
    // then clash over a shared base.
    Box.Update(Box.Local);
    Box.Write(Box.Other, "f.c", "two\n");
    Box.Svn(Box.Other, {"propset", "-q", "p", "w", "g", "d"});
    // Deleting the file here while Local edits it produces the tree conflict.
    Box.Svn(Box.Other, {"rm", "-q", "d/h"});
    Box.CommitAll(Box.Other, "theirs");
    Box.Write(Box.Local, "f.c", "three\n");
    Box.Svn(Box.Local, {"propset", "-q", "p", "z", "g", "d"});
    Box.Write(Box.Local, "d/h", "mine\n");
    Box.Write(Box.Local, "new.txt", "an unversioned file stays listed\n");
    Box.Svn(Box.Local, {"update", "-q", "--accept", "postpone"});
    // These make sure svn did write the leftovers, so their absence from the list below is the
    // scan's doing.
    ASSERT_TRUE(std::filesystem::exists(Box.Local + "/f.c.mine"));
    ASSERT_TRUE(std::filesystem::exists(Box.Local + "/g.prej"));
    ASSERT_TRUE(std::filesystem::exists(Box.Local + "/d/dir_conflicts.prej"));

    ASSERT_TRUE(Scan(Box.Local)) << Log;
    ASSERT_NE(Find("f.c"), nullptr) << Log;
    EXPECT_EQ(Find("f.c")->State, TFileState::fsConflict);
    EXPECT_EQ(Find("g")->State, TFileState::fsPropsConflict);
    EXPECT_EQ(Find("d")->State, TFileState::fsPropsConflict);
    EXPECT_EQ(Find("d/h")->State, TFileState::fsConflict);
    for (const char* leftover :
         {"f.c.mine", "f.c.r2", "f.c.r3", "f.c.r4", "g.prej", "d/dir_conflicts.prej"}) {
        EXPECT_EQ(Find(leftover), nullptr) << leftover;
    }
    ASSERT_NE(Find("new.txt"), nullptr);
    EXPECT_EQ(Find("new.txt")->State, TFileState::fsAddedLocally);
    EXPECT_NE(Find("d/f.c.r1"), nullptr);
    EXPECT_THAT(Console, HasSubstr(" svn info --xml --depth empty"));
}

// svn is asked for the leftovers of a limited number of conflicts at a time:
// with more conflicts than one request holds, those at the edges of the
// requests lose their leftovers as surely as the others.
TEST_F(StatusScanTest, LeftoversOfMoreConflictsThanOneRequestHoldsAreNoItems) {
    // The count must stay above what one request holds, or the test no longer crosses an edge
    // between requests.
    MakeTextConflicts(401);
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    // Shows that the conflicts themselves were listed; an empty list would pass the leftover check
    // too.
    EXPECT_EQ(CountOf(TFileState::fsConflict), 401);
    EXPECT_THAT(ListedLeftovers(), ::testing::IsEmpty());
}

// svn names the leftovers by the working copy's resolved path: a project
// opened through a symbolic link to the copy drops them all the same.
TEST_F(StatusScanTest, LeftoversAreNoItemsInAProjectOpenedThroughALink) {
    MakeTextConflicts(2);
    const std::string link = Box.Temp() + "/link";
    std::filesystem::create_directory_symlink(Box.Local, link);
    ASSERT_TRUE(Scan(link)) << Log;
    EXPECT_EQ(CountOf(TFileState::fsConflict), 2);
    EXPECT_THAT(ListedLeftovers(), ::testing::IsEmpty());
}

// Paths that lead outside the working copy or into svn's own folder are
// dropped, whatever svn's output says: the batch would act on them.
TEST_F(StatusScanTest, PathsOutsideTheCopyAreLeftOut) {
    std::filesystem::create_directories(Box.Local + "/../victim");
    // "sub" has to exist for "sub/../../victim/x" to resolve on disk: out of "sub", out of the
    // copy, then into "victim". That path does not begin with "..", so looking at its start is not
    // enough.
    std::filesystem::create_directories(Box.Local + "/sub");
    std::string entries;
    const char* paths[] = {"../victim/x", "sub/../../victim/x", "/etc/passwd",
                           ".svn/wc.db",  "./readme.txt",       "inside.txt"};
    for (const char* path : paths) {
        entries += "<entry path=\"" + std::string(path) +
                   "\"><wc-status item=\"modified\" props=\"none\"/></entry>";
    }
    Vc.SvnExe =
        Fake("<?xml version=\"1.0\"?><status><target path=\".\">" + entries + "</target></status>");
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    // Of six entries only "inside.txt" stays, though no such file was created: the item comes from
    // svn's output. "./readme.txt" is left out along with the rest, and the scan as a whole still
    // succeeds.
    ASSERT_EQ(List.size(), 1u) << Log;
    EXPECT_EQ(List[0]->Path, "inside.txt");
    for (const char* path : paths) {
        if (std::string(path) != "inside.txt") {
            EXPECT_THAT(Log,
                        HasSubstr("Svn: \"" + std::string(path) +
                                  "\" is left out: it does not lead into the working copy.\r\n"))
                << path << "\n"
                << Log;
        }
    }
}

// Only "/" separates: a backslash is part of a name.
TEST_F(StatusScanTest, ABackslashIsPartOfTheName) {
    // If a backslash separated, "back\slash.txt" would make "back" a folder. A real file of that
    // name shows the mistake.
    Box.Write(Box.Local, "back", "a file\n");
    Box.Write(Box.Local, "back\\slash.txt", "x\n");
    Box.Write(Box.Local, "dir/in\\dir.txt", "y\n");
    // svn reports an unversioned folder as a single entry without its content, so "dir" is added
    // to get the file inside it listed.
    Box.Svn(Box.Local, {"add", "-q", "dir"});
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    ASSERT_NE(Find("back\\slash.txt"), nullptr) << Log;
    EXPECT_EQ(Find("back\\slash.txt")->State, TFileState::fsAddedLocally);
    EXPECT_FALSE(Find("back\\slash.txt")->IsDirectory);
    ASSERT_NE(Find("back"), nullptr);
    EXPECT_FALSE(Find("back")->IsDirectory);
    ASSERT_NE(Find("dir/in\\dir.txt"), nullptr) << Log;
    EXPECT_TRUE(Find("dir")->IsDirectory);
}

// An edit of a file the other user deleted is a conflict: taking the deletion
// would throw the edit away.
TEST_F(StatusScanTest, EditOfAFileDeletedInTheRepositoryIsAConflict) {
    Box.Write(Box.Other, "gone.txt", "base\n");
    Box.CommitAll(Box.Other, "base");
    Box.Update(Box.Local);
    Box.Svn(Box.Other, {"rm", "-q", "gone.txt"});
    // The counterpart without a local edit: the same deletion must then be reported as a plain
    // remote removal.
    Box.Svn(Box.Other, {"rm", "-q", "readme.txt"});
    Box.CommitAll(Box.Other, "delete");
    Box.Write(Box.Local, "gone.txt", "my edit\n");
    // Local is not updated after the deletion, so the scan can learn of it only by asking the
    // repository.
    ASSERT_TRUE(Scan(Box.Local)) << Log;
    EXPECT_EQ(Find("gone.txt")->State, TFileState::fsConflict);
    EXPECT_EQ(Find("readme.txt")->State, TFileState::fsRemovedRemotely);
}

}  // namespace
}  // namespace brimlow
