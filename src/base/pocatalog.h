// A translation catalog read from a GNU gettext PO file.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

// A PO file cannot be used: unreadable or malformed (the message names the line).
class EPoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TPoEntry {
    std::optional<std::string> Context;   // msgctxt
    std::string Id;                       // msgid
    std::optional<std::string> IdPlural;  // msgid_plural
    std::vector<std::string> Strings;     // msgstr, or msgstr[0], msgstr[1], ...
    std::vector<std::string> References;  // the words of "#:" comments
    bool Fuzzy = false;                   // "#, fuzzy"
};

class TPoCatalog {
public:
    // Reads PO text: comments, msgctxt/msgid/msgid_plural/msgstr[n] with strings
    // continued over several quoted lines, C escapes (\n \t \" \\ octal, hex, ...).
    // Obsolete "#~" entries are dropped. A header that declares a character set
    // other than UTF-8 or ASCII is refused. Throws EPoError on malformed text.
    static TPoCatalog Parse(std::string_view text);

    // Reads the file at `path`. Returns nullopt when it does not exist; throws
    // EPoError when it cannot be read or is malformed.
    static std::optional<TPoCatalog> Load(const std::string& path);

    const std::vector<TPoEntry>& Entries() const { return Items; }

    // The translation of the text with key `key` and default `defaultText`: the
    // entry whose msgctxt or "#:" reference is the key (any letter case), failing
    // that an entry without msgctxt whose msgid is the default text. Fuzzy entries,
    // plural entries, the header and empty translations count as untranslated, as
    // gettext's msgfmt treats them. nullopt when untranslated.
    std::optional<std::string> Translate(std::string_view key, std::string_view defaultText) const;

private:
    std::vector<TPoEntry> Items;
};

}  // namespace brimlow
