// The arguments of one svn command: option words, and paths, comments and values
// that each stay one argument whatever they hold. Text() gives the command as it
// is echoed to the console; Argv() gives what the child receives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

class TSvnArgs {
public:
    TSvnArgs() = default;
    // Shorthand for a command made of option words only.
    TSvnArgs(std::string_view words) { Words(words); }  // NOLINT: implicit on purpose

    // Option words separated by blanks, each one argument.
    TSvnArgs& Words(std::string_view words);
    // The argument of the option word just before it (the comment of "-m"); it
    // stays among the options. `quoted` only changes the echo.
    TSvnArgs& OptionValue(std::string value, bool quoted = true);
    // An operand that is not a path, such as a property value.
    TSvnArgs& Value(std::string value, bool quoted = true);
    // A working-copy path or URL; `quoted` only changes the echo.
    TSvnArgs& Path(std::string path, bool quoted = true);

    // A path or URL at peg revision `peg`: the child gets path@peg, which svn
    // splits at the last "@" whatever the path holds.
    TSvnArgs& PegPath(const std::string& path, const std::string& peg, bool quoted = true) {
        return Value(path + "@" + peg, quoted);
    }

    // The command as the console shows it: words, then values and paths, quoted
    // where the command writes them quoted.
    std::string Text() const;
    // The child's arguments: options first, then "--" before the first operand so
    // that no operand is read as an option, and a trailing "@" on every path that
    // holds one so that svn does not read it as a peg revision.
    std::vector<std::string> Argv() const;

private:
    enum class Kind { Word, OptionValue, Value, Path };
    struct Item {
        Kind ItemKind;
        std::string Text;
        bool Quoted;
    };
    std::vector<Item> Items;
};

}  // namespace brimlow
