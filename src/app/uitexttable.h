// The translatable texts of the main window ("blstrings"): page titles, column
// headers, action captions and two labels. Every other text is fixed.
#pragma once

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "base/markedtext.h"
#include "base/pocatalog.h"

namespace brimlow {

enum class TUIText : std::uint8_t {
    kPageWorkingChanges,
    kPageProjectView,
    kPageHistory,
    kStatusStatus,
    kStatusDirectory,
    kStatusAction,
    kStatusExtension,
    kStatusFileName,
    kStatusUserName,
    kFilePath,
    kPropsDoChange,
    kPropsDoChangeRec,
    kHistoryMessage,
    kHistoryDate,
    kHistoryFileVersion,
    kActionMenu,
    kActionRefresh,
    kActionRemoteToLocal,
    kActionRemoveFromProject,
    kActionLocalToRemote,
    kActionDeleteFromLocal,
    kActionCompareFiles,
    kActionDoIt,
    kLblCurrentProject,
};

inline constexpr std::size_t UITextCount = 24;

struct TUITextEntry {
    // `text` names the entry's key by its context (see TrNoopContext).
    constexpr TUITextEntry(TUIText id, TContextText text)
        : Id(id), Key(text.Context), Default(text.English) {}

    TUIText Id;
    std::string_view Key;      // what a translation file names it by
    std::string_view Default;  // shown when there is no translation
};

// Every text with its key and default, in the order of TUIText. The defaults are
// shown exactly as written, spelling included, since translations refer to them.
extern const std::array<TUITextEntry, UITextCount> UITextEntries;

// The current texts: the defaults, possibly replaced once from a translation file.
class TUITextTable {
public:
    TUITextTable();

    const std::string& Text(TUIText id) const { return Texts[static_cast<std::size_t>(id)]; }

    // Replaces the texts that `fileName` (a GNU gettext PO file) translates; the
    // others keep their current text. An empty name or a missing file changes
    // nothing; an unreadable or malformed file changes nothing either and is
    // reported on `messages`.
    void Translate(const std::string& fileName, std::ostream& messages = std::cerr);
    // Replaces the texts that `catalog` translates.
    void Translate(const TPoCatalog& catalog);

private:
    std::array<std::string, UITextCount> Texts;
};

// The program's table, read by the main window when it puts its captions up.
TUITextTable& UITexts();

// The start-up translation hook: translates UITexts() from `fileName` and makes
// the same file the program's TextTranslator() for its other fixed texts. An
// empty name or a missing file changes nothing; a malformed one is reported on
// `messages` and changes nothing either.
void TranslateUIText(const std::string& fileName, std::ostream& messages = std::cerr);

// The translation file for the user's language (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG) in the translation folder beside the executable (see translation.h);
// "" when the user's language is English or has no translation, so the
// defaults are shown.
std::string GetTranslationFileName();

}  // namespace brimlow
