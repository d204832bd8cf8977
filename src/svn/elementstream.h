// Reads one of svn's XML documents while svn is still printing it, without ever
// holding it whole: the complete item elements (a status document's entries, a
// log's log entries) are parsed in place with pugixml a batch at a time (or
// read by a reader of their own), and a small tokenizer follows the elements
// around them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace brimlow {

// Where the items of a document sit: elements named Item that are children of
// the document's first Root element, or, when Lists is not empty, children of
// the children of Root named in Lists. The names are literals.
struct TElementPath {
    std::string_view Root;
    std::vector<std::string_view> Lists;
    std::string_view Item;
};

// Receives one item element, parsed as the whole-document readers parse it;
// the node lives until the call returns.
using TElementVisitor = std::function<void(const pugi::xml_node& item)>;

// What a text reader made of the document at the start of an item.
struct TItemTextRead {
    std::size_t Length = 0;   // of the item it read; 0 when it read none
    bool Incomplete = false;  // it read none because the text ended too early
};

// Offered the document from the start of each item to the end of what has
// been fed: an item it reads itself is neither parsed nor handed to the
// visitor. An incomplete one is offered again once more has been fed, or
// parsed when the document ends. The text lives until the call returns, and
// the character after it is a NUL.
using TElementTextReader = std::function<TItemTextRead(std::string_view text)>;

// Hands every item of a document to a visitor, in document order. An item ends
// at the first end tag of its name inside it, so one holding that text in a
// comment or CDATA section (svn writes neither) is refused. So is a piece of
// the document that is still incomplete after MaxPendingBytes (an element that
// never closes): the memory held stays bounded.
class TElementStream {
public:
    static constexpr std::size_t DefaultMaxPendingBytes = 64 << 20;

    TElementStream(TElementPath path, TElementVisitor visitor,
                   std::size_t maxPendingBytes = DefaultMaxPendingBytes);
    // Items `textReader` takes are not parsed; the others are parsed one by one.
    TElementStream(TElementPath path, TElementTextReader textReader, TElementVisitor visitor);
    ~TElementStream();
    TElementStream(const TElementStream&) = delete;
    TElementStream& operator=(const TElementStream&) = delete;

    // Reads the next piece of the document. After an error the rest is ignored.
    void Feed(std::string_view piece);
    // Ends the document. Throws ESvnXmlError when it is not well-formed, ends
    // early or has no Root element.
    void Finish();
    // Whether nothing was fed.
    bool Empty() const { return Fed == 0; }
    // Whether the document was refused already: what follows is not read.
    bool Failed() const { return !Error.empty(); }
    // Items handed to the visitor so far.
    std::size_t ItemCount() const { return Items; }
    // The list element (a child of Root named in Lists) around the item being
    // visited, without its items; an empty node outside lists.
    pugi::xml_node CurrentList() const;
    // Changes whenever CurrentList may have: a reader can keep what it found in
    // the list until then.
    std::size_t ListChanges() const { return TagsApplied; }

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
    // One past the end of the item whose start tag is `token`; 0 while incomplete.
    std::size_t ItemEnd(const TToken& token) const;
    // Whether an element starting now is a child of a list (or of the root).
    bool InList() const { return AtItems; }
    // InList's answer worked out from the open elements.
    bool OpenElementsHoldItems() const;
    void Apply(const TToken& token, std::size_t at);
    // Apply's change of Open for a start, empty or end tag.
    void ApplyTag(const TToken& token, std::size_t at);
    // Keeps the start tag `tag` of a list element for CurrentList.
    void ReadListTag(std::string tag);
    // Parses the `items` complete items between `begin` and `end`.
    void ParseBatch(std::size_t begin, std::size_t end, std::size_t items);
    void Fail(const std::string& message, std::size_t at);

    TElementPath Path;
    std::string Closer;  // "</" and the item's name
    TElementVisitor Visitor;
    TElementTextReader TextReader;
    std::unique_ptr<pugi::xml_document> Batch;
    std::unique_ptr<pugi::xml_document> List;  // the start tag of the open list element
    std::string Pending;                       // the document from the first byte not yet read
    std::size_t Consumed = 0;                  // bytes of the document before Pending
    std::size_t RescanSize = 0;  // Pending's size at which an incomplete token is looked at again
    std::vector<std::string> Open;  // names of the open elements around the items
    bool AtItems = false;           // OpenElementsHoldItems, kept as Apply changes Open
    std::size_t TagsApplied = 0;    // CurrentList changes only when a tag is applied
    bool SawRoot = false;
    bool RootClosed = false;
    std::string Error;
    std::size_t Items = 0;
    std::size_t Fed = 0;
    std::size_t MaxPending;
};

}  // namespace brimlow
