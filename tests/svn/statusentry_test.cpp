// One status entry read two ways: the plain form svn prints, read directly, must
// give exactly what pugixml's reading of the same element gives; anything else
// must be left to pugixml, and an entry cut short must be asked for again.
#include "svn/statusentry.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace brimlow {
namespace {

struct TRead {
    std::string_view Path;
    TStatusWords Words;
};

// The entry as the stream's parser reads it; the document must hold the
// element alone.
TRead Parsed(pugi::xml_document& document, std::string text) {
    constexpr unsigned options =
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    EXPECT_TRUE(document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8))
        << text;
    TRead read;
    ReadStatusEntry(document.first_child(), read.Path, read.Words);
    return read;
}

// How svn prints the entries of a scan with the repository asked, one of each
// kind of fact, each followed by more of the document as in svn's output.
const char* const PlainEntries[] = {
    R"(<entry
   path="/work/wc/d/f68.txt">
<wc-status
   item="normal"
   revision="100"
   props="none">
<commit
   revision="1">
<author>bench</author>
<date>2024-01-01T00:00:00.000000Z</date>
</commit>
</wc-status>
</entry>)",
    // moved, copied, tree-conflicted, locked here, and changed in the repository
    // with the repository's lock
    R"(<entry
   path="c.txt">
<wc-status
   props="modified"
   moved-from="b.txt"
   copied="true"
   item="added"
   tree-conflicted="true"
   switched="true"
   wc-locked="true"
   revision="-1">
<lock>
<token>opaquelocktoken:47e2</token>
<owner>ann</owner>
<comment>two
lines</comment>
<created>2026-01-15T11:49:19.697942Z</created>
</lock>
</wc-status>
<repos-status
   item="modified"
   props="modified">
<lock>
<token>opaquelocktoken:99</token>
<owner>bob</owner>
<created>2026-01-16T00:00:00.000000Z</created>
</lock>
</repos-status>
</entry>)",
    R"(<entry path="b.txt"><wc-status item="deleted" moved-to="c.txt" revision="2" props="none"/></entry>)",
    // the first of repeated attributes and children counts; unknown ones are skipped
    "<entry path='a' path='b' x = \"it's\"><other a='1'><deep><deeper/></deep>text</other>"
    "<wc-status item='normal' props='first' props='second' item='modified'>"
    "<commit revision='3'><author>  </author><author>second</author></commit>"
    "<commit revision='4'/></wc-status>"
    "<repos-status item='added' item='none'/><wc-status item='ignored'/></entry >",
    // empty texts, an author without text, an entry without words, an empty entry
    "<entry path=''><wc-status item=''><commit><author/></commit><lock><token></token></lock>"
    "</wc-status></entry>",
    "<entry path='x'></entry>",
    "<entry/>",
    // names beyond ASCII in values and text
    "<entry path='d/\xC3\xA9t\xC3\xA9.txt'><wc-status item='normal'><commit revision='1'>"
    "<author>J\xC3\xBCrgen</author></commit></wc-status></entry>",
};

TEST(StatusEntryTest, ThePlainFormReadsAsTheParserReadsIt) {
    for (std::string entry : PlainEntries) {
        std::string text = entry + "\n<entry path=\"next\">";
        TRead plain;
        TItemTextRead read = ReadPlainStatusEntry(text, plain.Path, plain.Words);
        ASSERT_EQ(read.Length, entry.size()) << entry;
        pugi::xml_document document;
        TRead parsed = Parsed(document, entry);
        EXPECT_EQ(plain.Path, parsed.Path) << entry;
        EXPECT_TRUE(plain.Words == parsed.Words) << entry;
    }
    TRead plain;
    ReadPlainStatusEntry(PlainEntries[1], plain.Path, plain.Words);
    EXPECT_EQ(plain.Words.MovedFrom, "b.txt");
    EXPECT_EQ(plain.Words.HereLock.Comment, "two\nlines");
    EXPECT_EQ(plain.Words.ReposLock.Owner, "bob");
    EXPECT_TRUE(plain.Words.HasReposLock);
}

TEST(StatusEntryTest, EverythingElseIsLeftToTheParser) {
    const char* const others[] = {
        "<entry path='c&amp;d'/>",  // a reference in a value
        "<entry path='a'><wc-status item='normal'><commit><author>a&amp;b</author>"
        "</commit></wc-status></entry>",  // and in a text
        "<entry path='a\tb'/>",           // a tab in a value
        "<entry path='a\nb'/>",           // a line break in a value
        "<entry path='a<b'/>",            // '<' in a value
        "<entry path='a'><wc-status item='normal'><commit><author>a\r\nb</author>"
        "</commit></wc-status></entry>",              // a carriage return
        "<entry path='a'><!-- </entry> --></entry>",  // a comment
        "<entry path='a'><![CDATA[x]]></entry>",      // a CDATA section
        "<entry path='a'><?pi x?></entry>",           // an instruction
        "<entry path='a'><x><entry/></x></entry>",    // an entry inside
        "<entry path='a'><wc-status><commit><author>a<b/></author></commit></wc-status></entry>",
        "<entry path='a'><\xC3\xA9/></entry>",  // a name beyond ASCII
        "<entry path='a'></wrong>",             // end tags that do not match
        "<entry path='a'><x></x ></y></entry>",
        "<entry path='a' x>",  // broken attributes
        "<entry path=a/>",
        "<entry path='a'x='b'/>",
        "<entry path='a'/ >",
        "<entryx path='a'/>",  // another element
        "</entry>",
        "\xFE"
        "entry/>",  // no '<' at the start (found by fuzzing)
    };
    for (std::string_view other : others) {
        std::string text(other);
        TRead plain;
        TItemTextRead read = ReadPlainStatusEntry(text, plain.Path, plain.Words);
        EXPECT_EQ(read.Length, 0u) << other;
        EXPECT_FALSE(read.Incomplete) << other;
    }
    // nested 16 deep below the entry is plain, 17 is not
    for (int depth : {16, 17}) {
        std::string text = "<entry>";
        for (int i = 1; i < depth; ++i) {
            text += "<x>";
        }
        text += "<x/>";
        for (int i = 1; i < depth; ++i) {
            text += "</x>";
        }
        text += "</entry>";
        TRead plain;
        EXPECT_EQ(ReadPlainStatusEntry(text, plain.Path, plain.Words).Length,
                  depth == 16 ? text.size() : 0u);
    }
}

TEST(StatusEntryTest, AnEntryCutShortIsIncomplete) {
    for (std::string_view entry : PlainEntries) {
        for (std::size_t length = 0; length < entry.size(); ++length) {
            std::string text(entry.substr(0, length));
            TRead plain;
            TItemTextRead read = ReadPlainStatusEntry(text, plain.Path, plain.Words);
            EXPECT_EQ(read.Length, 0u) << text;
            EXPECT_TRUE(read.Incomplete) << text;
        }
    }
}

}  // namespace
}  // namespace brimlow
