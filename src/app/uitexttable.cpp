#include "app/uitexttable.h"

#include <cstdlib>

#include "app/settingslocation.h"
#include "app/translation.h"
#include "base/pocatalog.h"

namespace brimlow {

const std::array<TUITextEntry, UITextCount> UITextEntries = {{
    {TUIText::kPageWorkingChanges, "blstrings.kpageworkingchanges", "Current Changes"},
    {TUIText::kPageProjectView, "blstrings.kpageprojectview", "Project View"},
    {TUIText::kPageHistory, "blstrings.kpagehistory", "History"},
    {TUIText::kStatusStatus, "blstrings.kstatusstatus", "Status"},
    {TUIText::kStatusDirectory, "blstrings.kstatusdirectory", "Directroy"},
    {TUIText::kStatusAction, "blstrings.kstatusaction", "Action"},
    {TUIText::kStatusExtension, "blstrings.kstatusextension", "Extension"},
    {TUIText::kStatusFileName, "blstrings.kstatusfilename", "File Name"},
    {TUIText::kStatusUserName, "blstrings.kstatususername", "User"},
    {TUIText::kFilePath, "blstrings.kfilepath", "File path:"},
    {TUIText::kPropsDoChange, "blstrings.kpropsdochange", "Change properties"},
    {TUIText::kPropsDoChangeRec, "blstrings.kpropsdochangerec", "Change recursvly"},
    {TUIText::kHistoryMessage, "blstrings.khistorymessage", "Message"},
    {TUIText::kHistoryDate, "blstrings.khistorydate", "Date"},
    {TUIText::kHistoryFileVersion, "blstrings.khistoryfileversion", "Version"},
    {TUIText::kActionMenu, "blstrings.kactionmenu", "Action"},
    {TUIText::kActionRefresh, "blstrings.kactionrefresh", "Refresh"},
    {TUIText::kActionRemoteToLocal, "blstrings.kactionremotetolocal", "Remote -> Local"},
    {TUIText::kActionRemoveFromProject, "blstrings.kactionremovefromproject",
     "Remove from Project"},
    {TUIText::kActionLocalToRemote, "blstrings.kactionlocaltoremote", "Local -> Remote"},
    {TUIText::kActionDeleteFromLocal, "blstrings.kactiondeletefromlocal", "Delete from Local"},
    {TUIText::kActionCompareFiles, "blstrings.kactioncomparefiles", "Compare Files"},
    {TUIText::kActionDoIt, "blstrings.kactiondoit", "Do It!"},
    {TUIText::kLblCurrentProject, "blstrings.klblcurrentproject", "Current project:"},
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
        if (std::optional<std::string> text = catalog.Translate(entry.Key, entry.Default)) {
            Texts[static_cast<std::size_t>(entry.Id)] = std::move(*text);
        }
    }
}

TUITextTable& UITexts() {
    static TUITextTable table;
    return table;
}

void TranslateUIText(const std::string& fileName, std::ostream& messages) {
    if (std::optional<TPoCatalog> catalog = LoadTranslationFile(fileName, messages)) {
        UITexts().Translate(*catalog);
        SetTextTranslator(TTextTranslator(*catalog), TranslationLanguage(fileName));
    }
}

std::string GetTranslationFileName() {
    const char* languageList = std::getenv("LANGUAGE");
    return FindTranslationFile(
        TranslationFolderFor(ExecutableFolder()),
        LanguageCandidates(languageList ? languageList : "", MessageLocale()));
}

}  // namespace brimlow
