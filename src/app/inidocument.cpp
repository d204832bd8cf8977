/*
 * Holds a settings file as a list of lines and interprets them on demand. Parse only cuts the text
 * up; Value and SetValue scan from the top with Classify until the key turns up, so comments and
 * stray lines reach Text() unchanged. Both pick the first match, so a value just set is the one
 * read back.
 */
#include "app/inidocument.h"

#include <stdexcept>

#include "base/asciitext.h"

namespace brimlow {

namespace {

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool IsQuotedPair(std::string_view text) {
    return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

enum class TLineKind { Other, Section, Entry };

struct TLineInfo {
    TLineKind Kind = TLineKind::Other;
    std::string_view Name;   // section name or key
    std::string_view Value;  // raw value text, trimmed, quotes still on
};

TLineInfo Classify(std::string_view line) {
    std::string_view text = TrimBlanks(line);
    if (text.empty() || text.front() == ';' || text.front() == '#') {
        return {};
    }
    // Tested before the search for "=", so "[x=1]" opens a section named "x=1". Below, "a=b=c"
    // gives key "a" with value "b=c", and "=5" has no key and stays Other.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        return {TLineKind::Section, TrimBlanks(text.substr(1, text.size() - 2)), {}};
    }
    std::string_view::size_type equals = text.find('=');
    if (equals == std::string_view::npos || TrimBlanks(text.substr(0, equals)).empty()) {
        return {};
    }
    return {TLineKind::Entry, TrimBlanks(text.substr(0, equals)),
            TrimBlanks(text.substr(equals + 1))};
}

std::string Unquote(std::string_view value) {
    return std::string(IsQuotedPair(value) ? value.substr(1, value.size() - 2) : value);
}

// Wraps the value in double quotes when reading it back would otherwise lose
// blanks at its ends or a pair of quotes around it; the reader strips one pair.
std::string EncodeValue(std::string_view value) {
    // Quotes inside need no escape, because Unquote strips just the outer pair: 'a' is stored as
    // "'a'" and reads back as 'a'.
    bool needsQuotes =
        !value.empty() && (TrimBlanks(value).size() != value.size() || IsQuotedPair(value));
    return needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

void CheckText(std::string_view what, std::string_view text) {
    // The length 3 is spelled out because the view would otherwise end at the NUL. A line feed in
    // a value would split the entry in two at the next Parse.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw std::invalid_argument("A settings " + std::string(what) +
                                    " cannot hold a line break or a NUL character");
    }
}

void CheckName(std::string_view what, std::string_view name) {
    CheckText(what, name);
    if (name.empty() || TrimBlanks(name).size() != name.size()) {
        throw std::invalid_argument("A settings " + std::string(what) + " must not be empty " +
                                    "or begin or end with a blank: \"" + std::string(name) + "\"");
    }
}

void CheckKey(std::string_view key) {
    CheckName("key", key);
    // CheckName has already refused an empty key, so front() has a character to read. A key "[a"
    // with the value "b]" would give the line "[a=b]", which Classify takes for a section.
    if (key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        key.front() == '#') {
        throw std::invalid_argument("A settings key cannot hold \"=\" or begin with \"[\", \";\" " +
                                    std::string("or \"#\": \"") + std::string(key) + "\"");
    }
}

}  // namespace

TIniDocument TIniDocument::Parse(std::string_view text) {
    TIniDocument document;
    std::string_view withoutMark = SkipUtf8Bom(text);
    document.ByteOrderMark = withoutMark.size() != text.size();
    text = withoutMark;
    while (!text.empty()) {
        std::string_view::size_type end = text.find('\n');
        // Without a line feed, end is npos and substr takes the rest, so an unterminated last line
        // is kept. "a\n" gives one line, not two.
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        document.Lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return document;
}

std::optional<std::string> TIniDocument::Value(std::string_view section,
                                               std::string_view key) const {
    bool inSection = false;
    for (const std::string& line : Lines) {
        TLineInfo info = Classify(line);
        if (info.Kind == TLineKind::Section) {
            inSection = EqualNoCase(info.Name, section);
        } else if (info.Kind == TLineKind::Entry && inSection && EqualNoCase(info.Name, key)) {
            return Unquote(info.Value);
        }
    }
    return std::nullopt;
}

void TIniDocument::SetValue(std::string_view section, std::string_view key,
                            std::string_view value) {
    CheckName("section name", section);
    CheckKey(key);
    CheckText("value", value);
    bool inSection = false;
    std::size_t insertAt = 0;  // after the last entry seen in a matching section
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        TLineInfo info = Classify(Lines[i]);
        if (info.Kind == TLineKind::Section) {
            inSection = EqualNoCase(info.Name, section);
            // Zero means no matching section yet; a header at index 0 already gives 1. Later
            // headers of the same name leave the position alone, so an empty repeat of the section
            // does not draw the new key away from the earlier entries.
            insertAt = inSection && insertAt == 0 ? i + 1 : insertAt;
        } else if (info.Kind == TLineKind::Entry && inSection) {
            if (EqualNoCase(info.Name, key)) {
                // The new string is complete before the assignment replaces the text that
                // info.Name points into. The key keeps the file's spelling: "Foo = 1" becomes
                // "Foo=2".
                Lines[i] = std::string(info.Name) + "=" + EncodeValue(value);
                return;
            }
            insertAt = i + 1;
        }
    }
    std::string line = std::string(key) + "=" + EncodeValue(value);
    if (insertAt > 0) {
        // With the lines "[A]", "x=1", "", "[B]" and a new key for A, insertAt is 2, so the key
        // lands before the blank line.
        Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
        return;
    }
    if (!Lines.empty() && !TrimBlanks(Lines.back()).empty()) {
        Lines.emplace_back();
    }
    Lines.push_back("[" + std::string(section) + "]");
    Lines.push_back(std::move(line));
}

std::string TIniDocument::Text() const {
    std::string text = ByteOrderMark ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : Lines) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace brimlow
