// The status document read piece by piece: it must give the entries the whole
// document reader gives, however svn's output is cut into pieces, and refuse
// what that reader refuses.
#include "svn/statusstream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "svn/svndocuments.h"

namespace brimlow {
namespace {

using Entries = std::vector<std::string>;

std::string Line(std::string_view path, const TStatusWords& words) {
    return std::string(path) + "|" + std::string(words.WcItem) + "|" + std::string(words.WcProps) +
           "|" + std::string(words.ReposItem) + "|" + std::string(words.ReposProps) + "|" +
           std::string(words.ChangeList);
}

// The entries TSvnStatus reads from the whole document.
Entries Whole(const std::string& document) {
    TSvnStatus status;
    status.LoadFromStream(document);
    Entries entries;
    for (const auto& list : status.Lists) {
        for (const auto& entry : list->Entries) {
            TStatusWords words{
                entry->ReposItem, entry->WcItem, entry->ReposProps, entry->WcProps, {}, {}};
            words.ChangeList = list->ChangeListName;
            entries.push_back(Line(entry->Path, words));
        }
    }
    return entries;
}

// The entries the stream reads from the document fed in pieces of `size` bytes.
// Throws ESvnXmlError as Finish does.
Entries Streamed(const std::string& document, std::size_t size, std::size_t* count = nullptr) {
    Entries entries;
    TStatusStream stream([&entries](std::string_view path, const TStatusWords& words) {
        entries.push_back(Line(path, words));
    });
    for (std::size_t at = 0; at < document.size(); at += size) {
        stream.Feed(std::string_view(document).substr(at, size));
    }
    stream.Finish();
    if (count) {
        *count = stream.EntryCount();
    }
    return entries;
}

constexpr std::size_t PieceSizes[] = {1, 2, 3, 7, 64, 1000, 1 << 20};

const char* const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Shaped as svn prints it: a locked file, a file changed on both sides with an
// escaped name, a file scheduled for addition, and a change list.
const std::string SvnDocument = std::string(Declaration) + R"(<status>
<target
   path=".">
<entry
   path="d/b.txt">
<wc-status
   item="normal"
   revision="2"
   props="none">
<commit
   revision="1">
<author>root</author>
<date>2026-01-15T11:49:19.467741Z</date>
</commit>
<lock>
<token>opaquelocktoken:47e2</token>
<owner>root</owner>
<comment>a &lt;comment&gt; with &lt;/entry&gt; in it</comment>
<created>2026-01-15T11:49:19.697942Z</created>
</lock>
</wc-status>
</entry>
<entry
   path="c&amp;d &lt;&#233;&gt;.txt">
<wc-status
   props="normal"
   item="modified"
   revision="2">
</wc-status>
<repos-status
   item="modified"
   props="none">
</repos-status>
</entry>
<entry
   path="new.txt">
<wc-status
   props="none"
   item="added"
   revision="-1">
</wc-status>
</entry>
<against
   revision="3"/>
</target>
<changelist
   name="fixes &gt; 2">
<entry
   path="in list.txt">
<wc-status item="modified" props="modified" revision="2"></wc-status>
</entry>
</changelist>
</status>
)";

TEST(StatusStreamTest, ReadsWhatTheWholeDocumentReaderReadsInAnyPieces) {
    const std::string documents[] = {
        SvnDocument,
        // Comments, instructions and CDATA around and between entries; an entry
        // without words; an empty entry element; blanks inside end tags.
        "<?xml version='1.0'?><!-- <entry path=\"no\"/> --><!DOCTYPE status>"
        "<status><?pi <entry?><target path='a>b'><entry path='x'/><!-- c -->"
        "<entry path=\"y\"><![CDATA[<entry>]]><wc-status item='normal'/></entry >"
        "<entry path='z'><repos-status item='added' props='none'/><wc-status "
        "item='none'/><wc-status item='second'/></entry></target ></status>",
        // Entries outside a list, a list outside "status", a second root: none count.
        "<status><entry path='top'/><other><entry path='deep'/></other>"
        "<target path='.'><group><entry path='nested'/></group><entry path='kept'/></target>"
        "</status><target><entry path='after'/></target><status><target>"
        "<entry path='second root'/></target></status>",
        // A root without lists, and one with an empty list.
        "<status/>",
        // found by fuzzing: an empty first root kept a second one's entries
        "<status/><status><changelist><entry path='second root'/></changelist></status>",
        "<status><target path='.'></target></status>",
        // found by fuzzing: a repeated attribute counts as its first occurrence
        "<status><target><entry path='a' path='b'><wc-status item='normal' props='first' "
        "props='second' item='modified'/><repos-status item='added' item='none'/></entry>"
        "</target></status>",
        // Element and attribute names compare exactly.
        "<status><target><Entry path='no'/><entry Path='no' path='yes'>"
        "<WC-status item='no'/><wc-status ITEM='no' props='p'/></entry></target></status>",
        // Each entry in the changelist around it, none in a target after them.
        "<status><changelist name='one'><entry path='a'/><entry path='b'/></changelist>"
        "<changelist name='two'><!-- c --><entry path='c'/></changelist><changelist>"
        "<entry path='d'/></changelist><target path='.'><entry path='e'/></target></status>",
    };
    for (const std::string& document : documents) {
        for (std::size_t size : PieceSizes) {
            std::size_t count = 0;
            EXPECT_EQ(Streamed(document, size, &count), Whole(document))
                << "pieces of " << size << " in\n"
                << document;
            EXPECT_EQ(count, Whole(document).size());
        }
    }
}

TEST(StatusStreamTest, GivesTheWordsOfEachEntry) {
    EXPECT_EQ(
        Streamed(SvnDocument, 5),
        (Entries{"d/b.txt|normal|none|||", "c&d <\xC3\xA9>.txt|modified|normal|modified|none|",
                 "new.txt|added|none|||", "in list.txt|modified|modified|||fixes > 2"}));
}

TEST(StatusStreamTest, RefusesWhatIsNotAWholeStatusDocument) {
    const std::string documents[] = {
        "",
        "svn: E170013: Unable to connect to a repository",
        std::string("\0\377\376 <<<&&& not a document", 25),
        "<?xml version=\"1.0\"?><log></log>",
        "<status><target><entry path='a'><wc-status></entry></target></status>",
        "<status><target><entry path='a'></wrong></entry></target></status>",
        "<status><target></status></target>",
        "<status><target></target></status></status>",
        "<status>< target/></status>",
        "<status><target><entry path='a' item=></entry></target></status>",
        "<status><target></target x></status>",
        "<status><target><entry path='a'><!-- open",
        // a NUL byte between entries: refused however the pieces are cut
        std::string("<status><target><entry/>\0<entry/></target></status>", 51),
    };
    for (const std::string& document : documents) {
        EXPECT_THROW(Whole(document), ESvnXmlError) << document;
        for (std::size_t size : PieceSizes) {
            EXPECT_THROW(Streamed(document, size), ESvnXmlError) << document;
        }
    }
}

TEST(StatusStreamTest, EveryCutShortDocumentIsRefused) {
    std::size_t end = SvnDocument.rfind("</status>") + std::string_view("</status>").size();
    for (std::size_t length = 0; length < end; ++length) {
        EXPECT_THROW(Streamed(SvnDocument.substr(0, length), 64), ESvnXmlError) << length;
    }
    EXPECT_NO_THROW(Streamed(SvnDocument.substr(0, end), 64));
}

TEST(StatusStreamTest, AnErrorEndsTheReadingAndIsReportedAtTheEnd) {
    Entries entries;
    TStatusStream stream(
        [&entries](std::string_view path, const TStatusWords&) { entries.emplace_back(path); });
    EXPECT_TRUE(stream.Empty());
    stream.Feed("<status><target><entry path='a'/></oops>");
    stream.Feed("<entry path='b'/></target></status>");
    EXPECT_FALSE(stream.Empty());
    EXPECT_EQ(entries, Entries{"a"});
    EXPECT_THAT([&] { stream.Finish(); }, ::testing::ThrowsMessage<ESvnXmlError>(::testing::StrEq(
                                              "Start-end tags mismatch at offset 33")));
}

// An end tag inside other markup cuts an entry in two: refused whether the
// document comes in one piece or in many.
TEST(StatusStreamTest, AnEntryEndInsideOtherMarkupIsRefusedInAnyPieces) {
    const std::string documents[] = {
        "<status><target><entry><?pi </entry><entry?></entry></target></status>",
        "<status><target><entry><!-- </entry><entry --></entry></target></status>",
        "<status><target><entry><![CDATA[</entry><entry]]></entry></target></status>",
    };
    for (const std::string& document : documents) {
        for (std::size_t size : PieceSizes) {
            EXPECT_THROW(Streamed(document, size), ESvnXmlError) << size << " " << document;
        }
    }
}

TEST(StatusStreamTest, ALongTokenArrivingInSmallPiecesIsReadWhole) {
    std::string document = "<status><!--" + std::string(200000, '-') + " --><target>";
    for (int i = 0; i < 1000; ++i) {
        document += "<entry path='f" + std::to_string(i) + "'/>";
    }
    document += "</target></status>";
    std::size_t count = 0;
    Streamed(document, 100, &count);
    EXPECT_EQ(count, 1000u);
}

}  // namespace
}  // namespace brimlow

namespace brimlow {
namespace {

// Every fact of an entry, whatever the order of svn's attributes, in whichever
// list (a target or a changelist) svn writes it, cut anywhere.
TEST(StatusStream, ReadsEveryFactOfAnEntryAndItsChangelist) {
    const std::string document =
        "<?xml version=\"1.0\"?><status><target path=\".\">"
        "<entry path=\"c.txt\"><wc-status moved-from=\"b.txt\" item=\"added\" props=\"normal\" "
        "copied=\"true\" revision=\"-1\"><commit revision=\"3\"><author>ann</author></commit>"
        "</wc-status></entry>"
        "<entry path=\"b.txt\"><wc-status item=\"deleted\" revision=\"3\" props=\"none\" "
        "moved-to=\"c.txt\" switched=\"true\"/><repos-status item=\"none\" props=\"modified\">"
        "<lock><token>t1</token><owner>bob</owner><comment>mine &amp; his</comment>"
        "<created>2024-05-06</created></lock></repos-status></entry>"
        "</target><changelist name=\"r&amp;d\"><entry path=\"d.txt\"><wc-status "
        "item=\"modified\" props=\"none\" revision=\"3\"><lock><token>t2</token>"
        "<owner>me</owner></lock></wc-status></entry></changelist></status>";
    for (std::size_t size : {std::size_t{1}, std::size_t{7}, document.size()}) {
        SCOPED_TRACE(size);
        std::vector<TItemFacts> facts;
        std::vector<std::string> paths;
        TStatusStream stream([&](std::string_view path, const TStatusWords& words) {
            paths.emplace_back(path);
            facts.push_back(FactsOf(words));
        });
        for (std::size_t at = 0; at < document.size(); at += size) {
            stream.Feed(std::string_view(document).substr(at, size));
        }
        stream.Finish();
        ASSERT_EQ(paths, (std::vector<std::string>{"c.txt", "b.txt", "d.txt"}));
        EXPECT_EQ(facts[0].MovedFrom(), "b.txt");
        EXPECT_TRUE(facts[0].Copied);
        EXPECT_EQ(facts[0].CommitRevision, 3);
        EXPECT_EQ(facts[0].CommitAuthor.Text(), "ann");
        EXPECT_EQ(facts[0].ChangeList(), "");
        EXPECT_EQ(facts[1].MovedTo(), "c.txt");
        EXPECT_EQ(facts[1].Item, TItemStatus::isDeleted);
        EXPECT_EQ(facts[1].ReposProps, TItemStatus::isModified);
        EXPECT_TRUE(facts[1].Switched);
        ASSERT_NE(facts[1].ReposLock(), nullptr);
        EXPECT_EQ(facts[1].ReposLock()->Comment, "mine & his");
        EXPECT_EQ(facts[1].ReposLock()->Created, "2024-05-06");
        EXPECT_TRUE(facts[1].LockedElsewhere());
        EXPECT_EQ(facts[2].ChangeList(), "r&d");
        ASSERT_NE(facts[2].HereLock(), nullptr);
        EXPECT_EQ(facts[2].HereLock()->Owner, "me");
        EXPECT_FALSE(facts[2].LockedElsewhere()) << "no lock in the repository's column";
    }
}

}  // namespace
}  // namespace brimlow
