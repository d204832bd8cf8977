// Where the program keeps its own files: the settings file and the debug log.
#pragma once

#include <string>
#include <string_view>

namespace brimlow {

// The program name the settings folder and file are named after.
inline constexpr std::string_view ProgramName = "brimlow";

// The settings folder for the given environment: `xdgConfigHome` when it is an
// absolute path, otherwise `home` + "/.config"; either with ProgramName appended.
// With neither (no home at all) it is `exeFolder` itself, without a sub-folder.
// Pure: touches no file.
std::string SettingsFolderFor(std::string_view xdgConfigHome, std::string_view home,
                              std::string_view exeFolder);

// The folder holding the running executable ("" when it cannot be told).
std::string ExecutableFolder();

// The settings folder for this process's environment (XDG_CONFIG_HOME, HOME),
// created with every missing folder above it.
std::string GetSettingsFolder();

// The full path of the settings file: GetSettingsFolder() + "/brimlow.cfg".
// Creates the folders of that path as a side effect.
std::string GetSettingsFileName();

// The same path as GetSettingsFileName() without creating anything: for a
// program that only reads the settings.
std::string FindSettingsFileName();

// Creates `path` and every missing folder above it. An existing folder or an
// empty path does nothing; a folder that cannot be created is skipped silently
// (the write that needs it will fail and say so).
void ForceDirectory(const std::string& path);

}  // namespace brimlow
