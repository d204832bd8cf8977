// Reads svn's status document while svn is still printing it, without ever
// holding it whole: complete "entry" elements are parsed in place with pugixml a
// batch at a time, and a small tokenizer follows the elements around them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "svn/statusclassifier.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace brimlow {

// Receives one entry: its "path" and its status words. The texts live until the
// call returns.
using TStatusEntryVisitor = std::function<void(std::string_view path, const TStatusWords& words)>;

// Hands every "entry" of the lists ("target" and "changelist" elements) of the
// document's "status" element to a visitor, in document order, reading the same
// values as TSvnStatus. An entry ends at the first "</entry>" inside it, so one
// holding that text in a comment or CDATA section (svn writes neither) is refused.
class TStatusStream {
public:
    explicit TStatusStream(TStatusEntryVisitor visitor);
    ~TStatusStream();
    TStatusStream(const TStatusStream&) = delete;
    TStatusStream& operator=(const TStatusStream&) = delete;

    // Reads the next piece of the document. After an error the rest is ignored.
    void Feed(std::string_view piece);
    // Ends the document. Throws ESvnXmlError when it is not well-formed, ends
    // early or has no "status" element.
    void Finish();
    // Whether nothing was fed.
    bool Empty() const { return Fed == 0; }
    // Entries handed to the visitor so far.
    std::size_t EntryCount() const { return Entries; }

private:
    enum class TMarkup { Other, StartTag, EmptyTag, EndTag };
    struct TToken {
        TMarkup Kind = TMarkup::Other;
        std::string_view Name;
        std::size_t End = 0;  // one past its last character
    };

    void Scan(bool final);
    // The markup that starts at `at` ('<'); false while it is incomplete.
    bool ReadMarkup(std::size_t at, bool final, TToken& token);
    // One past the end of the entry element whose start tag is `token`; 0 while incomplete.
    std::size_t EntryEnd(const TToken& token) const;
    bool InList() const;
    void Apply(const TToken& token, std::size_t at);
    // Parses the `entries` complete entries between `begin` and `end`.
    void ParseBatch(std::size_t begin, std::size_t end, std::size_t entries);
    void Visit(const pugi::xml_node& entry);
    void Fail(const std::string& message, std::size_t at);

    TStatusEntryVisitor Visitor;
    std::unique_ptr<pugi::xml_document> Batch;
    std::string Pending;         // the document from the first byte not yet read
    std::size_t Consumed = 0;    // bytes of the document before Pending
    std::size_t RescanSize = 0;  // Pending's size at which an incomplete token is looked at again
    std::vector<std::string> Open;  // names of the open elements around the entries
    bool SawStatus = false;
    bool StatusClosed = false;
    std::string Error;
    std::size_t Entries = 0;
    std::size_t Fed = 0;
};

}  // namespace brimlow
