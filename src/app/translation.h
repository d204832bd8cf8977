// The user's translation: which file holds it, and the program's fixed texts
// translated by their English wording.
//
// Translations are GNU gettext PO files named after their language ("de.po",
// "pt_BR.po") in the folder "share/brimlow/locale" beside the folder of the
// executable: PREFIX/bin/brimlow reads PREFIX/share/brimlow/locale, and the build
// tree mirrors that layout (build/src/brimlow reads build/share/brimlow/locale).
#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/pocatalog.h"

namespace brimlow {

// The languages to look for, best first, much as gettext chooses them: the items of
// `languageList` (the LANGUAGE variable, colon-separated), then `locale` (the
// first set of LC_ALL, LC_MESSAGES and LANG); each "ll_CC" item is followed by
// its "ll". Codeset and modifier are dropped ("de_DE.UTF-8@euro" gives "de_DE",
// "de"). An empty locale, "C", "C.UTF-8" or "POSIX" means untranslated English
// and gives no languages at all, whatever `languageList` says; so does the first
// English item ("en", "en_GB"), which ends the list, English being built in.
std::vector<std::string> LanguageCandidates(std::string_view languageList, std::string_view locale);

// The first set of LC_ALL, LC_MESSAGES and LANG in this process's environment.
std::string MessageLocale();

// The translation folder for an executable in `exeFolder`:
// `exeFolder` + "/../share/brimlow/locale".
std::string TranslationFolderFor(std::string_view exeFolder);

// The first "<folder>/<language>.po" that exists for `languages`; "" for none.
std::string FindTranslationFile(const std::string& folder,
                                const std::vector<std::string>& languages);

// The language a translation file is for: its name without folder and ".po".
std::string TranslationLanguage(std::string_view fileName);

// Reads a translation file. nullopt for an empty name or a missing file; an
// unreadable or malformed file gives nullopt too and is reported on `messages`.
std::optional<TPoCatalog> LoadTranslationFile(const std::string& fileName, std::ostream& messages);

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
