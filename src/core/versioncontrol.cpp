/*
 * Passes a back end's reports and questions to whichever handlers are assigned, and wraps the
 * list-based property calls for use with a single name.
 */
#include "core/versioncontrol.h"

namespace brimlow {

void TPlainCallback::Log(std::string_view text, bool toConsole) {
    if (OnLog) {
        OnLog(this, text, toConsole);
    }
}

void TPlainCallback::AskText(const std::string& prompt, std::string& answer, bool& ok) {
    // Without a handler, `answer` and `ok` keep the values the caller gave them, so `ok` needs a
    // value before the call.
    if (OnAskText) {
        OnAskText(this, prompt, answer, ok);
    }
}

bool TPlainCallback::AskDialog(const TDialogDescription& description,
                               const std::vector<std::string>& buttons, TDialogResult& result) {
    if (!OnAskDialog) {
        return false;
    }
    OnAskDialog(this, description, buttons, result);
    // Says only that a handler was asked; what was chosen, if anything, stands in `result`.
    return true;
}

void TPlainCallback::Progress(const std::string& text, float fraction) {
    if (OnProgress) {
        OnProgress(this, text, fraction);
    }
}

std::string GetPropertyValue(TVersionControl& vc, const std::string& path,
                             const std::string& name) {
    TStringList list;
    if (!vc.GetProperties(path, list)) {
        return {};
    }
    return list.Value(name);
}

void SetPropertyValue(TVersionControl& vc, const std::string& path, const std::string& name,
                      const std::string& value) {
    TStringList list;
    list.SetValue(name, value);
    vc.SetProperties(path, list);
}

}  // namespace brimlow
