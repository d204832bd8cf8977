/*
 * Translates a text first by looking it up whole, then by trying the catalog's placeholder
 * patterns in order. The constructor cuts each msgid at its placeholders, Match cuts an English
 * text along the same pieces, and Translate puts the cut-out parts into the translation. The
 * program's one translator and its language live together in State(); the getters return
 * references into it, so a later SetTextTranslator changes what their holders read.
 */
#include "base/texttranslator.h"

#include <algorithm>

namespace brimlow {

namespace {

struct TTranslatorState {
    TTextTranslator Translator;
    std::string Language;
};

// A function-local static is built on the first call, so the state exists even when another static
// object asks for it during start-up.
TTranslatorState& State() {
    static TTranslatorState state;
    return state;
}

}  // namespace

TTextTranslator::TTextTranslator(const TPoCatalog& catalog) {
    for (const TPoEntry& entry : catalog.Entries()) {
        std::optional<std::string> text = catalog.Translate("", entry.Id);
        // The first usable entry of a msgid wins; entries with a context or without a translation
        // are left out.
        if (entry.Context || !text || Exact.contains(entry.Id)) {
            continue;
        }
        // Pieces starts with one empty text and grows with each placeholder, so it stays one
        // longer than Numbers: "Commiting %1 file(s)" gives "Commiting ", " file(s)" and {1}.
        TPattern pattern{{""}, {}, *text};
        for (std::size_t i = 0; i < entry.Id.size(); ++i) {
            char next = i + 1 < entry.Id.size() ? entry.Id[i + 1] : '\0';
            if (entry.Id[i] == '%' && next >= '1' && next <= '9') {
                pattern.Numbers.push_back(next - '0');
                pattern.Pieces.emplace_back();
                ++i;
            } else {
                pattern.Pieces.back() += entry.Id[i];
            }
        }
        Exact.emplace(entry.Id, *text);
        if (!pattern.Numbers.empty()) {
            Patterns.push_back(std::move(pattern));
        }
    }
}

std::optional<std::vector<std::string>> TTextTranslator::Match(const TPattern& pattern,
                                                               std::string_view text) {
    const std::vector<std::string>& pieces = pattern.Pieces;
    // The size test keeps the two ends from sharing characters: with the pieces "ab" and "ba",
    // "aba" passes both other tests but is shorter than 4.
    if (!text.starts_with(pieces.front()) || !text.ends_with(pieces.back()) ||
        text.size() < pieces.front().size() + pieces.back().size()) {
        return std::nullopt;
    }
    std::vector<std::string> parts;
    std::size_t pos = pieces.front().size();
    std::size_t end = text.size() - pieces.back().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        // Each placeholder takes the shortest text up to the next piece, and the last one takes
        // the rest. The search stops at `end`, so a middle piece can't reach into the closing one.
        std::size_t at = text.substr(0, end).find(pieces[i], pos);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        parts.emplace_back(text.substr(pos, at - pos));
        pos = at + pieces[i].size();
    }
    parts.emplace_back(text.substr(pos, end - pos));
    return parts;
}

std::optional<std::string> TTextTranslator::Translate(std::string_view english) const {
    if (auto exact = Exact.find(std::string(english)); exact != Exact.end()) {
        return exact->second;
    }
    for (const TPattern& pattern : Patterns) {
        std::optional<std::vector<std::string>> parts = Match(pattern, english);
        if (!parts) {
            continue;
        }
        std::string result;
        const std::string& model = pattern.Translation;
        for (std::size_t i = 0; i < model.size(); ++i) {
            char next = i + 1 < model.size() ? model[i + 1] : '\0';
            // Placeholders may be reordered or repeated in the translation. A % followed by a
            // number the msgid lacks is copied as it stands.
            auto slot = std::find(pattern.Numbers.begin(), pattern.Numbers.end(), next - '0');
            if (model[i] == '%' && slot != pattern.Numbers.end()) {
                result += (*parts)[slot - pattern.Numbers.begin()];
                ++i;
            } else {
                result += model[i];
            }
        }
        return result;
    }
    return std::nullopt;
}

const TTextTranslator& TextTranslator() {
    return State().Translator;
}

void SetTextTranslator(TTextTranslator translator, std::string language) {
    State().Translator = std::move(translator);
    State().Language = std::move(language);
}

const std::string& CurrentLanguage() {
    return State().Language;
}

std::string TranslateText(std::string_view english) {
    std::optional<std::string> text = TextTranslator().Translate(english);
    return text ? std::move(*text) : std::string(english);
}

}  // namespace brimlow
