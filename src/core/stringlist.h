// An ordered list of text lines with name=value access: the name is the text
// before the first "=", the value everything after it (line breaks included).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimlow {

class TStringList {
public:
    std::size_t Count() const { return Lines.size(); }
    bool Empty() const { return Lines.empty(); }
    const std::string& operator[](std::size_t index) const { return Lines.at(index); }
    void Add(std::string line) { Lines.push_back(std::move(line)); }
    void Clear() { Lines.clear(); }

    // The name part of line `index` (the whole line when it holds no "=").
    std::string_view Name(std::size_t index) const;
    // The value part of line `index` (empty when it holds no "=").
    std::string_view ValueFromIndex(std::size_t index) const;
    // Index of the first line whose name is `name` (exact compare), or -1.
    long IndexOfName(std::string_view name) const;
    // The value of the first line named `name`; empty when there is none.
    std::string Value(std::string_view name) const;
    // Replaces the first line named `name` by name=value, or appends such a line.
    void SetValue(std::string_view name, std::string_view value);

    const std::vector<std::string>& Items() const { return Lines; }

private:
    std::vector<std::string> Lines;
};

}  // namespace brimlow
