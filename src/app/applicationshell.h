// Start-up and shut-down of the program around its windows: the debug switch,
// the settings store, the svn prompt answers and the text table.
#pragma once

#include <iostream>
#include <memory>

#include "app/settingsini.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

// Lives for the whole run: create it first in main, before the GUI, and let it
// go last. Only one may exist at a time.
class TApplicationShell {
public:
    // In this order: reads "-debug" from the arguments and, when given, starts the
    // debug log; opens the settings store at GetSettingsFileName(); applies the svn
    // prompt settings from it; runs the text table's translation hook. Problems
    // with the settings file are reported on `messages` and never stop the start.
    // Throws std::logic_error when another shell is alive.
    TApplicationShell(int argc, const char* const* argv, std::ostream& messages = std::cerr);
    // Stops the debug log and releases the store; every value is already on disk.
    ~TApplicationShell();
    TApplicationShell(const TApplicationShell&) = delete;
    TApplicationShell& operator=(const TApplicationShell&) = delete;

    TSettingsIni& Settings() { return *Store; }

private:
    std::unique_ptr<TSettingsIni> Store;
};

// The settings store of the living shell. Throws std::logic_error when there is
// none.
TSettingsIni& SettingsIni();

// The answers to svn's credential and certificate prompts, from section "Common":
// "CredentialReply" and "AcceptUnverifiedCertificates"; TSvnPromptSettings's
// defaults where the store has none.
TSvnPromptSettings ReadPromptSettings(const TSettingsIni& settings);

// Makes ReadPromptSettings(settings) the defaults of every back end made later.
void ApplyPromptSettings(const TSettingsIni& settings);

// Where the svn program chosen in the preferences is kept.
inline constexpr std::string_view SvnProgramSection = "Common";
inline constexpr std::string_view SvnProgramKey = "SvnExe";

// The svn program chosen in the preferences (SvnProgramSection, SvnProgramKey);
// `defaultProgram` when the store has none. Both programs read it here.
std::string ReadSvnProgram(const TSettingsIni& settings,
                           std::string_view defaultProgram = DefaultSvnProgram);
// Stores `program` as the svn program chosen in the preferences.
void WriteSvnProgram(TSettingsIni& settings, std::string_view program);

}  // namespace brimlow
