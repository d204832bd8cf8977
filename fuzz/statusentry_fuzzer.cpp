// One status entry as the scan reads it: whatever the direct reader of the plain
// form takes from any bytes, pugixml must parse the same element and read the
// same words from it, and the element must end where the stream ends an item
// (at the first end tag of "entry" inside it).
#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "svn/statusentry.h"

namespace {

[[noreturn]] void Broken(const char* rule) {
    std::fprintf(stderr, "status entry rule broken: %s\n", rule);
    std::abort();
}

// Where the stream ends an item that starts at the start of `text`: one past
// the '>' after the first "</entry" followed by '>' or a blank; npos for none.
std::size_t ItemEnd(std::string_view text) {
    for (std::size_t at = text.find("</entry"); at != std::string_view::npos;
         at = text.find("</entry", at + 1)) {
        std::size_t next = at + 7;
        if (next < text.size() && (text[next] == '>' || text[next] == ' ' || text[next] == '\t' ||
                                   text[next] == '\r' || text[next] == '\n')) {
            std::size_t end = text.find('>', next);
            return end == std::string_view::npos ? end : end + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimlow;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string_view plainPath;
    TStatusWords plainWords;
    TItemTextRead read = ReadPlainStatusEntry(text, plainPath, plainWords);
    if (read.Length == 0) {
        return 0;
    }
    if (read.Length > text.size() || read.Incomplete) {
        Broken("a read entry lies inside the text");
    }
    std::string_view element = std::string_view(text).substr(0, read.Length);
    std::size_t end = ItemEnd(element);
    bool emptyElement = end == std::string_view::npos && element.ends_with("/>");
    if (!emptyElement && end != element.size()) {
        Broken("a read entry ends at the first end tag of its name");
    }
    std::string copy(element);
    pugi::xml_document document;
    constexpr unsigned options =
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    if (!document.load_buffer_inplace(copy.data(), copy.size(), options, pugi::encoding_utf8)) {
        Broken("pugixml parses a read entry");
    }
    std::size_t elements = 0;
    for (pugi::xml_node node : document.children()) {
        elements += node.type() == pugi::node_element ? 1 : 0;
    }
    if (elements != 1) {
        Broken("a read entry is one element");
    }
    std::string_view parsedPath;
    TStatusWords parsedWords;
    ReadStatusEntry(document.first_child(), parsedPath, parsedWords);
    if (parsedPath != plainPath || !(parsedWords == plainWords)) {
        Broken("both readers read the same words");
    }
    return 0;
}
