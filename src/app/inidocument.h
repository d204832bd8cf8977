// The text of a settings file in INI layout, with typed-free access by section and
// key. Lines it does not understand (comments, stray text) are kept as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

class TIniDocument {
public:
    // Reads INI text: each line trimmed; "[name]" opens a section; other lines are
    // split at their first "=" into a trimmed key and value, and a value enclosed in
    // a matching pair of double or single quotes loses that pair. Lines starting
    // with ";" or "#" are comments. Never fails: what is not understood is kept.
    static TIniDocument Parse(std::string_view text);

    // The value of the first `key` in a section named `section`, both compared
    // without regard to ASCII letter case; nullopt when there is none.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Sets `key` in `section`: an existing key (in any letter case) is rewritten in
    // place, a new one is added at the end of the section, a new section at the end
    // of the text. The value is quoted when it would not read back as written.
    // Throws std::invalid_argument for names or values the layout cannot hold (line
    // breaks, a key with "=", blanks around a name, ...); the document is unchanged.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // The whole document as text, one line per line, each ended by a line feed,
    // after the byte order mark the text it was read from started with.
    std::string Text() const;

private:
    std::vector<std::string> Lines;  // without line ends
    // Written back so that a second mark, read as part of the first line, stays
    // part of it: dropping the first would make the second one the mark.
    bool ByteOrderMark = false;
};

}  // namespace brimlow
