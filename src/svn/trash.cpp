#include "svn/trash.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/atomicfile.h"
#include "app/environment.h"
#include "app/ownedfd.h"
#include "core/pathtext.h"

namespace brimlow {

namespace {

// The folder above the absolute `path`; "/" for "/" itself.
std::string Parent(const std::string& path) {
    std::string_view above = FolderAbove(path);
    return above.empty() ? "/" : std::string(above);
}

// Makes `path` and missing folders above it with mode 0700; true when it is a
// folder afterwards.
bool MakeFolders(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    if (path != "/" && !MakeFolders(Parent(path))) {
        return false;
    }
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The device of `path`, or of the nearest folder above it that exists.
dev_t DeviceOf(std::string path) {
    struct stat info {};
    while (::stat(path.c_str(), &info) != 0 && path != "/") {
        path = Parent(path);
    }
    return info.st_dev;
}

// The home trash; none without an absolute XDG_DATA_HOME or HOME.
std::optional<std::string> HomeTrash() {
    std::string data = EnvText("XDG_DATA_HOME");
    if (data.starts_with('/')) {
        return data + "/Trash";
    }
    std::string home = EnvText("HOME");
    if (home.starts_with('/')) {
        return home + "/.local/share/Trash";
    }
    return std::nullopt;
}

// A folder the user alone owns, made when missing; never a link.
bool OwnFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// The trash of the file system `device` whose top folder holds `path`; none
// when there is none the user may use.
std::optional<std::string> TopTrash(std::string path, dev_t device) {
    struct stat info {};
    while (path != "/" && ::stat(Parent(path).c_str(), &info) == 0 && info.st_dev == device) {
        path = Parent(path);
    }
    const std::string top = path == "/" ? "" : path;
    const std::string uid = std::to_string(::getuid());
    const std::string shared = top + "/.Trash";
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        (info.st_mode & S_ISVTX) != 0 && OwnFolder(shared + "/" + uid)) {
        return shared + "/" + uid;
    }
    if (OwnFolder(top + "/.Trash-" + uid)) {
        return top + "/.Trash-" + uid;
    }
    return std::nullopt;
}

// A trash folder with its "files" and "info" folders, or why there is none.
struct TTrashFolder {
    std::optional<std::string> Path;
    std::string Why;  // when there is no Path
};

bool MakeTrashFolders(const std::string& trash) {
    return MakeFolders(trash + "/files") && MakeFolders(trash + "/info");
}

// The trash for a file on `device` whose folder is `folder`.
TTrashFolder TrashFor(dev_t device, const std::string& folder) {
    const std::optional<std::string> home = HomeTrash();
    if (home && DeviceOf(*home) == device) {
        if (MakeTrashFolders(*home)) {
            return {home, ""};
        }
        return {std::nullopt, "the trash folder " + *home + " cannot be made"};
    }
    std::optional<std::string> top = TopTrash(folder, device);
    if (!top || !MakeTrashFolders(*top)) {
        return {std::nullopt, "its file system has no trash folder the user may use"};
    }
    return {top, ""};
}

// The trash name of try number `n` (1 = the name itself): "a.txt", "a.2.txt".
// Long names are cut (at a character's start) so that NAME.trashinfo fits.
std::string TrashName(const std::string& name, int n) {
    std::string stem = name;
    std::string extension;
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    const std::size_t room = 200;
    if (extension.size() > 20) {
        stem += extension;
        extension.clear();
    }
    std::size_t cut = std::min(stem.size(), room - extension.size());
    while (cut > 0 && cut < stem.size() && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    stem.resize(cut);
    return n == 1 && stem.size() + extension.size() == name.size()
               ? name
               : stem + (n == 1 ? "" : "." + std::to_string(n)) + extension;
}

// Reserves a trash name with its info file, then moves the entry under it.
TTrashOutcome PlaceInTrash(int folderFd, const std::string& name, const std::string& originalPath,
                           const std::string& trash) {
    TTrashOutcome outcome;
    TOwnedFd info(::open((trash + "/info").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    TOwnedFd files(::open((trash + "/files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string text = TrashInfoText(originalPath, std::time(nullptr));
    for (int n = 1; info.Fd >= 0 && files.Fd >= 0 && n < 10000; ++n) {
        const std::string trashName = TrashName(name, n);
        const std::string infoName = trashName + ".trashinfo";
        TOwnedFd infoFile(::openat(info.Fd, infoName.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (infoFile.Fd < 0 && errno == EEXIST) {
            continue;
        }
        if (infoFile.Fd < 0 || !WriteAll(infoFile.Fd, text)) {
            break;
        }
        if (::renameat2(folderFd, name.c_str(), files.Fd, trashName.c_str(), RENAME_NOREPLACE) ==
            0) {
            outcome.Trashed = true;
            outcome.Where = trash + "/files/" + trashName;
            return outcome;
        }
        int error = errno;
        ::unlinkat(info.Fd, infoName.c_str(), 0);
        if (error != EEXIST) {
            errno = error;
            break;
        }
    }
    outcome.Why = std::string("it cannot be moved to ") + trash + ": " + std::strerror(errno);
    return outcome;
}

}  // namespace

std::string TrashInfoText(const std::string& originalPath, std::time_t when) {
    std::string path;
    for (char c : originalPath) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr("/-._~", c) != nullptr) {
            path += c;
        } else {
            static const char* const Hex = "0123456789ABCDEF";
            path.append({'%', Hex[byte >> 4], Hex[byte & 15]});
        }
    }
    std::tm local{};
    ::localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=" + date + "\n";
}

TTrashOutcome MoveToTrash(int folderFd, const std::string& name, const std::string& originalPath) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) {
        return {false, "", std::strerror(errno)};
    }
    TTrashFolder trash = TrashFor(folder.st_dev, Parent(originalPath));
    if (!trash.Path) {
        return {false, "", trash.Why};
    }
    return PlaceInTrash(folderFd, name, originalPath, *trash.Path);
}

}  // namespace brimlow
