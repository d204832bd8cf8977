#include "svn/elementstream.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

#include "svn/svndocuments.h"

namespace brimlow {

namespace {

constexpr std::size_t NotFound = std::string_view::npos;
// As the whole-document readers parse, for many top-level elements at once.
constexpr unsigned ParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
// Long enough to tell a comment, a CDATA section and a document type apart.
constexpr std::size_t LongestOpener = 9;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// One past `at`, or NotFound.
std::size_t PastEnd(std::size_t at) {
    return at == NotFound ? NotFound : at + 1;
}

// The element name at the start of `text`.
std::string_view NameAt(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end]) && text[end] != '/' && text[end] != '>') {
        ++end;
    }
    return text.substr(0, end);
}

// Where the tag at the start of `text` ends (its '>'), stepping over quoted
// attribute values; NotFound while incomplete.
std::size_t TagEnd(std::string_view text) {
    char quote = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return NotFound;
}

// Where a declaration, processing instruction, comment, CDATA section or
// document type at the start of `text` ends; NotFound while incomplete.
std::size_t OtherMarkupEnd(std::string_view text) {
    auto after = [text](std::string_view opener, std::string_view closer) {
        std::size_t at = text.find(closer, opener.size());
        return at == NotFound ? NotFound : at + closer.size();
    };
    if (text[1] == '?') {
        return after("<?", "?>");
    }
    if (text.starts_with("<!--")) {
        return after("<!--", "-->");
    }
    if (text.starts_with("<![CDATA[")) {
        return after("<![CDATA[", "]]>");
    }
    return after("<!", ">");
}

}  // namespace

TElementStream::TElementStream(TElementPath path, TElementVisitor visitor,
                               std::size_t maxPendingBytes)
    : Path(std::move(path)),
      Closer("</" + std::string(Path.Item)),
      Visitor(std::move(visitor)),
      Batch(std::make_unique<pugi::xml_document>()),
      MaxPending(maxPendingBytes) {}

TElementStream::TElementStream(TElementPath path, TElementTextReader textReader,
                               TElementVisitor visitor)
    : TElementStream(std::move(path), std::move(visitor)) {
    TextReader = std::move(textReader);
}

TElementStream::~TElementStream() = default;

void TElementStream::Feed(std::string_view piece) {
    Fed += piece.size();
    if (!Error.empty()) {
        return;
    }
    // XML holds no NUL character, and parsing in place would end a batch at one:
    // what was read would depend on where svn's output was cut.
    if (std::size_t nul = piece.find('\0'); nul != NotFound) {
        Fail("a NUL character", Pending.size() + nul);
        return;
    }
    Pending.append(piece);
    if (Pending.size() >= RescanSize || Pending.size() > MaxPending) {
        Scan(false);
    }
    if (Pending.size() > MaxPending) {
        Fail("a piece of markup longer than " + std::to_string(MaxPending) + " bytes", 0);
        std::string().swap(Pending);
    }
}

void TElementStream::Finish() {
    if (Error.empty()) {
        Scan(true);
    }
    if (!Pending.empty()) {
        Fail("the document ends inside markup", 0);
    } else if (!Open.empty()) {
        Fail("the element \"" + Open.back() + "\" is not closed", 0);
    } else if (!SawRoot) {
        Fail("the document has no \"" + std::string(Path.Root) + "\" element", 0);
    }
    if (!Error.empty()) {
        throw ESvnXmlError(Error);
    }
}

// Reads every complete piece of markup in Pending and keeps the rest. Items
// the text reader does not take are parsed one by one; without a text reader,
// runs of complete items are parsed as one batch.
void TElementStream::Scan(bool final) {
    std::size_t pos = 0;
    std::size_t batchBegin = NotFound;
    std::size_t batchEnd = 0;
    std::size_t batchItems = 0;
    while (Error.empty()) {
        std::size_t at = Pending.find('<', pos);
        if (at != NotFound && TextReader &&
            Pending.compare(at + 1, Path.Item.size(), Path.Item) == 0 && InList()) {
            TItemTextRead read = TextReader(std::string_view(Pending).substr(at));
            if (read.Length > 0) {
                ++Items;
                pos = at + read.Length;
                continue;
            }
            if (read.Incomplete && !final) {
                pos = at;
                break;
            }
        }
        TToken token;
        if (at == NotFound || !ReadMarkup(at, final, token)) {
            pos = at == NotFound ? Pending.size() : at;  // text needs no reading
            break;
        }
        bool item = token.Kind != TMarkup::EndTag && token.Name == Path.Item && InList();
        std::size_t itemEnd = item ? ItemEnd(token) : 0;
        if (item && itemEnd == 0) {
            pos = at;
            break;
        }
        if (item && TextReader) {
            ParseBatch(at, itemEnd, 1);
            pos = itemEnd;
            continue;
        }
        if (item) {
            batchBegin = batchBegin == NotFound ? at : batchBegin;
            batchEnd = pos = itemEnd;
            ++batchItems;
            continue;
        }
        if (batchBegin != NotFound) {
            ParseBatch(batchBegin, batchEnd, std::exchange(batchItems, 0));
            batchBegin = NotFound;
        }
        Apply(token, at);
        pos = token.End;
    }
    if (batchBegin != NotFound) {
        ParseBatch(batchBegin, batchEnd, batchItems);
    }
    Pending.erase(0, pos);
    Consumed += pos;
    // A token that is still incomplete is looked at again once the text has
    // doubled, so a huge one costs linear time.
    RescanSize = 2 * Pending.size();
}

bool TElementStream::ReadMarkup(std::size_t at, bool final, TToken& token) {
    std::string_view text = std::string_view(Pending).substr(at);
    if (text.size() < 2 || (text[1] == '!' && text.size() < LongestOpener && !final)) {
        return false;
    }
    std::size_t end = NotFound;
    if (text[1] == '?' || text[1] == '!') {
        end = OtherMarkupEnd(text);
        token.Kind = TMarkup::Other;
    } else if (text[1] == '/') {
        end = PastEnd(text.find('>'));
        token.Name = NameAt(text.substr(2));
        token.Kind = TMarkup::EndTag;
    } else {
        end = PastEnd(TagEnd(text));
        token.Name = NameAt(text.substr(1));
        bool empty = end != NotFound && text[end - 2] == '/';
        token.Kind = empty ? TMarkup::EmptyTag : TMarkup::StartTag;
    }
    token.End = at + end;
    return end != NotFound;
}

std::size_t TElementStream::ItemEnd(const TToken& token) const {
    if (token.Kind == TMarkup::EmptyTag) {
        return token.End;
    }
    for (std::size_t at = Pending.find(Closer, token.End); at != NotFound;
         at = Pending.find(Closer, at + 1)) {
        std::size_t next = at + Closer.size();
        if (next < Pending.size() && (Pending[next] == '>' || IsBlank(Pending[next]))) {
            std::size_t end = PastEnd(Pending.find('>', next));
            return end == NotFound ? 0 : end;
        }
    }
    return 0;
}

bool TElementStream::OpenElementsHoldItems() const {
    if (Open.empty() || Open[0] != Path.Root || RootClosed) {
        return false;
    }
    if (Path.Lists.empty()) {
        return Open.size() == 1;
    }
    return Open.size() == 2 &&
           std::find(Path.Lists.begin(), Path.Lists.end(), Open[1]) != Path.Lists.end();
}

void TElementStream::Apply(const TToken& token, std::size_t at) {
    if (token.Kind == TMarkup::Other) {
        return;
    }
    ApplyTag(token, at);
    AtItems = OpenElementsHoldItems();
    ++TagsApplied;
}

void TElementStream::ApplyTag(const TToken& token, std::size_t at) {
    std::size_t nameAt = at + (token.Kind == TMarkup::EndTag ? 2 : 1);
    if (token.Name.empty() || !IsNameStart(token.Name[0])) {
        Fail("invalid element name", nameAt);
    } else if (token.Kind == TMarkup::EndTag) {
        std::string_view rest(Pending.data() + nameAt + token.Name.size(),
                              token.End - 1 - nameAt - token.Name.size());
        if (Open.empty() || Open.back() != token.Name ||
            rest.find_first_not_of(" \t\r\n") != NotFound) {
            Fail("Start-end tags mismatch", at);
            return;
        }
        RootClosed = RootClosed || (Open.size() == 1 && Open[0] == Path.Root);
        Open.pop_back();
    } else {
        if (Open.empty() && token.Name == Path.Root) {
            // Only the first root counts, also when it is an empty element.
            RootClosed = SawRoot || token.Kind == TMarkup::EmptyTag;
            SawRoot = true;
        }
        if (token.Kind == TMarkup::StartTag) {
            bool list =
                Open.size() == 1 && Open[0] == Path.Root && !RootClosed &&
                std::find(Path.Lists.begin(), Path.Lists.end(), token.Name) != Path.Lists.end();
            Open.emplace_back(token.Name);
            if (list) {
                ReadListTag(std::string(Pending, at, token.End - at));
            }
        }
    }
}

void TElementStream::ReadListTag(std::string tag) {
    tag.insert(tag.size() - 1, "/");  // an empty element: its items are not read here
    if (!List) {
        List = std::make_unique<pugi::xml_document>();
    }
    List->load_string(tag.c_str());
}

pugi::xml_node TElementStream::CurrentList() const {
    return List && Open.size() == 2 ? List->first_child() : pugi::xml_node();
}

// Parses complete items in place: the text is read once and never copied.
void TElementStream::ParseBatch(std::size_t begin, std::size_t end, std::size_t items) {
    pugi::xml_parse_result result = Batch->load_buffer_inplace(Pending.data() + begin, end - begin,
                                                               ParseOptions, pugi::encoding_utf8);
    if (!result) {
        Fail(result.description(), begin + static_cast<std::size_t>(result.offset));
        return;
    }
    // Fewer elements than items: an end tag that ended one was inside other
    // markup, which a batch of different length would have refused.
    std::size_t elements = 0;
    for (pugi::xml_node node : Batch->children()) {
        elements += node.type() == pugi::node_element ? 1 : 0;
    }
    if (elements != items) {
        Fail("an item holds \"" + Closer + ">\" inside other markup", begin);
        return;
    }
    for (pugi::xml_node node = Batch->first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) {
            ++Items;
            Visitor(node);
        }
    }
}

void TElementStream::Fail(const std::string& message, std::size_t at) {
    if (Error.empty()) {
        Error = message + " at offset " + std::to_string(Consumed + at);
    }
}

}  // namespace brimlow
