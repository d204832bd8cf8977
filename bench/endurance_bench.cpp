// A day of use in one window session: refreshes one working copy CYCLES times
// and reports, every REPORT cycles, the resident memory (and its growth since
// the end of cycle 10, when every cache has filled), the open file descriptors
// and the threads of the process, and the time a cycle takes.
//
//   endurance_bench --wc WORKING-COPY [--cycles N] [--report K]
//
// Defaults: 1,000 cycles, a report every 50. Runs on the offscreen platform
// unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/settingsini.h"
#include "ui/mainform.h"

namespace {

using namespace brimlow;

// A "Name: value" field of /proc/self/status, as a number.
long StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0 && line[std::strlen(name)] == ':') {
            return std::atol(line.c_str() + std::strlen(name) + 1);
        }
    }
    return -1;
}

long OpenFiles() {
    return long(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

// Refreshes the project once and waits until the window is idle again.
void Refresh(TBrimlowMainForm& form) {
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!form.IsBusy()) {
            loop.quit();
        }
    });
    probe.start();
    form.RefreshProject();
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QString workingCopy;
    int cycles = 1000, every = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wc") == 0) {
            workingCopy = QString::fromLocal8Bit(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--cycles") == 0) {
            cycles = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--report") == 0) {
            every = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    if (workingCopy.isEmpty()) {
        std::fprintf(stderr,
                     "usage: endurance_bench --wc WORKING-COPY [--cycles N] [--report K]\n");
        return 2;
    }
    QTemporaryDir folder;
    TSettingsIni settings(folder.filePath("brimlow.cfg").toStdString());
    TBrimlowMainForm form(settings);
    form.show();
    form.editProjectPath->setCurrentText(workingCopy);
    std::printf("%d refreshes of %s in one window session\n", cycles, qPrintable(workingCopy));
    std::printf("%8s %9s %12s %10s %6s %8s %8s %10s %10s\n", "cycle", "records", "resident MB",
                "growth MB", "fds", "threads", "s/cycle", "log chars", "console");
    long base = -1;
    QElapsedTimer clock;
    clock.start();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        Refresh(form);
        long resident = StatusField("VmRSS");  // KB
        if (cycle == std::min(10, cycles)) {
            base = resident;
        }
        if (cycle % every == 0 || cycle == cycles || cycle <= 10) {
            std::printf(
                "%8d %9zu %12.1f %10.1f %6ld %8ld %8.2f %10d %10d\n", cycle, form.StatusList.size(),
                resident / 1024.0, base < 0 ? 0.0 : (resident - base) / 1024.0, OpenFiles(),
                StatusField("Threads"), clock.elapsed() / 1000.0 / cycle,
                form.Memo1->document()->characterCount(), form.Memo2->document()->characterCount());
            std::fflush(stdout);
        }
    }
    return 0;
}
