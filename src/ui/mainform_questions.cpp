// The main window's side of the questions a back end asks: sign-in and server
// certificates, from the worker (posted, answered at the next poll) or from an
// operation on the main thread (answered at once).
#include "app/settingsini.h"
#include "ui/accessquestions.h"
#include "ui/mainform.h"
#include "ui/passwordvault.h"

namespace brimlow {

void TBrimlowMainForm::SetPasswordVault(std::unique_ptr<TPasswordVault> vault) {
    Vault = std::move(vault);
    Questions = std::make_unique<TAccessQuestions>(Settings, Vault.get());
}

bool TBrimlowMainForm::AnswerQuestion(const TDialogDescription& description,
                                      TDialogResult& result) {
    std::string note;
    bool answered = Questions->Answer(this, description, result, note);
    if (!note.empty()) {
        OnWindowLog(note + "\r\n");
    }
    return answered;
}

bool TBrimlowMainForm::AskPendingQuestion(TThreadSafeCallback& callback) {
    if (Asking) {
        return false;
    }
    std::string prompt;
    if (callback.TextQuestionPending(prompt)) {
        callback.AnswerText(std::string(), false);  // no back end asks for free text
        return true;
    }
    TDialogDescription description;
    std::vector<std::string> buttons;
    if (!callback.DialogQuestionPending(description, buttons)) {
        return false;
    }
    Asking = true;
    TDialogResult result;
    bool answered = false;
    try {
        answered = AnswerQuestion(description, result);
    } catch (...) {
        // the worker is released with no answer, so its operation ends
    }
    Asking = false;
    callback.AnswerDialog(result, answered);
    return true;
}

}  // namespace brimlow
