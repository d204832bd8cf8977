// The user's translation: which file holds it and which language it is for (the
// translator of the fixed texts is in base/texttranslator.h).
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
#include <vector>

#include "base/pocatalog.h"
#include "base/texttranslator.h"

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

}  // namespace brimlow
