#include "app/settingslocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace brimlow {

namespace {

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The path without its last component; "" when nothing is left above it.
std::string ParentOf(const std::string& path) {
    std::string::size_type end = path.find_last_not_of('/');
    if (end == std::string::npos) {
        return "";
    }
    std::string::size_type slash = path.rfind('/', end);
    if (slash == std::string::npos) {
        return "";
    }
    std::string::size_type parentEnd = path.find_last_not_of('/', slash);
    return parentEnd == std::string::npos ? "/" : path.substr(0, parentEnd + 1);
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
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return (base == "/" ? "" : base) + "/" + std::string(ProgramName);
}

std::string ExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string GetSettingsFolder() {
    std::string folder =
        SettingsFolderFor(EnvText("XDG_CONFIG_HOME"), EnvText("HOME"), ExecutableFolder());
    if (folder.empty()) {
        folder = ".";  // no home and no known executable: better here than in "/"
    }
    ForceDirectory(folder);
    return folder;
}

std::string GetSettingsFileName() {
    return GetSettingsFolder() + "/" + std::string(ProgramName) + ".cfg";
}

void ForceDirectory(const std::string& path) {
    if (path.empty() || IsFolder(path)) {
        return;
    }
    std::string parent = ParentOf(path);
    if (!parent.empty() && parent != path) {
        ForceDirectory(parent);
    }
    // Owner only: the folder holds the settings, which may include a credential.
    ::mkdir(path.c_str(), 0700);
}

}  // namespace brimlow
