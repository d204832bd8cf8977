/*
 * Works out where the settings file lives and, when asked, makes the folders for it. The
 * environment and the executable's place feed SettingsFolderFor, and the folder it picks goes
 * through one helper, so GetSettingsFileName and FindSettingsFileName agree on the path; only the
 * Get functions call ForceDirectory on the way.
 */
#include "app/settingslocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/environment.h"
#include "base/pathtext.h"

namespace brimlow {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string SettingsFileIn(const std::string& folder) {
    return folder + "/" + std::string(ProgramName) + ".cfg";
}

}  // namespace

std::string SettingsFolderFor(std::string_view xdgConfigHome, std::string_view home,
                              std::string_view exeFolder) {
    // The base directory specification says to ignore a relative XDG_CONFIG_HOME.
    std::string base;
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') {
        base = xdgConfigHome;
    } else if (!home.empty()) {
        base = std::string(home) + "/.config";
    } else {
        return std::string(exeFolder);
    }
    base = std::string(WithoutTrailingSeparators(base));
    // A base of "/" is emptied first, so the result is "/brimlow" and not "//brimlow";
    // "/home/u/.config/" has already lost its last slash and gives "/home/u/.config/brimlow".
    return (base == "/" ? "" : base) + "/" + std::string(ProgramName);
}

std::string ExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

namespace {

std::string SettingsFolderForThisProcess() {
    std::string folder =
        SettingsFolderFor(EnvText("XDG_CONFIG_HOME"), EnvText("HOME"), ExecutableFolder());
    // no home and no known executable: better here than in "/"
    return folder.empty() ? "." : folder;
}

}  // namespace

std::string GetSettingsFolder() {
    std::string folder = SettingsFolderForThisProcess();
    ForceDirectory(folder);
    return folder;
}

std::string GetSettingsFileName() {
    return SettingsFileIn(GetSettingsFolder());
}

std::string FindSettingsFileName() {
    return SettingsFileIn(SettingsFolderForThisProcess());
}

void ForceDirectory(const std::string& path) {
    if (path.empty() || IsFolder(path)) {
        return;
    }
    std::string parent(FolderAbove(path));
    // Parents come first because mkdir makes one level only; for a missing "a/b" the calls go up
    // to "a", whose parent is empty, and that ends the recursion.
    if (!parent.empty() && parent != path) {
        ForceDirectory(parent);
    }
    // Owner only: the folder holds the settings, which may include a credential.
    ::mkdir(path.c_str(), 0700);
}

}  // namespace brimlow
