// The main-thread side of a back end's access questions: the sign-in and the
// server certificate dialogs, the last user name per server (a setting) and the
// passwords kept by "Remember" (the keyring).
#pragma once

#include <string>
#include <vector>

#include "core/versioncontrol.h"

class QWidget;

namespace brimlow {

class TSettingsIni;
class TPasswordVault;

class TAccessQuestions {
public:
    // `vault` may be empty: then "Remember" keeps nothing beyond the session.
    TAccessQuestions(TSettingsIni& settings, TPasswordVault* vault)
        : Settings(settings), Vault(vault) {}

    // Answers a sign-in or certificate question, asking the user in a dialog
    // over `parent` unless the keyring already holds the password. True when
    // the question was one of these (Cancel is an answer too); `note` receives
    // an operation-log line for the user, or stays empty.
    bool Answer(QWidget* parent, const TDialogDescription& description, TDialogResult& result,
                std::string& note);

private:
    bool AnswerSignIn(QWidget* parent, const TDialogDescription& description, TDialogResult& result,
                      std::string& note);
    void AnswerCertificate(QWidget* parent, const TDialogDescription& description,
                           TDialogResult& result);

    TSettingsIni& Settings;
    TPasswordVault* Vault;
};

}  // namespace brimlow
