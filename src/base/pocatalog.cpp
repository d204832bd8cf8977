/*
 * Turns the text of a translation file into entries and looks translations up in them. Parse feeds
 * lines one by one to a parser, which gathers an entry in Current and moves it to Items when the
 * next entry or the end of the text shows it is complete. Quoted strings are decoded on the way,
 * and the first error ends the reading with an EPoError. The declared character set is checked
 * after the whole text has been parsed, since it stands inside an entry. Translate then scans the
 * finished list.
 */
#include "base/pocatalog.h"

#include <algorithm>

#include "base/asciitext.h"
#include "base/atomicfile.h"

namespace brimlow {

namespace {

// A translation of every window text is well under a mebibyte.
constexpr std::size_t MaxCatalogMebibytes = 64;

// Empty words are dropped, so " fuzzy,, c-format" split at "," gives "fuzzy" and "c-format".
std::vector<std::string> SplitWords(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    while (!text.empty()) {
        std::string_view::size_type end = text.find_first_of(separators);
        std::string_view word = TrimBlanks(text.substr(0, end));
        if (!word.empty()) {
            words.emplace_back(word);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return words;
}

int DigitValue(char c, int base) {
    // 99 lies above every base used here, so a character that is no digit fails the same test as a
    // digit too large for the base, such as "8" in octal.
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
    return value < base ? value : -1;
}

// Reads up to `maxDigits` digits of `base` from `text` at `pos`; -1 when none.
int ReadNumber(std::string_view text, std::size_t& pos, int base, int maxDigits) {
    int value = -1;
    for (int n = 0; n < maxDigits && pos < text.size(); ++n, ++pos) {
        int digit = DigitValue(text[pos], base);
        if (digit < 0) {
            break;
        }
        // The -1 start tells "no digit" from a value of 0. Octal "101" goes 1, 8, 65. On return
        // `pos` stands at the first character not used.
        value = (value < 0 ? 0 : value * base) + digit;
    }
    return value;
}

// The character a simple escape stands for, keyed by the letter after "\".
constexpr std::string_view EscapeLetters = "ntrabfv\\\"'?";
// Must keep the order of EscapeLetters, because Escape uses the index found there: "b" is at 4,
// and so is the backspace here.
constexpr std::string_view EscapeValues = "\n\t\r\a\b\f\v\\\"'?";

// Reads one C-style string literal that must fill the rest of the line.
class TQuotedReader {
public:
    explicit TQuotedReader(std::string_view text) : Text(text) {}

    // The decoded text of one or more adjacent literals ("a" "b" reads as "ab"),
    // or an error message in `error`.
    std::string Read(std::string& error) {
        std::string value;
        do {
            if (Text.empty() || Text.front() != '"') {
                error = "a quoted string was expected";
                return {};
            }
            ReadOne(value, error);
            Text = TrimBlanks(Text);
        } while (error.empty() && !Text.empty() && Text.front() == '"');
        if (error.empty() && !Text.empty()) {
            error = "unexpected text after the closing quote";
        }
        return value;
    }

private:
    // `pos` enters at the character after the backslash and leaves behind the escape. On an error
    // the returned 0 still gets appended, but Quoted throws before anyone uses that text.
    char Escape(std::size_t& pos, std::string& error) {
        if (pos >= Text.size()) {
            error = "the string has no closing quote";
            return 0;
        }
        std::string_view::size_type simple = EscapeLetters.find(Text[pos]);
        if (simple != std::string_view::npos) {
            ++pos;
            return EscapeValues[simple];
        }
        bool hex = Text[pos] == 'x';
        pos += hex ? 1 : 0;
        // At most two hex or three octal digits are taken, so "\x41B" is "A" followed by "B".
        // Octal can exceed a byte: "\777" is 511 and is refused.
        int code = ReadNumber(Text, pos, hex ? 16 : 8, hex ? 2 : 3);
        if (code < 0 || code > 255) {
            error = "unknown escape sequence in a string";
            return 0;
        }
        return static_cast<char>(code);
    }

    // Appends the literal at the start of Text and moves past its closing quote.
    void ReadOne(std::string& value, std::string& error) {
        std::size_t pos = 1;
        while (pos < Text.size() && Text[pos] != '"' && error.empty()) {
            if (Text[pos] != '\\') {
                value += Text[pos++];
            } else {
                value += Escape(++pos, error);
            }
        }
        if (error.empty() && pos >= Text.size()) {
            error = "the string has no closing quote";
        }
        // Without a closing quote `pos` can equal the size, and one more would pass the end of the
        // view; hence the minimum.
        Text.remove_prefix(std::min(pos + 1, Text.size()));
    }

    std::string_view Text;
};

// Builds entries line by line; an entry ends where the next one begins.
class TPoParser {
public:
    void Line(std::string_view raw) {
        // Blank lines are counted too, so that messages give the line's place in the file. They do
        // not end an entry.
        ++LineNumber;
        std::string_view line = TrimBlanks(raw);
        if (line.empty()) {
            return;
        }
        if (line.front() == '#') {
            Comment(line);
        } else if (line.front() == '"') {
            Continue(line);
        } else {
            Keyword(line);
        }
    }

    std::vector<TPoEntry> Finish() {
        Flush();
        return std::move(Items);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw EPoError("line " + std::to_string(LineNumber) + ": " + message);
    }

    std::string Quoted(std::string_view text) const {
        std::string error;
        std::string value = TQuotedReader(text).Read(error);
        if (!error.empty()) {
            Fail(error);
        }
        return value;
    }

    void Comment(std::string_view line) {
        // After a msgstr a comment belongs to the next entry, so the current one is stored first.
        // A comment before the msgstr still adds to the current entry.
        if (HasString) {
            Flush();
        }
        if (line.starts_with("#,")) {
            for (const std::string& flag : SplitWords(line.substr(2), ",")) {
                // Keeps a fuzzy flag already found when a later flag or a second "#," line lacks
                // it.
                Current.Fuzzy = Current.Fuzzy || flag == "fuzzy";
            }
        } else if (line.starts_with("#:")) {
            for (std::string& word : SplitWords(line.substr(2), " \t")) {
                Current.References.push_back(std::move(word));
            }
        }
    }

    void Continue(std::string_view line) {
        if (Target == nullptr) {
            Fail("a string without msgid, msgstr or msgctxt before it");
        }
        *Target += Quoted(line);
    }

    void Keyword(std::string_view line) {
        // The quote also ends the keyword, so msgid"text" without a blank is read as well.
        std::string_view::size_type end = line.find_first_of(" \t\"");
        std::string_view word = line.substr(0, end);
        std::string value = Quoted(TrimBlanks(line.substr(word.size())));
        // Once a msgstr was read, either keyword starts a new entry. Before that it falls through
        // to the checks below, where a second msgid is unexpected.
        if ((word == "msgctxt" || word == "msgid") && HasString) {
            Flush();
        }
        if (word == "msgctxt" && !HasId && !Current.Context) {
            Target = &Current.Context.emplace(std::move(value));
        } else if (word == "msgid" && !HasId) {
            HasId = true;
            Target = &(Current.Id = std::move(value));
        } else if (word == "msgid_plural" && HasId && !HasString && !Current.IdPlural) {
            Target = &Current.IdPlural.emplace(std::move(value));
        } else if (HasId && word == ExpectedStringKeyword()) {
            HasString = true;
            Target = &Current.Strings.emplace_back(std::move(value));
        } else {
            Fail("unexpected \"" + std::string(word) + "\"");
        }
    }

    // "msgstr" for a singular entry, "msgstr[n]" for the next form of a plural one.
    std::string ExpectedStringKeyword() const {
        if (!Current.IdPlural) {
            return HasString ? "" : "msgstr";
        }
        return "msgstr[" + std::to_string(Current.Strings.size()) + "]";
    }

    // Comment and Keyword call this after a msgstr, which itself needs a msgid, so the two
    // failures here arise from Finish, with the number of the last line. Comments not followed by
    // a msgid are discarded.
    void Flush() {
        if (HasId && !HasString) {
            Fail("msgid \"" + Current.Id + "\" has no msgstr");
        }
        if (HasId) {
            Items.push_back(std::move(Current));
        } else if (Current.Context) {
            Fail("msgctxt without msgid");
        }
        Current = TPoEntry();
        HasId = HasString = false;
        // The string it pointed to has been moved or reset with Current; null makes Continue
        // reject a stray string.
        Target = nullptr;
    }

    std::vector<TPoEntry> Items;
    TPoEntry Current;
    bool HasId = false;
    bool HasString = false;
    std::string* Target = nullptr;  // the string a continuation line extends
    int LineNumber = 0;
};

// The header's "charset=" value, lower case; empty when it names none.
std::string DeclaredCharset(const std::vector<TPoEntry>& entries) {
    for (const TPoEntry& entry : entries) {
        // The header is the entry with an empty msgid and no msgctxt; the first such entry
        // decides.
        if (entry.Id.empty() && !entry.Context && !entry.Strings.empty()) {
            std::string_view header = entry.Strings.front();
            std::string_view::size_type at = header.find("charset=");
            if (at == std::string_view::npos) {
                return "";
            }
            std::string_view rest = header.substr(at + 8);
            // The header's "\n" escapes are already decoded, so a line feed can end the value:
            // "charset=UTF-8\n" gives "utf-8".
            std::string charset(rest.substr(0, rest.find_first_of(" \t;\n")));
            for (char& c : charset) {
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            }
            return charset;
        }
    }
    return "";
}

void CheckCharset(const std::vector<TPoEntry>& entries) {
    std::string charset = DeclaredCharset(entries);
    // "charset" itself is the placeholder of a template that was never filled in.
    for (std::string_view accepted : {"", "utf-8", "utf8", "ascii", "us-ascii", "charset"}) {
        if (charset == accepted) {
            return;
        }
    }
    throw EPoError("the file is in character set \"" + charset + "\"; only UTF-8 can be read");
}

bool Translated(const TPoEntry& entry) {
    return !entry.Fuzzy && !entry.Id.empty() && !entry.IdPlural && entry.Strings.size() == 1 &&
           !entry.Strings.front().empty();
}

bool HasKey(const TPoEntry& entry, std::string_view key) {
    // A msgctxt hides the references: an entry that has one is not found through its "#:" words.
    if (entry.Context) {
        return EqualNoCase(*entry.Context, key);
    }
    for (const std::string& reference : entry.References) {
        if (EqualNoCase(reference, key)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TPoCatalog TPoCatalog::Parse(std::string_view text) {
    text = SkipUtf8Bom(text);
    TPoParser parser;
    while (!text.empty()) {
        std::string_view::size_type end = text.find('\n');
        parser.Line(text.substr(0, end));
        // A last line without a line feed is parsed too; the view is then emptied to end the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    TPoCatalog catalog;
    catalog.Items = parser.Finish();
    CheckCharset(catalog.Items);
    return catalog;
}

std::optional<TPoCatalog> TPoCatalog::Load(const std::string& path) {
    TFileRead read = ReadWholeFile(path, MaxCatalogMebibytes);
    if (read.Missing) {
        return std::nullopt;
    }
    if (!read.Text) {
        throw EPoError(path + ": " + read.Reason);
    }
    try {
        return Parse(*read.Text);
    } catch (const EPoError& error) {
        throw EPoError(path + ": " + error.what());
    }
}

std::optional<std::string> TPoCatalog::Translate(std::string_view key,
                                                 std::string_view defaultText) const {
    // A full pass by key comes first, so a key match late in the file beats an earlier match by
    // text. Among several matches in one pass the first wins.
    for (const TPoEntry& entry : Items) {
        if (Translated(entry) && HasKey(entry, key)) {
            return entry.Strings.front();
        }
    }
    for (const TPoEntry& entry : Items) {
        if (Translated(entry) && !entry.Context && entry.Id == defaultText) {
            return entry.Strings.front();
        }
    }
    return std::nullopt;
}

}  // namespace brimlow
