// Reads svn's status document while svn is still printing it, entry by entry,
// without ever holding it whole.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "svn/elementstream.h"
#include "svn/statusclassifier.h"

namespace brimlow {

// Receives one entry: its "path" and its status words. The texts live until the
// call returns.
using TStatusEntryVisitor = std::function<void(std::string_view path, const TStatusWords& words)>;

// Hands every "entry" of the lists ("target" and "changelist" elements) of the
// document's "status" element to a visitor, in document order, reading the same
// values as TSvnStatus.
class TStatusStream {
public:
    explicit TStatusStream(TStatusEntryVisitor visitor);

    // Reads the next piece of the document. After an error the rest is ignored.
    void Feed(std::string_view piece) { Stream.Feed(piece); }
    // Ends the document. Throws ESvnXmlError when it is not well-formed, ends
    // early or has no "status" element.
    void Finish() { Stream.Finish(); }
    // Whether nothing was fed.
    bool Empty() const { return Stream.Empty(); }
    // Whether the document was refused already: what follows is not read.
    bool Failed() const { return Stream.Failed(); }
    // Entries handed to the visitor so far.
    std::size_t EntryCount() const { return Stream.ItemCount(); }

private:
    // Adds the changelist around the entry and hands it to the visitor.
    void Hand(std::string_view path, TStatusWords& words);

    TStatusEntryVisitor Visitor;
    TElementStream Stream;
    // The name of the changelist the entries are in ("" outside one), as of
    // the stream's ListChanges.
    std::size_t ListChangesSeen = ~std::size_t(0);
    std::string_view ChangeList;
};

}  // namespace brimlow
