// Sets and maps of texts that can be searched with views, without making a
// string per search.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace brimlow {

struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>()(text);
    }
};
using TTextSet = std::unordered_set<std::string, TTextHash, std::equal_to<>>;

}  // namespace brimlow
