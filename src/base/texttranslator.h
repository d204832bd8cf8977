// The program's fixed texts translated by their English wording, from a catalog
// the application layer reads at start-up; every layer may translate its texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/pocatalog.h"

namespace brimlow {

// Translates texts by their English wording: the entries of a catalog without
// msgctxt. A msgid holding %1 to %9 is a pattern whose placeholders stand for
// any text: "Commiting %1 file(s)" translates "Commiting 3 file(s)", and the
// text each placeholder stood for fills the same placeholder of the translation.
class TTextTranslator {
public:
    TTextTranslator() = default;
    explicit TTextTranslator(const TPoCatalog& catalog);

    // The translation of `english`; nullopt when the catalog has none.
    std::optional<std::string> Translate(std::string_view english) const;

    bool Empty() const { return Exact.empty() && Patterns.empty(); }

private:
    struct TPattern {
        std::vector<std::string> Pieces;  // the literal text around the placeholders
        std::vector<int> Numbers;         // the placeholder between Pieces[i] and [i+1]
        std::string Translation;
    };
    static std::optional<std::vector<std::string>> Match(const TPattern& pattern,
                                                         std::string_view text);

    std::unordered_map<std::string, std::string> Exact;
    std::vector<TPattern> Patterns;
};

// The program's translator for its fixed texts; empty (translating nothing)
// until the start-up hook has read a translation.
const TTextTranslator& TextTranslator();
void SetTextTranslator(TTextTranslator translator, std::string language);

// The language of the translation in use; "" when the texts are English.
const std::string& CurrentLanguage();

// `english` translated by TextTranslator(), or `english` itself.
std::string TranslateText(std::string_view english);

}  // namespace brimlow
