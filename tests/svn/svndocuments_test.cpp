/*
 * Checks the readers that turn svn's XML output for status, info, log and property lists into
 * objects. Load puts a declaration before a body and feeds both to a new document, whose contents
 * the tests then walk by index or, for info, through its one Entry. Missing elements and
 * attributes leave defaults, while malformed text raises ESvnXmlError, and a status or log
 * document then keeps what it held before. Names compare exactly, which several bodies show by
 * mixing in elements in the wrong case.
 */
#include "svn/svndocuments.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {
namespace {

using Lines = std::vector<std::string>;

// XML allows a declaration only at the very start of a document, so Load places it directly before
// the body.
constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Hands the document back by pointer, so the document types need not be copyable or movable. An
// exception from LoadFromStream passes straight through, which the checks for wrong root elements
// rely on.
template <typename Document>
std::unique_ptr<Document> Load(std::string_view body) {
    auto document = std::make_unique<Document>();
    document->LoadFromStream(std::string(Declaration) + std::string(body));
    return document;
}

// ---- status -------------------------------------------------------------

// Shaped like `svn st -uv --xml` prints it: a locked file, a modified file that
// changed in the repository too, and a file scheduled for addition.
constexpr std::string_view StatusDocument = R"(<status>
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
<comment>lk</comment>
<created>2026-01-15T11:49:19.697942Z</created>
</lock>
</wc-status>
</entry>
<entry
   path="c&amp;d.txt">
<wc-status
   props="normal"
   item="modified"
   revision="2">
<commit
   revision="2">
<author>J&#xF6;rg</author>
<date>2026-01-15T11:49:19.550315Z</date>
</commit>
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
</status>
)";

// The first entry has a lock and no repository part, the second a repository part and no lock, and
// the third neither of them nor a commit, so together they show the parts being read
// independently.
TEST(SvnStatusTest, ReadsTargetEntriesAndBothStatusParts) {
    auto status = Load<TSvnStatus>(StatusDocument);
    // Counts are asserted before indexing, since the references taken below would otherwise refer
    // to items that do not exist.
    ASSERT_EQ(status->Count(), 1u);
    const TSvnStatusList& target = status->Items(0);
    EXPECT_EQ(target.Path, ".");
    EXPECT_EQ(target.ChangeListName, "");
    // The against element comes after the entries, so a target has to be read to its end to find
    // this revision.
    EXPECT_EQ(target.AgainstRevision, 3);
    ASSERT_EQ(target.Count(), 3u);

    const TStatusEntry& locked = target.Items(0);
    EXPECT_EQ(locked.Path, "d/b.txt");
    EXPECT_EQ(locked.WcItem, "normal");
    EXPECT_EQ(locked.WcProps, "none");
    EXPECT_EQ(locked.WcRevision, 2);
    EXPECT_EQ(locked.Commit.Revision, 1);
    EXPECT_EQ(locked.Commit.Author, "root");
    EXPECT_EQ(locked.Commit.Date, "2026-01-15T11:49:19.467741Z");
    // Locks are held by pointer, and null means that there is none. An existing lock with empty
    // fields is a different case, so test the pointer and not the token.
    ASSERT_NE(locked.WcLock, nullptr);
    EXPECT_EQ(locked.WcLock->Token, "opaquelocktoken:47e2");
    EXPECT_EQ(locked.WcLock->Owner, "root");
    EXPECT_EQ(locked.WcLock->Comment, "lk");
    EXPECT_EQ(locked.WcLock->Created, "2026-01-15T11:49:19.697942Z");
    EXPECT_EQ(locked.ReposLock, nullptr);
    // Without a repos-status element the item stays empty, which differs from the word none that
    // svn writes itself.
    EXPECT_EQ(locked.ReposItem, "");

    const TStatusEntry& modified = target.Items(1);
    EXPECT_EQ(modified.Path, "c&d.txt");
    EXPECT_EQ(modified.WcItem, "modified");
    // The document spells the letter as the character reference F6; the text comes out as UTF-8,
    // where that character takes the two bytes C3 B6.
    EXPECT_EQ(modified.Commit.Author, "J\xC3\xB6rg");
    EXPECT_EQ(modified.ReposItem, "modified");
    EXPECT_EQ(modified.ReposProps, "none");

    const TStatusEntry& added = target.Items(2);
    EXPECT_EQ(added.WcItem, "added");
    // The -1 that svn prints for a file not yet committed is kept as it is. The missing commit
    // element, in contrast, leaves revision 0, so the two must not be treated as the same value.
    EXPECT_EQ(added.WcRevision, -1);
    EXPECT_EQ(added.Commit.Revision, 0);
    EXPECT_EQ(added.Commit.Author, "");
}

// Changelists and targets go into one list, and which of ChangeListName and Path is filled tells
// them apart. The wrongly cased Target and the unknown element leave no gap: five children give
// three items.
TEST(SvnStatusTest, TargetsAndChangelistsKeepDocumentOrder) {
    auto status = Load<TSvnStatus>(R"(<status>
<changelist name="review"><entry path="x.c"><wc-status item="modified"/></entry></changelist>
<target path="/wc/sub"/>
<Target path="wrong case"/>
<other path="skipped"/>
<target path="."><against revision="9"/></target>
</status>)");
    ASSERT_EQ(status->Count(), 3u);
    EXPECT_EQ(status->Items(0).ChangeListName, "review");
    EXPECT_EQ(status->Items(0).Path, "");
    ASSERT_EQ(status->Items(0).Count(), 1u);
    EXPECT_EQ(status->Items(0).Items(0).Path, "x.c");
    EXPECT_EQ(status->Items(1).Path, "/wc/sub");
    EXPECT_EQ(status->Items(1).Count(), 0u);
    EXPECT_EQ(status->Items(1).AgainstRevision, 0);
    EXPECT_EQ(status->Items(2).Path, ".");
    EXPECT_EQ(status->Items(2).AgainstRevision, 9);
}

// Absent parts must not raise: svn leaves out whatever does not apply to an entry.
TEST(SvnStatusTest, MissingPartsLeaveDefaults) {
    auto status = Load<TSvnStatus>(R"(<status><target path=".">
<entry path="bare"/>
<entry path="repos-lock-only">
  <repos-status item="none" props="none"><lock><owner>bob</owner></lock></repos-status>
</entry>
<Entry path="wrong case"/>
<entry Path="x"><WC-status item="added"/><wc-status ITEM="added" revision="7"/></entry>
</target></status>)");
    const TSvnStatusList& target = status->Items(0);
    // The body has four entries, but the one written with a capital E is not counted.
    ASSERT_EQ(target.Count(), 3u);

    const TStatusEntry& bare = target.Items(0);
    EXPECT_EQ(bare.WcItem, "");
    EXPECT_EQ(bare.WcProps, "");
    EXPECT_EQ(bare.WcRevision, 0);
    EXPECT_EQ(bare.Commit.Revision, 0);
    EXPECT_EQ(bare.WcLock, nullptr);
    EXPECT_EQ(bare.ReposLock, nullptr);
    EXPECT_EQ(bare.ReposItem, "");
    EXPECT_EQ(bare.ReposProps, "");

    const TStatusEntry& reposLock = target.Items(1);
    EXPECT_EQ(reposLock.WcLock, nullptr);
    // A lock inside repos-status goes to ReposLock and leaves WcLock null; the two show who holds
    // the lock according to each side.
    ASSERT_NE(reposLock.ReposLock, nullptr);
    EXPECT_EQ(reposLock.ReposLock->Owner, "bob");
    EXPECT_EQ(reposLock.ReposLock->Token, "");

    // Names compare exactly.
    const TStatusEntry& wrongCase = target.Items(2);
    // The capital Path attribute is ignored but the entry itself still counts, so an entry can
    // have an empty path. WC-status is passed over in favour of the wc-status after it, whose ITEM
    // is ignored in turn while its revision 7 is read.
    EXPECT_EQ(wrongCase.Path, "");
    EXPECT_EQ(wrongCase.WcItem, "");
    EXPECT_EQ(wrongCase.WcRevision, 7);
}

// Reading a number is all or nothing: 12x gives 0 and not 12. The largest 32-bit value,
// 2147483647, is accepted, and one more gives 0 instead of wrapping to a negative number or
// stopping at the limit. A result of 0 therefore does not tell a missing attribute from an
// unreadable one.
TEST(SvnStatusTest, IntegersReadOnlyFromWholeDecimalText) {
    struct Case {
        std::string Attribute;
        std::int32_t Value;
    };
    const Case cases[] = {
        {R"(revision="42")", 42},
        {R"(revision="-1")", -1},
        {R"(revision="2147483647")", INT_MAX},
        {R"(revision="2147483648")", 0},
        {R"(revision="abc")", 0},
        {R"(revision="12x")", 0},
        {R"(revision="")", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        // The attribute text is spliced in whole, so the last row can leave it out altogether.
        auto status = Load<TSvnStatus>("<status><target path=\".\"><entry path=\"a\"><wc-status " +
                                       c.Attribute + "/></entry></target></status>");
        EXPECT_EQ(status->Items(0).Items(0).WcRevision, c.Value) << c.Attribute;
    }
}

// ---- errors -------------------------------------------------------------

TEST(SvnDocumentErrorTest, UnreadableTextOrMissingRootRaises) {
    // Covers no text at all, a plain error message in place of XML, a document cut off midway, and
    // closing tags that do not match.
    const std::string malformed[] = {
        "",
        "svn: E155007: '/tmp' is not a working copy",
        "<status><target path=\".\"><entry path=\"a\">",  // cut off, as without network
        "<status><target path=\".\"></status>",
        "<log><logentry revision=\"1\"><msg>x</log>",
    };
    for (const std::string& text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TSvnStatus().LoadFromStream(text), ESvnXmlError);
        EXPECT_THROW(TSvnLog().LoadFromStream(text), ESvnXmlError);
        EXPECT_THROW(TSvnInfo().LoadFromStream(text), ESvnXmlError);
        // The property reader accepts a foreign root, as DocumentsWithoutTargetsReadAsEmpty shows
        // with info, so its exception here comes from the text being malformed and not from the
        // root's name.
        EXPECT_THROW(TSvnPropInfoXML().LoadFromStream(text), ESvnXmlError);
    }
    // These four bodies are well-formed; the root alone is at fault. Raising keeps a document of
    // another kind from passing for an empty status or log.
    EXPECT_THROW(Load<TSvnStatus>("<Status><target path=\".\"/></Status>"), ESvnXmlError);
    EXPECT_THROW(Load<TSvnStatus>("<log/>"), ESvnXmlError);
    EXPECT_THROW(Load<TSvnLog>("<status/>"), ESvnXmlError);
    EXPECT_THROW(Load<TSvnLog>("<Log/>"), ESvnXmlError);
}

// A caller may catch the error and go on showing the earlier contents, so a load has to succeed in
// parsing before it replaces anything.
TEST(SvnDocumentErrorTest, FailedLoadKeepsWhatWasReadBefore) {
    auto status = Load<TSvnStatus>(StatusDocument);
    EXPECT_THROW(status->LoadFromStream("<status><target path=\"b\">"), ESvnXmlError);
    ASSERT_EQ(status->Count(), 1u);
    // The count of targets alone proves little, because the cut-off text has one target as well.
    // Three entries show that this is still the old one.
    EXPECT_EQ(status->Items(0).Count(), 3u);

    auto log = Load<TSvnLog>(R"(<log><logentry revision="5"/></log>)");
    EXPECT_THROW(log->LoadFromStream("<log><logentry"), ESvnXmlError);
    ASSERT_EQ(log->Count(), 1u);
    EXPECT_EQ(log->Items(0).Revision, 5);
}

// ---- info ---------------------------------------------------------------

constexpr std::string_view InfoDocument = R"(<info>
<entry
   path="."
   revision="2"
   kind="dir">
<url>file:///tmp/repo</url>
<relative-url>^/</relative-url>
<repository>
<root>file:///tmp/repo</root>
<uuid>11d8a438-1584-4a09-8e2f-edb21e51bd0a</uuid>
</repository>
<wc-info>
<wcroot-abspath>/tmp/wc</wcroot-abspath>
</wc-info>
<commit
   revision="2">
<author>root</author>
<date>2026-01-15T11:49:19.550315Z</date>
</commit>
</entry>
<entry
   revision="3"
   kind="file"
   path="c.txt">
<url>file:///tmp/repo/c.txt</url>
</entry>
</info>
)";

// The document holds a second entry with revision 3 and kind file; the values of the first must
// not be overwritten by it.
TEST(SvnInfoTest, ReadsTheFirstEntryOnly) {
    auto info = Load<TSvnInfo>(InfoDocument);
    const TEntry& entry = info->Entry;
    EXPECT_EQ(entry.Path, ".");
    EXPECT_EQ(entry.Revision, 2);
    EXPECT_EQ(entry.Kind, TEntryKind::ekDir);
    EXPECT_EQ(entry.URL, "file:///tmp/repo");
    // Root and UUID sit one level down, inside the repository element, while the URL is a direct
    // child of the entry.
    EXPECT_EQ(entry.Repository.Root, "file:///tmp/repo");
    EXPECT_EQ(entry.Repository.UUID, "11d8a438-1584-4a09-8e2f-edb21e51bd0a");
    EXPECT_EQ(entry.Commit.Revision, 2);
    EXPECT_EQ(entry.Commit.Author, "root");
    EXPECT_EQ(entry.Commit.Date, "2026-01-15T11:49:19.550315Z");
}

// A missing kind, a word in the wrong case and an unknown word end alike in ekNone, so ekNone does
// not say that the attribute was absent.
TEST(SvnInfoTest, KindFromExactWords) {
    struct Case {
        std::string Attribute;
        TEntryKind Kind;
    };
    const Case cases[] = {
        {R"(kind="file")", TEntryKind::ekFile},
        {R"(kind="dir")", TEntryKind::ekDir},
        {"", TEntryKind::ekNone},
        {R"(kind="File")", TEntryKind::ekNone},
        {R"(kind="symlink")", TEntryKind::ekNone},
    };
    for (const Case& c : cases) {
        auto info = Load<TSvnInfo>("<info><entry path=\"a\" " + c.Attribute + "/></info>");
        EXPECT_EQ(info->Entry.Kind, c.Kind) << c.Attribute;
    }
}

// Unlike a failed load, a well-formed document without an entry does replace the earlier contents.
// The first load fills the fields so that the checks after the second can tell clearing from never
// having been set.
TEST(SvnInfoTest, DocumentWithoutEntryLeavesTheEntryCleared) {
    TSvnInfo info;
    info.LoadFromStream(std::string(Declaration) + std::string(InfoDocument));
    // The capital Entry is not an entry, so its path x and revision 9 must not show up below.
    info.LoadFromStream("<info><Entry path=\"x\" revision=\"9\"/></info>");
    EXPECT_EQ(info.Entry.Path, "");
    EXPECT_EQ(info.Entry.Revision, 0);
    EXPECT_EQ(info.Entry.Kind, TEntryKind::ekNone);
    EXPECT_EQ(info.Entry.URL, "");
    EXPECT_EQ(info.Entry.Repository.Root, "");
    EXPECT_EQ(info.Entry.Repository.UUID, "");
    EXPECT_EQ(info.Entry.Commit.Revision, 0);
    EXPECT_EQ(info.Entry.Commit.Author, "");
}

// ---- log ----------------------------------------------------------------

constexpr std::string_view LogDocument = R"(<log>
<logentry
   revision="2">
<author>root</author>
<date>2026-01-15T11:49:19.550315Z</date>
<paths>
<path
   action="D"
   prop-mods="false"
   text-mods="false"
   kind="file">/a.txt</path>
<path
   action="A"
   kind="file"
   copyfrom-path="/a.txt"
   copyfrom-rev="1">/c&lt;1&gt;.txt</path>
</paths>
<msg>mv</msg>
</logentry>
<LogEntry revision="99"/>
<logentry
   revision="1">
<author>J&#xF6;rg</author>
<date>2026-01-15T11:49:19.467741Z</date>
<msg>first
line2</msg>
</logentry>
<logentry revision="0"><msg>  
 </msg></logentry>
</log>
)";

// The order of entries and paths is the order in the document, newest revision first here; nothing
// is sorted.
TEST(SvnLogTest, ReadsEntriesAndPathsInDocumentOrder) {
    auto log = Load<TSvnLog>(LogDocument);
    // Four elements look like entries, but the one spelled LogEntry with revision 99 is skipped.
    ASSERT_EQ(log->Count(), 3u);

    const TLogEntry& move = log->Items(0);
    EXPECT_EQ(move.Revision, 2);
    EXPECT_EQ(move.Author, "root");
    EXPECT_EQ(move.Date, "2026-01-15T11:49:19.550315Z");
    EXPECT_EQ(move.Msg, "mv");
    ASSERT_EQ(move.PathCount(), 2u);
    EXPECT_EQ(move.Paths[0]->Path, "/a.txt");
    EXPECT_EQ(move.Paths[0]->Action, TLogAction::laDeleted);
    EXPECT_EQ(move.Paths[0]->CopyFromPath, "");
    // Without copyfrom attributes the path is empty and the revision 0. The second path has both,
    // which is how svn reports a move: a deletion plus an addition copied from the old path.
    EXPECT_EQ(move.Paths[0]->CopyFromRev, 0);
    EXPECT_EQ(move.Paths[1]->Path, "/c<1>.txt");
    EXPECT_EQ(move.Paths[1]->Action, TLogAction::laAdded);
    EXPECT_EQ(move.Paths[1]->CopyFromPath, "/a.txt");
    EXPECT_EQ(move.Paths[1]->CopyFromRev, 1);

    const TLogEntry& first = log->Items(1);
    EXPECT_EQ(first.Revision, 1);
    EXPECT_EQ(first.Author, "J\xC3\xB6rg");
    // The line break inside the message is part of it and is neither trimmed nor turned into a
    // blank.
    EXPECT_EQ(first.Msg, "first\nline2");
    EXPECT_EQ(first.PathCount(), 0u);

    // A message of blanks and line breaks is the user's text and is kept.
    EXPECT_EQ(log->Items(2).Msg, "  \n ");
    EXPECT_EQ(log->Items(2).Author, "");
}

// The whole attribute has to be one known letter, so MA is not read as M. R, which svn uses for a
// replaced path, falls under laOther together with unknown and empty values.
TEST(SvnLogTest, ActionLetters) {
    struct Case {
        std::string Action;
        TLogAction Expected;
    };
    const Case cases[] = {
        {"M", TLogAction::laModified}, {"A", TLogAction::laAdded},  {"D", TLogAction::laDeleted},
        {"R", TLogAction::laOther},    {" ", TLogAction::laOther},  {"", TLogAction::laOther},
        {"m", TLogAction::laOther},    {"MA", TLogAction::laOther},
    };
    for (const Case& c : cases) {
        // The first raw string ends with the opening quote of the attribute and the second starts
        // with the closing one, so the letter lands between them.
        auto log = Load<TSvnLog>(R"(<log><logentry revision="1"><paths><path action=")" + c.Action +
                                 R"(">/x</path></paths></logentry></log>)");
        ASSERT_EQ(log->Items(0).PathCount(), 1u);
        EXPECT_EQ(log->Items(0).Paths[0]->Action, c.Expected) << '"' << c.Action << '"';
    }
}

// The second document has fewer entries than the first, so entries left over from the earlier load
// would show in the count.
TEST(SvnLogTest, ReloadReplacesTheEntries) {
    auto log = Load<TSvnLog>(LogDocument);
    log->LoadFromStream(R"(<log><logentry revision="7"><paths><Path action="M">/no</Path>
<path action="M">/yes</path></paths></logentry></log>)");
    ASSERT_EQ(log->Count(), 1u);
    EXPECT_EQ(log->Items(0).Revision, 7);
    ASSERT_EQ(log->Items(0).PathCount(), 1u);
    EXPECT_EQ(log->Items(0).Paths[0]->Path, "/yes");

    // An empty root is a valid log without entries: the list is emptied and nothing is raised.
    log->LoadFromStream("<log/>");
    EXPECT_EQ(log->Count(), 0u);
}

// ---- property lists -----------------------------------------------------

// As `svn proplist -v --xml` prints it; "bin" holds the bytes 01 02 'z' 'z'.
constexpr std::string_view PropertyDocument = R"(<properties>
<target
   path="d">
<property
   name="svn:ignore">*.o
*.tmp
</property>
</target>
<target
   path="c.txt">
<property
   name="amp">x&lt;&amp;&gt;"y</property>
<property
   name="bin"
   encoding="base64">AQJ6eg==
</property>
<property
   name="crlf">a&#13;
b</property>
<property
   name="empty"></property>
<property
   name="utf">&#xE9;t&#xE9;</property>
<property
   name="ws">   </property>
<property
   name="newline">
</property>
</target>
</properties>
)";

TEST(SvnPropInfoTest, ReadsEveryTargetWithItsValuesWhole) {
    auto properties = Load<TSvnPropInfoXML>(PropertyDocument);
    ASSERT_EQ(properties->Count(), 2u);
    EXPECT_EQ(properties->Items(0).FileName, "d");
    // Items gives each property as name=value. A value of several lines remains one item, and its
    // closing line break is kept.
    EXPECT_EQ(properties->Items(0).Properties.Items(), (Lines{"svn:ignore=*.o\n*.tmp\n"}));

    EXPECT_EQ(properties->Items(1).FileName, "c.txt");
    // Blanks and line breaks are data here, so ws and newline keep theirs. The line break after
    // the base64 text of bin, in contrast, is dropped by decoding. For crlf the carriage return is
    // written as a character reference, because an XML parser turns a literal CR LF into a plain
    // LF.
    EXPECT_EQ(properties->Items(1).Properties.Items(),
              (Lines{"amp=x<&>\"y", std::string("bin=\x01\x02zz"), "crlf=a\r\nb",
                     "empty=", "utf=\xC3\xA9t\xC3\xA9", "ws=   ", "newline=\n"}));
}

// The third p overwrites the value but keeps the place of the first, so p=3 stands before s=2. The
// capital Property and the element named other add nothing.
TEST(SvnPropInfoTest, RepeatedNameReplacesAndOtherChildrenAreSkipped) {
    auto properties = Load<TSvnPropInfoXML>(R"(<properties>
<target path="a"><property name="p">1</property><Property name="q">x</Property>
<other name="r">y</other><property name="s">2</property><property name="p">3</property></target>
<Target path="skipped"/>
</properties>)");
    ASSERT_EQ(properties->Count(), 1u);
    EXPECT_EQ(properties->Items(0).Properties.Items(), (Lines{"p=3", "s=2"}));
}

// A foreign root reads as empty here, where the status and log readers raise an error.
TEST(SvnPropInfoTest, DocumentsWithoutTargetsReadAsEmpty) {
    for (std::string_view body : {"<properties/>", "<properties>\n</properties>", "<info/>"}) {
        EXPECT_EQ(Load<TSvnPropInfoXML>(body)->Count(), 0u) << body;
    }
    auto noProperties = Load<TSvnPropInfoXML>(R"(<properties><target path="a"/></properties>)");
    // A target without properties is still listed, so the count is that of targets and not of
    // targets with values.
    ASSERT_EQ(noProperties->Count(), 1u);
    EXPECT_TRUE(noProperties->Items(0).Properties.Empty());
}

// Four characters give three bytes, and padding shortens the last group. Zg== has the values 25
// and 32: 25 * 4 + 32 / 16 = 102, which is the letter f.
TEST(SvnPropInfoTest, Base64Decoding) {
    struct Case {
        std::string Encoded;
        std::string Decoded;
    };
    // Line breaks between groups are skipped, as svn wraps its base64. The row with + and / covers
    // the last two characters of the alphabet. The zero byte is built with a count, since a
    // literal would end at it and give an empty string.
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9v\nYmFy\n", "foobar"},
        {"+/8=", "\xFB\xFF"},
        {"AA==", std::string(1, '\0')},
        {"ICAg", "   "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeBase64(c.Encoded), c.Decoded) << c.Encoded;
    }
    // Through the reader: a decoded value may itself be blanks or hold a NUL.
    auto properties = Load<TSvnPropInfoXML>(R"(<properties><target path="a">
<property name="blank" encoding="base64">ICAg</property>
<property name="nul" encoding="base64">YQBi</property>
<property name="plain">ICAg</property>
</target></properties>)");
    // The length 7 counts nul= and the bytes a, NUL and b; without it the text would stop at the
    // NUL. The last property has the same text as the first but no encoding attribute, so it stays
    // undecoded.
    EXPECT_EQ(properties->Items(0).Properties.Items(),
              (Lines{"blank=   ", std::string("nul=a\0b", 7), "plain=ICAg"}));
}

// ---- child text ---------------------------------------------------------

TEST(SvnDocumentTest, ChildTextIsAllTextOfTheFirstDirectChild) {
    // Calls GetChildText directly on a parsed tree, where text, nested elements and CDATA are
    // mixed.
    pugi::xml_document document;
    ASSERT_TRUE(
        document.load_string("<r><a>one<b>two<c>three</c></b><![CDATA[<four>]]></a><a>second</a>"
                             "<x><d>grandchild</d></x></r>"));
    const pugi::xml_node root = document.child("r");
    // Text at any depth below the child is joined in document order, with CDATA taken literally.
    // The second a adds nothing.
    EXPECT_EQ(GetChildText(root, "a"), "onetwothree<four>");
    // The element d exists only inside x, so a search among direct children does not find it.
    EXPECT_EQ(GetChildText(root, "d"), "");
    EXPECT_EQ(GetChildText(root, "A"), "");
    EXPECT_EQ(GetChildText(root, "missing"), "");
    // A null node is accepted and has no text, so callers may pass the result of a failed lookup
    // without testing it.
    EXPECT_EQ(GetChildText(pugi::xml_node(), "a"), "");
}

// svn's output may nest elements arbitrarily deep inside a text: reading it
// must not take stack space per level.
std::string Nested(std::size_t depth, const std::string& inner) {
    std::string text;
    // An opening and a closing tag take 3 + 4 = 7 characters per level, so the text is built
    // without growing its buffer again.
    text.reserve(depth * 7 + inner.size());
    for (std::size_t i = 0; i < depth; ++i) {
        text += "<b>";
    }
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "</b>";
    }
    return text;
}

TEST(SvnDocumentTest, DeeplyNestedTextsAreReadWithoutRecursion) {
    // A million levels would exhaust a usual stack if each took a call frame, so a recursive walk
    // would crash here and not merely fail.
    constexpr std::size_t Depth = 1000000;
    // The y and the element c follow the nested part, which shows that the walk finds its way back
    // up and goes on with the siblings.
    const std::string text = "<a>x" + Nested(Depth, "deep") + "y<c>z</c></a>";

    TSvnLog log;
    log.LoadFromStream("<log><logentry revision=\"1\"><msg>" + text + "</msg></logentry></log>");
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Items(0).Msg, "xdeepyz");

    // The same text goes through the property and info readers as well, since a value or a URL can
    // be nested just as deeply as a message.
    TSvnPropInfoXML properties;
    properties.LoadFromStream("<properties><target path=\"f\"><property name=\"p\">" + text +
                              "</property></target></properties>");
    EXPECT_EQ(properties.Items(0).Properties.Value("p"), "xdeepyz");

    TSvnInfo info;
    info.LoadFromStream("<info><entry kind=\"dir\"><url>" + text + "</url></entry></info>");
    EXPECT_EQ(info.Entry.URL, "xdeepyz");
}

}  // namespace
}  // namespace brimlow
