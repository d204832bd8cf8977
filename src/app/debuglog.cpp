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

#include "app/atomicfile.h"
#include "app/settingslocation.h"
#include "svn/processrunner.h"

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
        : Path(path), Fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
        if (Fd < 0) {
            Fail();
        }
    }
    ~TLogFile() { ::close(Fd); }
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // Header and text under an advisory lock, so that another program appending
    // to the same file cannot come between them either.
    void AppendEntry(std::string_view header, std::string_view text) {
        ::flock(Fd, LOCK_EX);
        bool written = WriteAll(header) && WriteAll(text);
        int error = errno;
        ::flock(Fd, LOCK_UN);
        if (!written) {
            errno = error;
            Fail();
        }
    }

private:
    bool WriteAll(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t written = ::write(Fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                errno = written < 0 ? errno : ENOSPC;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }
    [[noreturn]] void Fail() {
        throw EFileError("Cannot write the debug log \"" + Path + "\": " + std::strerror(errno));
    }
    std::string Path;
    int Fd;
};

}  // namespace

bool ParseDebugSwitch(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && argv[i] == DebugSwitchText) {
            return true;
        }
    }
    return false;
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
