// A log document read piece by piece: the same log entries as the whole
// document reader, however svn's output is cut into pieces.
#include "svn/elementstream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "svn/svndocuments.h"

namespace brimlow {
namespace {

using Lines = std::vector<std::string>;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Flattens an entry into one string, so that the results of both readers can be compared with ==
// and a mismatch prints readably. Paths are appended in their stored order, so a change of order
// shows up too.
std::string Line(const TLogEntry& entry) {
    std::string line =
        std::to_string(entry.Revision) + "|" + entry.Author + "|" + entry.Date + "|" + entry.Msg;
    for (const auto& path : entry.Paths) {
        // The action is an enum and is written as its number, so a failure shows that number and
        // not svn's letter.
        line += "|" + std::to_string(static_cast<int>(path->Action)) + path->CopyFromPath + ":" +
                std::to_string(path->CopyFromRev) + ":" + path->Path;
    }
    return line;
}

// The reference side of the comparison: the document goes to TSvnLog in one piece. The refusal
// test relies on the ESvnXmlError of LoadFromStream passing through here.
Lines Whole(const std::string& document) {
    TSvnLog log;
    log.LoadFromStream(document);
    Lines lines;
    for (const auto& entry : log.Entries) {
        lines.push_back(Line(*entry));
    }
    return lines;
}

// Throws ESvnXmlError as Finish does.
Lines Streamed(const std::string& document, std::size_t size) {
    Lines lines;
    // The node is read into a local entry within the callback, and only the flattened string is
    // kept after it. The vector is declared before the stream, so it outlives the reference
    // captured here.
    TElementStream stream({"log", {}, "logentry"}, [&lines](const pugi::xml_node& node) {
        TLogEntry entry;
        entry.Load(node);
        lines.push_back(Line(entry));
    });
    // Cuts without regard to tags, entities or multi-byte characters. The last piece may be
    // shorter: 10 bytes in pieces of 4 arrive as 4, 4 and 2. A size of 0 would never end, and an
    // empty document goes straight to Finish.
    for (std::size_t at = 0; at < document.size(); at += size) {
        stream.Feed(std::string_view(document).substr(at, size));
    }
    stream.Finish();
    EXPECT_EQ(stream.ItemCount(), lines.size());
    return lines;
}

// Brings together attributes on their own lines, a character reference, entities, a copied path, a
// message over two lines, a blank message and an entry without children.
const std::string SvnLog = R"(<?xml version="1.0" encoding="UTF-8"?>
<log>
<logentry
   revision="3">
<author>J&#xF6;rg</author>
<date>2026-01-15T11:49:19.550315Z</date>
<paths>
<path
   action="R"
   copyfrom-path="/trunk/a.txt"
   copyfrom-rev="2"
   kind="file">/trunk/b &amp; c.txt</path>
<path action="D" kind="dir">/old</path>
</paths>
<msg>two lines
of message &lt;with&gt; markup</msg>
</logentry>
<logentry
   revision="2">
<author>root</author>
<date>2026-01-15T11:49:19.467741Z</date>
<msg>   </msg>
</logentry>
<logentry revision="1"/>
</log>
)";

TEST(ElementStreamTest, ReadsTheLogEntriesTheWholeDocumentReaderReads) {
    const std::string documents[] = {
        SvnLog,
        "<log/>",
        "<log><!-- <logentry revision='9'/> --><other><logentry revision='8'/></other>"
        "<logentry revision='7'><msg><![CDATA[<logentry>]]></msg></logentry></log>",
    };
    for (const std::string& document : documents) {
        for (std::size_t size : {1, 5, 64, 100000}) {
            EXPECT_EQ(Streamed(document, size), Whole(document)) << size << " in\n" << document;
        }
    }
    // Without this, both readers could agree by finding nothing at all.
    EXPECT_EQ(Whole(SvnLog).size(), 3u);
}

// An empty document is refused, while "<log/>" in the test above is accepted as a log without
// entries.
TEST(ElementStreamTest, RefusesWhatTheWholeDocumentReaderRefuses) {
    const std::string documents[] = {
        "",
        "svn: E155007: not a working copy",
        "<status><target/></status>",
        SvnLog.substr(0, SvnLog.size() / 2),
        "<log><logentry revision='1'><msg>x</author></logentry></log>",
    };
    for (const std::string& document : documents) {
        EXPECT_THROW(Whole(document), ESvnXmlError) << document;
        for (std::size_t size : {1, 64, 100000}) {
            EXPECT_THROW(Streamed(document, size), ESvnXmlError) << document;
        }
    }
}

// An element that never closes is refused once it outgrows the bound, and the
// stream says so at once, so that svn can be stopped.
TEST(ElementStreamTest, AnElementThatNeverClosesIsRefusedAtTheBound) {
    std::size_t entries = 0;
    TElementStream stream(
        {"log", {}, "logentry"}, [&entries](const pugi::xml_node&) { ++entries; }, 4096);
    stream.Feed("<log><logentry revision=\"1\"><msg>ok</msg></logentry>");
    stream.Feed("<logentry revision=\"2\"><msg>");
    std::size_t fed = 0;
    // The second limit ends the loop even if the stream never fails.
    while (!stream.Failed() && fed < 100000) {
        stream.Feed("<b>never closed</b>");
        fed += 19;
    }
    EXPECT_TRUE(stream.Failed());
    // Each piece has 19 bytes, so 215 pieces make 4085 and one more makes 4104. The stream has to
    // fail by the 215th piece at the latest.
    EXPECT_LE(fed, 4096u);
    EXPECT_EQ(entries, 1u);
    EXPECT_THAT([&] { stream.Finish(); },
                ThrowsMessage<ESvnXmlError>(HasSubstr("longer than 4096 bytes")));
}

// Many complete items never count against the bound, however much is fed.
TEST(ElementStreamTest, CompleteItemsDoNotCountAgainstTheBound) {
    std::size_t entries = 0;
    TElementStream stream(
        {"log", {}, "logentry"}, [&entries](const pugi::xml_node&) { ++entries; }, 4096);
    stream.Feed("<log>");
    // Each entry has 47 bytes, so 470000 bytes pass through a stream bounded at 4096. This works
    // only if the count starts afresh after a complete item.
    for (int i = 0; i < 10000; ++i) {
        stream.Feed("<logentry revision=\"1\"><msg>ok</msg></logentry>");
    }
    stream.Feed("</log>");
    EXPECT_NO_THROW(stream.Finish());
    EXPECT_EQ(entries, 10000u);
}

}  // namespace
}  // namespace brimlow
