/*
 * Keeps the current wording of each TUIText value in one array indexed by the value itself. The
 * constructor fills it with the English defaults, and a catalog then overwrites the entries it has
 * a translation for. At start-up GetTranslationFileName picks the file and TranslateUIText applies
 * it to the shared table; texts read before that are still the defaults, so it has to run before
 * captions are put up.
 */
#include "app/uitexttable.h"

#include <cstdlib>

#include "app/settingslocation.h"
#include "app/translation.h"
#include "base/markedtext.h"
#include "base/pocatalog.h"

namespace brimlow {

// A new text needs a TUIText value, an entry here and a higher UITextCount. The values serve as
// indexes into Texts, 0 to 23 for the 24 entries, so a value at or above the count would write
// past the end.
const std::array<TUITextEntry, UITextCount> UITextEntries = {{
    {TUIText::kPageWorkingChanges,
     TrNoopContext("blstrings.kpageworkingchanges", "Current Changes")},
    {TUIText::kPageProjectView, TrNoopContext("blstrings.kpageprojectview", "Project View")},
    {TUIText::kPageHistory, TrNoopContext("blstrings.kpagehistory", "History")},
    {TUIText::kStatusStatus, TrNoopContext("blstrings.kstatusstatus", "Status")},
    {TUIText::kStatusDirectory, TrNoopContext("blstrings.kstatusdirectory", "Directroy")},
    {TUIText::kStatusAction, TrNoopContext("blstrings.kstatusaction", "Action")},
    {TUIText::kStatusExtension, TrNoopContext("blstrings.kstatusextension", "Extension")},
    {TUIText::kStatusFileName, TrNoopContext("blstrings.kstatusfilename", "File Name")},
    {TUIText::kStatusUserName, TrNoopContext("blstrings.kstatususername", "User")},
    {TUIText::kFilePath, TrNoopContext("blstrings.kfilepath", "File path:")},
    {TUIText::kPropsDoChange, TrNoopContext("blstrings.kpropsdochange", "Change properties")},
    {TUIText::kPropsDoChangeRec, TrNoopContext("blstrings.kpropsdochangerec", "Change recursvly")},
    {TUIText::kHistoryMessage, TrNoopContext("blstrings.khistorymessage", "Message")},
    {TUIText::kHistoryDate, TrNoopContext("blstrings.khistorydate", "Date")},
    {TUIText::kHistoryFileVersion, TrNoopContext("blstrings.khistoryfileversion", "Version")},
    {TUIText::kActionMenu, TrNoopContext("blstrings.kactionmenu", "Action")},
    {TUIText::kActionRefresh, TrNoopContext("blstrings.kactionrefresh", "Refresh")},
    {TUIText::kActionRemoteToLocal,
     TrNoopContext("blstrings.kactionremotetolocal", "Remote -> Local")},
    {TUIText::kActionRemoveFromProject,
     TrNoopContext("blstrings.kactionremovefromproject", "Remove from Project")},
    {TUIText::kActionLocalToRemote,
     TrNoopContext("blstrings.kactionlocaltoremote", "Local -> Remote")},
    {TUIText::kActionDeleteFromLocal,
     TrNoopContext("blstrings.kactiondeletefromlocal", "Delete from Local")},
    {TUIText::kActionCompareFiles, TrNoopContext("blstrings.kactioncomparefiles", "Compare Files")},
    {TUIText::kActionDoIt, TrNoopContext("blstrings.kactiondoit", "Do It!")},
    {TUIText::kLblCurrentProject,
     TrNoopContext("blstrings.klblcurrentproject", "Current project:")},
}};

TUITextTable::TUITextTable() {
    for (const TUITextEntry& entry : UITextEntries) {
        Texts[static_cast<std::size_t>(entry.Id)] = entry.Default;
    }
}

void TUITextTable::Translate(const std::string& fileName, std::ostream& messages) {
    if (std::optional<TPoCatalog> catalog = LoadTranslationFile(fileName, messages)) {
        Translate(*catalog);
    }
}

void TUITextTable::Translate(const TPoCatalog& catalog) {
    for (const TUITextEntry& entry : UITextEntries) {
        // The key goes in along with the English default, so changing either one here can detach
        // existing translations. Without a result the present text stays, which need not be the
        // default after an earlier catalog.
        if (std::optional<std::string> text = catalog.Translate(entry.Key, entry.Default)) {
            Texts[static_cast<std::size_t>(entry.Id)] = std::move(*text);
        }
    }
}

TUITextTable& UITexts() {
    static TUITextTable table;
    return table;
}

// One load serves both the table and the global translator, so the two stay in the same language;
// without a catalog neither is touched.
void TranslateUIText(const std::string& fileName, std::ostream& messages) {
    if (std::optional<TPoCatalog> catalog = LoadTranslationFile(fileName, messages)) {
        UITexts().Translate(*catalog);
        SetTextTranslator(TTextTranslator(*catalog), TranslationLanguage(fileName));
    }
}

std::string GetTranslationFileName() {
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    const char* languageList = std::getenv("LANGUAGE");
    return FindTranslationFile(
        TranslationFolderFor(ExecutableFolder()),
        LanguageCandidates(languageList ? languageList : "", MessageLocale()));
}

}  // namespace brimlow
