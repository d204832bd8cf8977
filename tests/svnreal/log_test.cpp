// The change log against real repositories, and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/processrunner.h"
#include "recordingbackend.h"
#include "support/svnsandbox.h"

namespace brimlow {
namespace {

using test::TRecordingBackEnd;
using test::TSvnSandbox;
using ::testing::HasSubstr;

// Runs GetLog against real repositories and checks the records it appends: newest revision first,
// with author, message, date and a summary of the changed paths. The tests build a history with
// the svn client, point a recording back end at a working copy and read the list. FindRevision
// looks a record up by its revision text instead of its position; the list keeps ownership of the
// result, and null means no match. The last test covers runs that yield no log and must leave the
// list alone.
const TChangeLog* FindRevision(const TChangeLogList& list, const std::string& revision) {
    for (const auto& record : list) {
        if (record->Revision == revision) {
            return record.get();
        }
    }
    return nullptr;
}

// Files are updated one at a time, so the project folder keeps its old
// revision; the history still shows every commit, the other user's included.
TEST(LogRetrievalTest, ReachesHeadWhenTheFolderRevisionIsOld) {
    TSvnSandbox box;
    box.Write(box.Local, "mine.txt", "mine\n");
    box.Svn(box.Local, {"add", "-q", "mine.txt"});
    box.Svn(box.Local, {"commit", "-q", "-m", "my own"});                  // r2
    box.Svn(box.Local, {"update", "-q", "--depth", "empty", "mine.txt"});  // the folder stays at r1
    box.Write(box.Other, "readme.txt", "theirs\n");
    box.CommitAll(box.Other, "theirs");  // r3
    // Guards the setup: with the folder itself at r3, a log that stopped at the folder's revision
    // would also show three commits, and the test would prove nothing.
    ASSERT_THAT(box.Svn(box.Local, {"info", "--show-item", "revision"}), HasSubstr("1"));

    TRecordingBackEnd backEnd(box.Local);
    TChangeLogList list;
    ASSERT_TRUE(backEnd.Vc.GetLog(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Revision, "3");
    EXPECT_EQ(list[0]->Message, "theirs");
    EXPECT_EQ(list[1]->Message, "my own");
}

TEST(LogRetrievalTest, MarksAuthorsAndMessages) {
    TSvnSandbox box;
    for (const char* name : {"m.txt", "d.txt", "r.txt"}) {
        box.Write(box.Other, name, "base\n");
    }
    box.CommitAll(box.Other, "base");  // r2
    box.Write(box.Other, "m.txt", "changed\n");
    box.Write(box.Other, "a.txt", "new\n");
    // r.txt is deleted here and added again below before one commit, so svn records a replacement
    // of the path and not a modification.
    box.Svn(box.Other, {"rm", "-q", "d.txt", "r.txt"});
    box.Write(box.Other, "r.txt", "replaced\n");
    box.Svn(box.Other, {"add", "-q", "a.txt", "r.txt"});
    const std::string author = "J\xC3\xBCrgen";
    // The literal is split because a hex escape takes in following hex digits: "\x9Fe" would be
    // read as one escape.
    const std::string message =
        "Gr\xC3\xBC\xC3\x9F"
        "e\nzweite Zeile";
    box.Svn(box.Other, {"commit", "-q", "--username", author, "-m", message});  // r3
    box.Update(box.Local);

    TRecordingBackEnd backEnd(box.Local);
    TChangeLogList list;
    // A record placed beforehand shows that GetLog appends: one kept record plus r3, r2 and r1
    // gives four.
    list.push_back(std::make_unique<TChangeLog>());
    list.back()->Revision = "kept";
    ASSERT_TRUE(backEnd.Vc.GetLog(list));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->Revision, "kept");
    EXPECT_EQ(list[1]->Revision, "3");
    EXPECT_EQ(list[2]->Revision, "2");
    EXPECT_EQ(list[3]->Revision, "1");
    const TChangeLog& r3 = *list[1];
    EXPECT_EQ(r3.Author, author);
    EXPECT_EQ(r3.Message, message);
    // Each path ends in \r and starts with its mark: + added, - deleted, * modified, ? replaced.
    EXPECT_EQ(r3.Paths, "+ /a.txt\r- /d.txt\r* /m.txt\r? /r.txt\r");
    EXPECT_EQ(list[2]->Paths, "+ /d.txt\r+ /m.txt\r+ /r.txt\r");
    std::string raw = box.Svn(box.Local, {"log", "--xml", "-r", "3"});
    EXPECT_THAT(raw, HasSubstr("<date>" + r3.Date + "</date>")) << r3.Date;
    // HEAD:0 makes svn start at the newest commit whatever revision the folder has. The exact
    // match also shows that the XML answer is not copied to the console.
    EXPECT_EQ(backEnd.Console, box.Local + " svn log -v --xml -r HEAD:0\n\r");
}

TEST(LogRetrievalTest, ARevisionWithoutPaths) {
    TSvnSandbox box;
    box.Write(box.Local, "junk/x.txt", "x");
    box.CommitAll(box.Local, "to be filtered");  // r2
    box.Write(box.Local, "readme.txt", "y");
    box.CommitAll(box.Local, "kept");  // r3
    // Filtering out the only path of r2 leaves an empty revision behind.
    std::string padded = box.Temp() + "/padded";
    RunProcess(box.Temp(), {"create", padded}, nullptr, nullptr, "svnadmin");
    // The pipe needs a shell, and its relative names resolve in the temp folder. Empty revisions
    // are not dropped, so the last commit is still r3.
    RunProcess(box.Temp(),
               {"-c",
                "svnadmin dump -q repo | svndumpfilter exclude /junk --quiet | svnadmin "
                "load -q padded"},
               nullptr, nullptr, "sh");
    std::string wc = box.Temp() + "/paddedwc";
    test::RunSvnOk(box.Temp(), {"checkout", "-q", "file://" + padded, wc});

    TRecordingBackEnd backEnd(wc);
    TChangeLogList list;
    ASSERT_TRUE(backEnd.Vc.GetLog(list));
    const TChangeLog* empty = FindRevision(list, "2");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Paths, "");
    EXPECT_EQ(empty->Author, "");
    ASSERT_NE(FindRevision(list, "3"), nullptr);
    EXPECT_EQ(FindRevision(list, "3")->Paths, "* /readme.txt\r");
}

TEST(LogRetrievalTest, NoDocumentLeavesTheListAsItWas) {
    TSvnSandbox box;
    struct TCase {
        const char* Name;
        std::string ProjectPath;
        std::string SvnExe;
    };
    const TCase cases[] = {
        {"not a working copy", box.Temp(), "svn"},
        {"nothing printed", box.Local, test::WriteScript(box.Temp(), "silent", "exit 1\n")},
        {"an error message", box.Local,
         test::WriteScript(box.Temp(), "talker", "echo 'svn: E170013: Unable to connect'\n")},
        {"no such program", box.Local, box.Temp() + "/no-such-svn"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingBackEnd backEnd(c.ProjectPath);
        backEnd.Vc.SvnExe = c.SvnExe;
        TChangeLogList list;
        // The list starts with one record, so a size of 1 afterwards rules out both an added
        // record and a cleared list.
        list.push_back(std::make_unique<TChangeLog>());
        EXPECT_FALSE(backEnd.Vc.GetLog(list));
        EXPECT_EQ(list.size(), 1u);
        EXPECT_TRUE(backEnd.Vc.Outcome.Failed());
    }
}

}  // namespace
}  // namespace brimlow
