#include "app/debuglog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "app/settingslocation.h"
#include "base/atomicfile.h"
#include "base/ownedfd.h"
#include "base/processrunner.h"

namespace brimlow {

namespace {

std::atomic<bool> DebugSwitch{false};
std::mutex DebugLogGuard;

constexpr std::string_view DebugSwitchText = "-debug";

std::string EntryHeader() {
    std::time_t now = std::time(nullptr);
    std::tm date{};
    ::localtime_r(&now, &date);
    // Every entry header ends in a line feed followed by a carriage return.
    return "debug launch: " + ShortDateText(date, UserLocale()) + "\n\r";
}

// Closes the file however the entry ends.
class TLogFile {
public:
    explicit TLogFile(const std::string& path)
        : Path(path), File(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
        if (File.Fd < 0) {
            Fail();
        }
    }

    // Header and text under an advisory lock, so that another program appending
    // to the same file cannot come between them either.
    void AppendEntry(std::string_view header, std::string_view text) {
        ::flock(File.Fd, LOCK_EX);
        bool written = WriteAll(File.Fd, header) && WriteAll(File.Fd, text);
        int error = errno;
        ::flock(File.Fd, LOCK_UN);
        if (!written) {
            errno = error;
            Fail();
        }
    }

private:
    [[noreturn]] void Fail() {
        throw EFileError("Cannot write the debug log \"" + Path + "\": " + std::strerror(errno));
    }
    std::string Path;
    TOwnedFd File;
};

}  // namespace

TLaunchArguments ParseLaunchArguments(int argc, const char* const* argv) {
    TLaunchArguments launch;
    bool hasFolder = false;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (argv[i] == DebugSwitchText) {
            launch.Debug = true;
        } else if (!hasFolder) {
            launch.Folder = argv[i];
            hasFolder = true;
        }
    }
    return launch;
}

bool DebugEnabled() {
    return DebugSwitch.load();
}

void ApplyDebugSwitch(bool enabled) {
    DebugSwitch.store(enabled);
    if (enabled) {
        // A debugging aid must not break the work it watches: a log that cannot be
        // written is reported once and the svn run goes on.
        SetProcessDebugSink([](const std::string& output) {
            try {
                DebugLog(output);
            } catch (const std::exception& error) {
                static std::atomic<bool> reported{false};
                if (!reported.exchange(true)) {
                    std::cerr << "brimlow: the debug log cannot be written: " << error.what()
                              << std::endl;
                }
            }
        });
    } else {
        SetProcessDebugSink(nullptr);
    }
}

std::string DebugLogFileName() {
    return GetSettingsFolder() + "/debug.txt";
}

void DebugLog(const std::string& text) {
    std::string path = DebugLogFileName();
    std::lock_guard lock(DebugLogGuard);
    TLogFile file(path);
    if (!text.empty()) {
        file.AppendEntry(EntryHeader(), text);
    }
}

std::string ShortDateText(const std::tm& date, const std::locale& locale) {
    std::ostringstream out;
    out.imbue(locale);
    out << std::put_time(&date, "%x");
    return out.str();
}

std::locale UserLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

}  // namespace brimlow
