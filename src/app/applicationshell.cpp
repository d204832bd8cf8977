/*
 * Starts and stops the services that the rest of the program shares and gives access to the one
 * settings store. The constructor opens the store, passes its prompt answers to the svn back end
 * and enters the shell in LivingShell, where SettingsIni() finds it until the destructor runs. The
 * helpers at the end read and write svn entries of whichever store they are given.
 */
#include "app/applicationshell.h"

#include <stdexcept>

#include "app/debuglog.h"
#include "app/settingslocation.h"
#include "app/uitexttable.h"

namespace brimlow {

namespace {
TApplicationShell* LivingShell = nullptr;
}  // namespace

TApplicationShell::TApplicationShell(int argc, const char* const* argv, std::ostream& messages) {
    if (LivingShell != nullptr) {
        throw std::logic_error("The application shell is already started");
    }
    ApplyDebugSwitch(ParseLaunchArguments(argc, argv).Debug);
    Store = std::make_unique<TSettingsIni>(GetSettingsFileName(), messages);
    ApplyPromptSettings(*Store);
    TranslateUIText(GetTranslationFileName(), messages);
    // Set last: when a step above throws, no destructor runs, and the pointer would be left naming
    // a shell that was never completed.
    LivingShell = this;
}

TApplicationShell::~TApplicationShell() {
    ApplyDebugSwitch(false);
    // Store is destroyed after this body, so SettingsIni() already throws by then.
    LivingShell = nullptr;
}

TSettingsIni& SettingsIni() {
    if (LivingShell == nullptr) {
        throw std::logic_error("The settings store is used before start-up or after shut-down");
    }
    return LivingShell->Settings();
}

TSvnPromptSettings ReadPromptSettings(const TSettingsIni& settings) {
    TSvnPromptSettings prompt;  // the back end's defaults
    prompt.CredentialReply =
        settings.ReadString("Common", "CredentialReply", prompt.CredentialReply);
    prompt.AcceptUnverifiedCertificates = settings.ReadBool(
        "Common", "AcceptUnverifiedCertificates", prompt.AcceptUnverifiedCertificates);
    return prompt;
}

void ApplyPromptSettings(const TSettingsIni& settings) {
    SetDefaultPromptSettings(ReadPromptSettings(settings));
}

std::string ReadSvnProgram(const TSettingsIni& settings, std::string_view defaultProgram) {
    return settings.ReadString(SvnProgramSection, SvnProgramKey, defaultProgram);
}

void WriteSvnProgram(TSettingsIni& settings, std::string_view program) {
    settings.WriteString(SvnProgramSection, SvnProgramKey, program);
}

}  // namespace brimlow
