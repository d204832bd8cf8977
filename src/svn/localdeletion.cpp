#include "svn/localdeletion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/markedtext.h"
#include "base/ownedfd.h"
#include "base/pathtext.h"
#include "svn/trash.h"

namespace brimlow {

namespace {

// Opens the folder that holds the last of `parts`, going down from the project
// folder one plain folder at a time; none with errno set when that fails.
TOwnedFd OpenParent(const std::string& projectPath, const std::vector<std::string>& parts) {
    TOwnedFd folder(::open(projectPath.empty() ? "." : projectPath.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t i = 0; folder.Fd >= 0 && i + 1 < parts.size(); ++i) {
        TOwnedFd next(
            ::openat(folder.Fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        int error = errno;
        folder = std::move(next);
        errno = error;
    }
    return folder;
}

// The parts of a relative name (RelativePathParts); empty when it has none.
std::vector<std::string> NameParts(std::string_view name) {
    std::optional<std::vector<std::string_view>> parts = RelativePathParts(name);
    return parts ? std::vector<std::string>(parts->begin(), parts->end())
                 : std::vector<std::string>();
}

// The project folder with its links resolved, as the trash compares it.
std::string RealProject(const std::string& projectPath) {
    char* real = ::realpath(projectPath.empty() ? "." : projectPath.c_str(), nullptr);
    std::string folder = real != nullptr ? real : projectPath;
    std::free(real);
    return folder;
}

// `fileName` below the real project folder `project` as an absolute path.
std::string AbsolutePath(const std::string& project, const std::string& fileName) {
    return (project == "/" ? "" : project) + "/" + fileName;
}

// Moves the item to the trash; deletes it for good only when no trash can take it.
TLocalDeletion TrashOrDelete(int folderFd, const std::string& name, const std::string& projectPath,
                             const std::string& fileName) {
    const std::string project = RealProject(projectPath);
    TTrashOutcome trashed = MoveToTrash(folderFd, name, AbsolutePath(project, fileName), project);
    switch (trashed.Result) {
        case TTrashResult::trTrashed:
            return {TDeletionResult::drTrashed, trashed.Where, ""};
        case TTrashResult::trFailed:
            return {TDeletionResult::drNotTrashed, "", trashed.Reason};
        case TTrashResult::trNoTrash:
            break;
    }
    // Without AT_REMOVEDIR this never removes a folder, even one put there since.
    if (::unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT) {
        return {TDeletionResult::drRefused, "", std::strerror(errno)};
    }
    return {TDeletionResult::drDeletedForGood, "", trashed.Reason};
}

TLocalDeletion Refusal(std::string reason) {
    return {TDeletionResult::drRefused, "", std::move(reason)};
}

}  // namespace

TLocalDeletion DeleteLocalFile(const std::string& projectPath, const std::string& fileName) {
    std::vector<std::string> parts = NameParts(fileName);
    if (parts.empty()) {
        return Refusal(TrNoop("the name does not lead into the project folder"));
    }
    if (std::find(parts.begin(), parts.end(), ".svn") != parts.end()) {
        return Refusal(TrNoop("it belongs to svn's own records"));
    }
    TOwnedFd folder = OpenParent(projectPath, parts);
    if (folder.Fd < 0 && errno == ENOENT) {
        return {};
    }
    if (folder.Fd < 0) {
        bool notPlain = errno == ELOOP || errno == ENOTDIR;
        return Refusal(notPlain ? TrNoop("a folder on its way is not a plain folder")
                                : std::strerror(errno));
    }
    struct stat info {};
    if (::fstatat(folder.Fd, parts.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? TLocalDeletion{} : Refusal(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return Refusal(S_ISDIR(info.st_mode) ? TrNoop("it is a folder")
                                             : TrNoop("it is not a file"));
    }
    return TrashOrDelete(folder.Fd, parts.back(), projectPath, fileName);
}

bool DeletionGoesToTrash(const std::string& projectPath, const std::string& fileName) {
    const std::string project = RealProject(projectPath);
    return TrashCanTake(AbsolutePath(project, fileName), project);
}

const TDeletionWords& DeletionWords(const std::string& projectPath, const std::string& fileName) {
    static const TDeletionWords toTrash{TrNoop("These files will be moved to the trash"),
                                        "moved to the trash"};
    static const TDeletionWords forGood{
        TrNoop("These files will be deleted for good: no trash can take them"),
        "deleted for good: no trash can take it"};
    return DeletionGoesToTrash(projectPath, fileName) ? toTrash : forGood;
}

std::optional<std::string> LinkOnTheWay(const std::string& projectPath,
                                        const std::string& fileName) {
    const std::string root = projectPath.empty() ? "." : projectPath;
    std::string prefix;
    std::size_t start = 0;
    while (start <= fileName.size()) {
        std::size_t cut = fileName.find('/', start);
        bool last = cut == std::string::npos;
        prefix = fileName.substr(0, last ? std::string::npos : cut);
        struct stat info {};
        if (::lstat((root + "/" + prefix).c_str(), &info) != 0) {
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            struct stat target {};
            bool toFolder =
                ::stat((root + "/" + prefix).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
            // A link as the item itself is svn's to handle unless it leads to a folder.
            if (!last || toFolder) {
                return prefix;
            }
        }
        if (last) {
            return std::nullopt;
        }
        start = cut + 1;
    }
    return std::nullopt;
}

}  // namespace brimlow
