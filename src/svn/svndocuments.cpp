/*
 * Parses the XML text svn prints and copies it into plain objects that outlive the parsed
 * document. Status, info and log documents enter through TSvnBase::LoadFromStream, which hands the
 * parsed tree to the LoadFromXML of the class; from there the Load methods fill their objects and
 * pass child nodes on to the objects these contain. Property lists and the two Read functions call
 * Parse themselves. Lookups lean on pugixml's null nodes: an absent element or attribute reads as
 * "" or 0, and a loop over it makes no turns.
 */
#include "svn/svndocuments.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace brimlow {

namespace {

// Decimal text as a 32-bit integer; anything else (empty, "abc", "12x", out of
// range) reads as 0.
std::int32_t ToInt(const char* text) {
    std::int32_t value = 0;
    const char* end = text + std::strlen(text);
    // A minus sign is accepted, so "-1" gives -1, while a leading blank or plus sign gives 0.
    // Requiring `ptr` to reach the end is what turns "12x" into 0 and not 12.
    auto [ptr, ec] = std::from_chars(text, end, value);
    return (ec == std::errc() && ptr == end) ? value : 0;
}

// An absent attribute has the value "", so it reads as 0 and cannot be told from a written "0".
std::int32_t IntAttribute(const pugi::xml_node& node, const char* name) {
    return ToInt(node.attribute(name).value());
}

bool IsElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

// Appends the texts below `root` in document order. Walks the tree without
// recursion: svn's output may nest elements arbitrarily deep.
void AppendText(const pugi::xml_node& root, std::string& text) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        }
        if (IsElement(node) && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from a last child until an ancestor has a next sibling. The test against `root`
        // comes before its siblings are looked at, so text after `root` is not taken in. An
        // ancestor reached this way was entered before, so the walk moves on to its sibling.
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == root) {
                return;
            }
        }
        node = node.next_sibling();
    }
}

// All text below `node`, concatenated.
std::string TextContent(const pugi::xml_node& node) {
    // A single text node is copied without the walk. CDATA, or text split by an inner element,
    // goes through AppendText: "x", an element holding "y", then "z" give "xyz". A null or empty
    // node gives "".
    pugi::xml_node first = node.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) {
        return first.value();
    }
    std::string text;
    AppendText(node, text);
    return text;
}

constexpr pugi::xml_encoding Encoding = pugi::encoding_auto;
// Keep a text that is only blanks when it is an element's whole content: such a
// property value or log message is data.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// pugixml copies the buffer, so `document` does not depend on `text` afterwards. Empty text throws
// too, as it has no root element.
void Parse(pugi::xml_document& document, std::string_view text) {
    pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), ParseOptions, Encoding);
    if (!result) {
        throw ESvnXmlError(std::string(result.description()) + " at offset " +
                           std::to_string(result.offset));
    }
}

}  // namespace

std::string GetChildText(const pugi::xml_node& node, const char* name) {
    pugi::xml_node child = node.child(name);
    return child ? TextContent(child) : std::string();
}

// A null node leaves the object as it was, so the caller supplies a fresh or cleared one. TEntry
// and TStatusEntry rely on this and pass their "commit" child untested.
void TCommit::Load(const pugi::xml_node& node) {
    if (!node || !IsElement(node)) {
        return;
    }
    Revision = IntAttribute(node, "revision");
    Author = GetChildText(node, "author");
    Date = GetChildText(node, "date");
}

void TCommit::Clear() {
    *this = TCommit();
}

void TRepository::Load(const pugi::xml_node& node) {
    if (!node) {
        return;
    }
    Root = GetChildText(node, "root");
    UUID = GetChildText(node, "uuid");
}

void TRepository::Clear() {
    *this = TRepository();
}

void TLock::Load(const pugi::xml_node& node) {
    if (!node || !IsElement(node)) {
        return;
    }
    Token = GetChildText(node, "token");
    Owner = GetChildText(node, "owner");
    Comment = GetChildText(node, "comment");
    Created = GetChildText(node, "created");
}

void TEntry::Load(const pugi::xml_node& node) {
    if (!node || !IsElement(node)) {
        return;
    }
    Revision = IntAttribute(node, "revision");
    Path = node.attribute("path").value();
    std::string_view kind = node.attribute("kind").value();
    Kind = kind == "file"  ? TEntryKind::ekFile
           : kind == "dir" ? TEntryKind::ekDir
                           : TEntryKind::ekNone;
    if (pugi::xml_node url = node.child("url")) {
        URL = TextContent(url);
    }
    Repository.Load(node.child("repository"));
    Commit.Load(node.child("commit"));
}

void TEntry::Clear() {
    *this = TEntry();
}

void TLogPath::Load(const pugi::xml_node& node) {
    Path = TextContent(node);
    CopyFromRev = IntAttribute(node, "copyfrom-rev");
    CopyFromPath = node.attribute("copyfrom-path").value();
    std::string_view action = node.attribute("action").value();
    // The letters in enumeration order after laOther; a blank sits at laOther's place.
    constexpr std::string_view Letters = " MAD";
    // "M" is found at 1 and becomes laModified, "A" at 2 laAdded, "D" at 3 laDeleted; "R" is not
    // found and becomes laOther. The cast holds only while Letters and TLogAction keep the same
    // order.
    std::size_t index = action.size() == 1 ? Letters.find(action[0]) : std::string_view::npos;
    Action = index == std::string_view::npos ? TLogAction::laOther : static_cast<TLogAction>(index);
}

void TLogEntry::Load(const pugi::xml_node& node) {
    Revision = IntAttribute(node, "revision");
    Author = GetChildText(node, "author");
    Date = GetChildText(node, "date");
    Msg = GetChildText(node, "msg");
    pugi::xml_node paths = node.child("paths");
    for (pugi::xml_node path = paths.child("path"); path; path = path.next_sibling("path")) {
        auto item = std::make_unique<TLogPath>();
        item->Load(path);
        Paths.push_back(std::move(item));
    }
}

void TStatusEntry::Load(const pugi::xml_node& node) {
    if (!node) {
        return;
    }
    Path = node.attribute("path").value();
    pugi::xml_node wc = node.child("wc-status");
    if (wc && IsElement(wc)) {
        WcProps = wc.attribute("props").value();
        WcItem = wc.attribute("item").value();
        WcRevision = IntAttribute(wc, "revision");
        Commit.Load(wc.child("commit"));
        // The lock object is made only when svn lists a lock, so WcLock and ReposLock may be null
        // and need a test before use.
        if (pugi::xml_node lock = wc.child("lock")) {
            if (!WcLock) {
                WcLock = std::make_unique<TLock>();
            }
            WcLock->Load(lock);
        }
    }
    pugi::xml_node repos = node.child("repos-status");
    if (repos && IsElement(repos)) {
        ReposProps = repos.attribute("props").value();
        ReposItem = repos.attribute("item").value();
        if (pugi::xml_node lock = repos.child("lock")) {
            if (!ReposLock) {
                ReposLock = std::make_unique<TLock>();
            }
            ReposLock->Load(lock);
        }
    }
}

// One reader serves both elements: in a new object a "target" fills Path, a "changelist" fills
// ChangeListName, and the other string stays empty.
void TSvnStatusList::Load(const pugi::xml_node& node) {
    if (!node) {
        return;
    }
    std::string_view name = node.name();
    if (name == "target") {
        Path = node.attribute("path").value();
    } else if (name == "changelist") {
        ChangeListName = node.attribute("name").value();
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        std::string_view childName = child.name();
        if (IsElement(child) && childName == "entry") {
            auto entry = std::make_unique<TStatusEntry>();
            entry->Load(child);
            Entries.push_back(std::move(entry));
        } else if (childName == "against") {
            AgainstRevision = IntAttribute(child, "revision");
        }
    }
}

// `document` ends with this call, so a LoadFromXML must copy what it keeps and store no nodes.
// Parse throws before LoadFromXML runs, so malformed text leaves the object's earlier contents in
// place.
void TSvnBase::LoadFromStream(std::string_view text) {
    pugi::xml_document document;
    Parse(document, text);
    LoadFromXML(document);
}

void TSvnInfo::LoadFromXML(const pugi::xml_document& document) {
    // Needed because the Load methods skip absent parts: without it, values of an earlier document
    // would show through. When there is no entry, the defaults remain.
    Clear();
    Entry.Load(document.document_element().child("entry"));
}

void TSvnLog::LoadFromXML(const pugi::xml_document& document) {
    // Runs before the root is checked, so a document without "log" leaves an empty list behind the
    // exception.
    Clear();
    pugi::xml_node log = document.child("log");
    if (!log) {
        throw ESvnXmlError("the document has no \"log\" element");
    }
    for (pugi::xml_node child = log.first_child(); child; child = child.next_sibling()) {
        if (IsElement(child) && std::string_view(child.name()) == "logentry") {
            auto entry = std::make_unique<TLogEntry>();
            entry->Load(child);
            Entries.push_back(std::move(entry));
        }
    }
}

void TSvnStatus::LoadFromXML(const pugi::xml_document& document) {
    pugi::xml_node status = document.child("status");
    if (!status) {
        throw ESvnXmlError("the document has no \"status\" element");
    }
    for (pugi::xml_node child = status.first_child(); child; child = child.next_sibling()) {
        std::string_view name = child.name();
        if (IsElement(child) && (name == "target" || name == "changelist")) {
            Lists.push_back(std::make_unique<TSvnStatusList>());
            Lists.back()->Load(child);
        }
    }
}

void TSvnPropInfoXML::LoadFromStream(std::string_view text) {
    pugi::xml_document document;
    Parse(document, text);
    pugi::xml_node properties = document.child("properties");
    for (pugi::xml_node target = properties.child("target"); target;
         target = target.next_sibling("target")) {
        // A target is added even when it has no properties, so Count() tells the number of
        // targets.
        auto file = std::make_unique<TSvnFileProp>(target.attribute("path").value());
        for (pugi::xml_node property = target.child("property"); property;
             property = property.next_sibling("property")) {
            std::string value = TextContent(property);
            // Decoding takes the complete text, whose line breaks DecodeBase64 skips. A value
            // without this mark is stored as it stands, blanks included.
            if (std::string_view(property.attribute("encoding").value()) == "base64") {
                value = DecodeBase64(value);
            }
            file->Properties.SetValue(property.attribute("name").value(), value);
        }
        Files.push_back(std::move(file));
    }
}

// Covers every entry, where ReadConflictRecord takes the first alone. Files come out conflict by
// conflict in the order of FileElements; an absent element reads as "" and is left out. A document
// without "info" gives an empty list.
std::vector<std::string> ReadConflictFiles(std::string_view infoDocument) {
    static constexpr const char* FileElements[] = {"prev-base-file", "prev-wc-file",
                                                   "cur-base-file", "prop-file"};
    pugi::xml_document document;
    Parse(document, infoDocument);
    std::vector<std::string> files;
    for (pugi::xml_node entry : document.child("info").children("entry")) {
        for (pugi::xml_node conflict : entry.children("conflict")) {
            for (const char* name : FileElements) {
                std::string file = GetChildText(conflict, name);
                if (!file.empty()) {
                    files.push_back(std::move(file));
                }
            }
        }
    }
    return files;
}

std::vector<std::string> ReadVersionedFolders(std::string_view infoDocument) {
    pugi::xml_document document;
    Parse(document, infoDocument);
    std::vector<std::string> folders;
    for (pugi::xml_node entry : document.child("info").children("entry")) {
        // An entry without "wc-info" or "schedule" yields "", which is not "delete", so its folder
        // is kept.
        if (std::string_view(entry.attribute("kind").value()) == "dir" &&
            GetChildText(entry.child("wc-info"), "schedule") != "delete") {
            folders.emplace_back(entry.attribute("path").value());
        }
    }
    return folders;
}

std::string DecodeBase64(std::string_view text) {
    std::string result;
    result.reserve(text.size() * 3 / 4);
    // `bits` gathers six bits per character; `count` tells how many of its low bits are still
    // unwritten. At most 6 remain after a round, so `count` does not pass 12, and the high bits
    // the shift drops were written before.
    std::uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+' || c == '/') {
            value = c == '+' ? 62 : 63;
        } else {
            continue;
        }
        // Take "QQ==": Q is 16, so after two of them bits is 16 * 64 + 16 = 1040 and count is 12.
        // Count drops to 4 and 1040 >> 4 = 65, the letter A, goes out. The padding is skipped and
        // the last four bits stay unwritten.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            result += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return result;
}

}  // namespace brimlow
