/*
 * Turns the user's language settings into a translation file to load. LanguageCandidates builds an
 * ordered list of names, FindTranslationFile takes the first that has a file in the folder, and
 * LoadTranslationFile reads it; an empty path, the sign that no file was found, passes through the
 * last step as no catalog. The order of the list therefore decides which translation wins.
 */
#include "app/translation.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/environment.h"
#include "base/pathtext.h"

namespace brimlow {

namespace {

// "de_DE.UTF-8@euro" without codeset and modifier: "de_DE".
std::string_view WithoutCodeset(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

bool IsEnglish(std::string_view language) {
    return language == "en" || language.starts_with("en_");
}

// Appends `item` and, for "ll_CC", "ll"; false once English is reached.
bool AddLanguage(std::vector<std::string>& languages, std::string_view item) {
    std::string_view language = WithoutCodeset(item);
    // An empty item, as between the colons of "de::fr", is skipped and the search goes on.
    if (language.empty()) {
        return true;
    }
    if (IsEnglish(language)) {
        return false;
    }
    // "pt_BR" adds "pt_BR" and then "pt"; plain "de" yields the same name twice, and the lookup
    // below keeps the second out.
    for (std::string_view name : {language, language.substr(0, language.find('_'))}) {
        if (std::find(languages.begin(), languages.end(), name) == languages.end()) {
            languages.emplace_back(name);
        }
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> LanguageCandidates(std::string_view languageList,
                                            std::string_view locale) {
    std::string_view base = WithoutCodeset(locale);
    if (base.empty() || base == "C" || base == "POSIX") {
        return {};
    }
    std::vector<std::string> languages;
    while (!languageList.empty()) {
        std::string_view::size_type colon = languageList.find(':');
        // English ends the list without a look at the locale: "de:en:fr" with the locale "fr_FR"
        // gives only "de".
        if (!AddLanguage(languages, languageList.substr(0, colon))) {
            return languages;
        }
        // The last item has no colon, so the whole rest is removed and the loop ends.
        languageList.remove_prefix(colon == std::string_view::npos ? languageList.size()
                                                                   : colon + 1);
    }
    AddLanguage(languages, locale);
    return languages;
}

std::string MessageLocale() {
    return FirstSetEnvText({"LC_ALL", "LC_MESSAGES", "LANG"});
}

std::string TranslationFolderFor(std::string_view exeFolder) {
    return std::string(exeFolder) + "/../share/brimlow/locale";
}

std::string FindTranslationFile(const std::string& folder,
                                const std::vector<std::string>& languages) {
    for (const std::string& language : languages) {
        std::string path = folder + "/" + language + ".po";
        if (FileExists(path)) {
            return path;
        }
    }
    return {};
}

std::string TranslationLanguage(std::string_view fileName) {
    std::string_view name = LastPathPart(fileName);
    return std::string(name.ends_with(".po") ? name.substr(0, name.size() - 3) : name);
}

std::optional<TPoCatalog> LoadTranslationFile(const std::string& fileName, std::ostream& messages) {
    if (fileName.empty()) {
        return std::nullopt;
    }
    // Only EPoError is turned into a message; an exception of another type reaches the caller.
    try {
        return TPoCatalog::Load(fileName);
    } catch (const EPoError& error) {
        messages << "The translation file is not used: " << error.what() << "\n";
        return std::nullopt;
    }
}

}  // namespace brimlow
