/*
 * Reads and writes name=value pairs by searching the lines from the start on each lookup, with no
 * index beside them. Value and SetValue both rely on IndexOfName, so with duplicate names both act
 * on the first.
 */
#include "core/stringlist.h"

namespace brimlow {

std::string_view TStringList::Name(std::size_t index) const {
    std::string_view line = Lines.at(index);
    return line.substr(0, line.find('='));
}

std::string_view TStringList::ValueFromIndex(std::size_t index) const {
    std::string_view line = Lines.at(index);
    auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
}

long TStringList::IndexOfName(std::string_view name) const {
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        // Name returns the whole line when there is no "=", so without this test a plain line
        // "abc" would match the name "abc".
        if (Lines[i].find('=') != std::string::npos && Name(i) == name) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

std::string TStringList::Value(std::string_view name) const {
    long index = IndexOfName(name);
    return index < 0 ? std::string() : std::string(ValueFromIndex(index));
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
    std::string line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name).append("=").append(value);
    // The new line is already a full copy, so name and value may be views into Lines.
    long index = IndexOfName(name);
    if (index < 0) {
        Lines.push_back(std::move(line));
    } else {
        Lines[index] = std::move(line);
    }
}

}  // namespace brimlow
