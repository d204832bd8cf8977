/*
 * Judges a working copy from two sources: error codes searched for as plain text in svn's output,
 * and the open files listed under /proc. WorkingCopyInUse finds the database's resolved path and
 * compares it with the descriptor links of other processes. That is a comparison of text, so the
 * symbolic links must be resolved first. Nothing here takes a lock: the answer describes the
 * moment of the scan.
 */
#include "svn/workingcopylock.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "base/ownedfd.h"
#include "base/pathtext.h"

namespace brimlow {

namespace {

constexpr std::string_view Database = "/.svn/wc.db";

// The working-copy database that serves `folder`, symbolic links resolved; ""
// when there is none.
std::string DatabaseOf(const std::string& folder) {
    std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(folder.empty() ? "." : folder.c_str(), nullptr), &std::free);
    if (!real) {
        return {};
    }
    std::string dir(real.get());
    struct stat info {};
    while (true) {
        // For "/" the folder is dropped, giving "/.svn/wc.db"; "//.svn/wc.db" would open the same
        // file but match no link text in /proc.
        std::string candidate = (dir == "/" ? "" : dir) + std::string(Database);
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            return candidate;
        }
        if (dir == "/" || dir.empty()) {
            return {};
        }
        dir = FolderAbove(dir);
    }
}

// Whether one of the open files of the process whose /proc folder is `process`
// is `target`.
bool HasOpen(const std::string& process, const std::string& target) {
    std::string fdDir = process + "/fd";
    TOwnedDir fds(::opendir(fdDir.c_str()));
    if (!fds) {
        return false;
    }
    char link[4096];
    while (const dirent* fd = ::readdir(fds.get())) {
        std::string path = fdDir + "/" + fd->d_name;
        ssize_t size = ::readlink(path.c_str(), link, sizeof link);
        // readlink adds no terminating zero, so the returned size sets the end of the text.
        if (size > 0 && std::string_view(link, static_cast<std::size_t>(size)) == target) {
            return true;
        }
    }
    return false;
}

bool IsNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool SaysCleanupNeeded(std::string_view errorOutput) {
    for (std::string_view code : CleanupErrorCodes) {
        if (errorOutput.find(code) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool SaysCopyBusy(std::string_view errorOutput) {
    return errorOutput.find(BusyErrorCode) != std::string_view::npos;
}

bool WorkingCopyInUse(const std::string& folder) {
    std::string database = DatabaseOf(folder);
    TOwnedDir processes(::opendir("/proc"));
    if (database.empty() || !processes) {
        return false;
    }
    std::string self = std::to_string(::getpid());
    while (const dirent* process = ::readdir(processes.get())) {
        std::string_view pid = process->d_name;
        // /proc also holds names that are no process numbers; "self" among them would lead back to
        // this process.
        if (IsNumber(pid) && pid != self && HasOpen("/proc/" + std::string(pid), database)) {
            return true;
        }
    }
    return false;
}

}  // namespace brimlow
