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

#include "base/atomicfile.h"
#include "base/environment.h"
#include "base/markedtext.h"
#include "base/ownedfd.h"
#include "base/pathtext.h"
#include "svn/trashcopy.h"

namespace brimlow {

namespace {

// The folder above the absolute `path`; "/" for "/" itself.
std::string Parent(const std::string& path) {
    std::string_view above = FolderAbove(path);
    return above.empty() ? "/" : std::string(above);
}

// `name` inside the absolute folder `folder`.
std::string Inside(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

// Whether the absolute `path` is `folder` or lies below it.
bool IsWithin(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder == "/" ? folder : folder + "/");
}

// Makes `path` and missing folders above it with mode 0700; true when it is a
// folder afterwards.
bool MakeFolders(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        errno = S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
        return S_ISDIR(info.st_mode);
    }
    if (path != "/" && !MakeFolders(Parent(path))) {
        return false;
    }
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The nearest folder at or above the absolute `path` that exists.
std::string ExistingAbove(std::string path) {
    struct stat info {};
    while (::stat(path.c_str(), &info) != 0 && path != "/") {
        path = Parent(path);
    }
    return path;
}

// `path` with the links of its existing part resolved.
std::string RealPathOf(const std::string& path) {
    const std::string existing = ExistingAbove(path);
    char* real = ::realpath(existing.c_str(), nullptr);
    std::string resolved = real != nullptr ? real : existing;
    std::free(real);
    std::string rest = path.substr(std::min(existing.size(), path.size()));
    return resolved == "/" && rest.starts_with('/') ? rest : resolved + rest;
}

dev_t DeviceOf(const std::string& path) {
    struct stat info {};
    ::stat(ExistingAbove(path).c_str(), &info);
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

// The top folder of the file system `device` that holds the folder `folder`.
std::string TopOf(std::string folder, dev_t device) {
    struct stat info {};
    while (folder != "/" && ::stat(Parent(folder).c_str(), &info) == 0 && info.st_dev == device) {
        folder = Parent(folder);
    }
    return folder;
}

bool IsSharedTrash(const std::string& shared) {
    struct stat info {};
    return ::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & S_ISVTX) != 0;
}

// The trash folder of the top folder `top`.
std::string TopTrashFolder(const std::string& top) {
    const std::string uid = std::to_string(::getuid());
    const std::string shared = Inside(top, ".Trash");
    return IsSharedTrash(shared) ? shared + "/" + uid : Inside(top, ".Trash-" + uid);
}

// A folder the user alone owns, made when missing; never a link.
bool OwnFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Makes the trash folder of `place` with its "files" and "info"; why not, if not.
std::optional<std::string> PrepareTrash(const TTrashPlace& place) {
    bool made = place.Top.empty() ? MakeFolders(place.Folder) : OwnFolder(place.Folder);
    made = made && MakeFolders(place.Folder + "/files") && MakeFolders(place.Folder + "/info");
    if (made) {
        return std::nullopt;
    }
    return FillText(TrNoop("the trash folder %1 cannot be made: %2"),
                    {place.Folder, std::strerror(errno)});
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

// Writes the whole info file `infoName`; false (errno set) with nothing left
// behind when it cannot, EEXIST when the name is taken.
bool WriteInfoFile(int infoFd, const std::string& infoName, const std::string& text) {
    TOwnedFd file(::openat(infoFd, infoName.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.Fd < 0) {
        return false;
    }
    if (WriteAll(file.Fd, text) && file.Close() == 0) {
        return true;
    }
    int error = errno;
    ::unlinkat(infoFd, infoName.c_str(), 0);
    errno = error;
    return false;
}

// Moves the entry into the trash `place` under `trashName`: renamed, or
// copied and removed. False (errno set) when it stays.
bool MoveEntry(int folderFd, const std::string& name, int filesFd, const std::string& trashName,
               bool copy) {
    if (copy) {
        return CopyEntryAway(folderFd, name, filesFd, trashName);
    }
    return ::renameat2(folderFd, name.c_str(), filesFd, trashName.c_str(), RENAME_NOREPLACE) == 0;
}

// Reserves a trash name with its info file, then moves the entry under it.
TTrashOutcome PlaceInTrash(int folderFd, const std::string& name, const std::string& originalPath,
                           const TTrashPlace& place) {
    TOwnedFd info(::open((place.Folder + "/info").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    TOwnedFd files(::open((place.Folder + "/files").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string recorded =
        place.Top.empty() ? originalPath : originalPath.substr(Inside(place.Top, "").size());
    const std::string text = TrashInfoText(recorded, std::time(nullptr));
    for (int n = 1; info.Fd >= 0 && files.Fd >= 0 && n < 10000; ++n) {
        const std::string trashName = TrashName(name, n);
        const std::string infoName = trashName + ".trashinfo";
        if (!WriteInfoFile(info.Fd, infoName, text)) {
            if (errno == EEXIST) {
                continue;
            }
            break;
        }
        if (MoveEntry(folderFd, name, files.Fd, trashName, place.Copy)) {
            return {TTrashResult::trTrashed, Inside(place.Folder, "files/" + trashName), ""};
        }
        int error = errno;
        ::unlinkat(info.Fd, infoName.c_str(), 0);
        errno = error;
        if (error != EEXIST) {
            break;
        }
    }
    return {TTrashResult::trFailed, "",
            FillText(TrNoop("it cannot be moved to %1: %2"), {place.Folder, std::strerror(errno)})};
}

}  // namespace

std::vector<TTrashPlace> ChooseTrashPlaces(const TTrashFacts& facts) {
    const bool homeUsable = facts.Home && !IsWithin(*facts.Home, facts.Project);
    if (homeUsable && facts.HomeOnFileSystem) {
        return {{*facts.Home, "", false}};
    }
    std::vector<TTrashPlace> places;
    if (!IsWithin(facts.TopTrash, facts.Project)) {
        places.push_back({facts.TopTrash, facts.Top, false});
    }
    if (homeUsable && !facts.HomeOnFileSystem) {
        places.push_back({*facts.Home, "", true});
    }
    return places;
}

std::vector<TTrashPlace> TrashPlaces(dev_t device, const std::string& folder,
                                     const std::string& project) {
    TTrashFacts facts;
    if (std::optional<std::string> home = HomeTrash()) {
        facts.Home = RealPathOf(*home);
        facts.HomeOnFileSystem = DeviceOf(*facts.Home) == device;
    }
    facts.Top = TopOf(folder, device);
    facts.TopTrash = TopTrashFolder(facts.Top);
    facts.Project = project;
    return ChooseTrashPlaces(facts);
}

bool TrashCanTake(const std::string& originalPath, const std::string& project) {
    const std::string folder = Parent(originalPath);
    return !TrashPlaces(DeviceOf(folder), folder, project).empty();
}

bool IsTopTrashFolderName(std::string_view path) {
    return path == ".Trash" || (path.starts_with(".Trash-") && path.find('/') == path.npos);
}

std::string TrashInfoText(const std::string& path, std::time_t when) {
    std::string encoded;
    for (char c : path) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr("/-._~", c) != nullptr) {
            encoded += c;
        } else {
            static const char* const Hex = "0123456789ABCDEF";
            encoded.append({'%', Hex[byte >> 4], Hex[byte & 15]});
        }
    }
    std::tm local{};
    ::localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + encoded + "\nDeletionDate=" + date + "\n";
}

TTrashOutcome MoveToTrash(int folderFd, const std::string& name, const std::string& originalPath,
                          const std::string& project) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) {
        return {TTrashResult::trFailed, "", std::strerror(errno)};
    }
    const std::vector<TTrashPlace> places =
        TrashPlaces(folder.st_dev, Parent(originalPath), project);
    if (places.empty()) {
        return {TTrashResult::trNoTrash, "", TrNoop("no trash can take it")};
    }
    std::string why;
    for (const TTrashPlace& place : places) {
        std::optional<std::string> notMade = PrepareTrash(place);
        TTrashOutcome outcome = notMade ? TTrashOutcome{TTrashResult::trFailed, "", *notMade}
                                        : PlaceInTrash(folderFd, name, originalPath, place);
        if (outcome.Result == TTrashResult::trTrashed) {
            return outcome;
        }
        why += (why.empty() ? "" : "; ") + outcome.Reason;
    }
    return {TTrashResult::trFailed, "", why};
}

}  // namespace brimlow
