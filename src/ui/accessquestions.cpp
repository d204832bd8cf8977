/*
 * Turns a back end's access question into an answer, from the keyring or from a dialog. Answer
 * routes by the question's kind. A sign-in looks up the last user name of the server in the
 * settings and that user's password in the vault, and asks when either is missing. The name goes
 * to the settings even without "Remember", so the next dialog can offer it, while the password
 * goes to the vault only with it.
 */
#include "ui/accessquestions.h"

#include "app/settingsini.h"
#include "app/translation.h"
#include "base/markedtext.h"
#include "desktop/desktopsupport.h"
#include "svn/svnaccess.h"
#include "ui/dialogs/certificatedialog.h"
#include "ui/dialogs/signindialog.h"
#include "ui/passwordvault.h"

namespace brimlow {

namespace {

// Settings section of the last user name per server (never a password).
constexpr const char* SignInSection = "SignIn";

}  // namespace

bool TAccessQuestions::Answer(QWidget* parent, const TDialogDescription& description,
                              TDialogResult& result, std::string& note) {
    note.clear();
    if (description.Kind == SignInQuestionKind) {
        return AnswerSignIn(parent, description, result, note);
    }
    if (description.Kind == CertificateQuestionKind) {
        AnswerCertificate(parent, description, result);
        return true;
    }
    return false;
}

bool TAccessQuestions::AnswerSignIn(QWidget* parent, const TDialogDescription& description,
                                    TDialogResult& result, std::string& note) {
    const std::string& server = description.Title;
    bool refused = !description.Message.empty();
    std::string lastUser = Settings.ReadString(SignInSection, server, "");
    // A message in the question counts as a refusal of the last try. The kept password is then
    // passed over, or the same answer would be given again without the user being asked.
    if (!refused && !lastUser.empty() && Vault) {
        if (std::optional<std::string> kept = Vault->Read(server, lastUser)) {
            result = SignInAnswer(lastUser, *kept);
            return true;
        }
    }
    TSignInDialog dialog(parent);
    dialog.SetQuestion(QString::fromStdString(server), QString::fromStdString(description.Message),
                       QString::fromStdString(lastUser));
    if (dialog.exec() != QDialog::Accepted) {
        // Cancel is reported as button 1, and the question still counts as answered.
        result.Button = 1;
        return true;
    }
    std::string userName = dialog.UserName().toStdString();
    std::string password = dialog.Password().toStdString();
    Settings.WriteString(SignInSection, server, userName);
    // Without "Remember" a password kept earlier for this user goes too, or the next question
    // would be answered with it silently.
    if (!dialog.Remember()) {
        if (Vault) {
            Vault->Erase(server, userName);
        }
    } else if (!Vault || !Vault->Write(server, userName, password)) {
        note = FillText(
            TranslateText(TrNoop("Svn: the desktop keyring is not available; the password for %1 "
                                 "is kept only until Brimlow ends")),
            {server});
    }
    result = SignInAnswer(userName, password);
    return true;
}

void TAccessQuestions::AnswerCertificate(QWidget* parent, const TDialogDescription& description,
                                         TDialogResult& result) {
    TCertificateDialog dialog(parent);
    dialog.SetQuestion(QString::fromStdString(description.Title),
                       QString::fromStdString(description.Message));
    result.Button = dialog.exec();
}

}  // namespace brimlow
