// A day of use in one window session: refreshes one working copy CYCLES times,
// then runs APPLIES apply batches (each appends a line to one file, refreshes,
// and commits that file from the window, which refreshes once more), and
// reports, every REPORT cycles or batches, the resident memory (and its growth
// since the end of cycle or batch 10, when every cache has filled; "floor" is
// the lowest resident memory since the last report against the lowest of the
// first 10, which the moment of a single reading does not sway), the memory
// malloc has handed out, the open file descriptors and the threads of the
// process, and the time a step takes.
//
//   endurance_bench --wc WORKING-COPY [--cycles N] [--applies M] [--report K]
//
// Defaults: 1,000 cycles, 200 batches, a report every 50. The batches commit to
// the working copy's repository. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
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
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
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

// The bytes malloc has handed out and not yet got back, in KB (-1 without glibc).
long HeapInUse() {
#ifdef __GLIBC__
    struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#else
    return -1;
#endif
}

long OpenFiles() {
    return long(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

// Runs `start` and waits until the window is idle again.
template <typename TStart>
void Wait(TBrimlowMainForm& form, TStart start) {
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!form.IsBusy()) {
            loop.quit();
        }
    });
    probe.start();
    start();
    loop.exec();
}

// Refreshes the project once and waits until the window is idle again.
void Refresh(TBrimlowMainForm& form) {
    Wait(form, [&form] { form.RefreshProject(); });
}

// The first file of the last scan that is not changed, or an empty path.
std::string UnchangedFile(const TBrimlowMainForm& form) {
    for (const auto& record : form.StatusList) {
        if (!record->IsDirectory && record->State == TFileState::fsNoChanges) {
            return record->Path;
        }
    }
    return {};
}

// One apply batch: `path` gets a line, a refresh lists it, and the window
// commits it (an apply, then the refresh that follows it). False if the
// refresh did not list the file as changed.
bool ApplyBatch(TBrimlowMainForm& form, const QString& workingCopy, const std::string& path,
                int batch) {
    std::ofstream(QDir(workingCopy).filePath(QString::fromStdString(path)).toStdString(),
                  std::ios::app)
        << "batch " << batch << "\n";
    Refresh(form);
    auto items = std::make_unique<TFileStatusRefs>();
    for (const auto& record : form.StatusList) {
        if (record->Path == path && record->State == TFileState::fsChangedLocally) {
            record->Action = TFileAction::faUpload;
            items->push_back(record.get());
        }
    }
    if (items->size() != 1) {
        return false;
    }
    form.WorkItems = std::move(items);
    Wait(form, [&form, batch] {
        form.LaunchApply(form.WorkItems.get(), "endurance batch " + std::to_string(batch));
    });
    return true;
}

// Runs `step` `count` times and reports as the header says.
template <typename TStep>
void Report(const char* what, const TBrimlowMainForm& form, int count, int every, TStep step) {
    std::printf("%8s %9s %12s %10s %9s %8s %6s %8s %8s %10s %10s\n", what, "records", "resident MB",
                "growth MB", "floor MB", "heap MB", "fds", "threads", "s/step", "log chars",
                "console");
    long base = -1, firstFloor = -1, floor = -1;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= count; ++i) {
        if (!step(i)) {
            std::printf("%s %d failed: see the operation log\n%s\n", what, i,
                        qPrintable(form.Memo1->toPlainText().right(2000)));
            std::exit(1);
        }
        long resident = StatusField("VmRSS");  // KB
        floor = floor < 0 ? resident : std::min(floor, resident);
        if (i == std::min(10, count)) {
            base = resident;
            firstFloor = floor;
        }
        if (i % every == 0 || i == count || i <= 10) {
            std::printf("%8d %9zu %12.1f %10.1f %9.1f %8.1f %6ld %8ld %8.2f %10d %10d\n", i,
                        form.StatusList.size(), resident / 1024.0,
                        base < 0 ? 0.0 : (resident - base) / 1024.0,
                        firstFloor < 0 ? 0.0 : (floor - firstFloor) / 1024.0, HeapInUse() / 1024.0,
                        OpenFiles(), StatusField("Threads"), clock.elapsed() / 1000.0 / i,
                        form.Memo1->document()->characterCount(),
                        form.Memo2->document()->characterCount());
            std::fflush(stdout);
            if (firstFloor >= 0) {
                floor = -1;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QString workingCopy;
    int cycles = 1000, applies = 200, every = 50;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wc") == 0) {
            workingCopy = QString::fromLocal8Bit(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--cycles") == 0) {
            cycles = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--applies") == 0) {
            applies = std::max(0, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--report") == 0) {
            every = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    if (workingCopy.isEmpty()) {
        std::fprintf(stderr,
                     "usage: endurance_bench --wc WORKING-COPY [--cycles N] [--applies M] "
                     "[--report K]\n");
        return 2;
    }
    QTemporaryDir folder;
    TSettingsIni settings(folder.filePath("brimlow.cfg").toStdString());
    TBrimlowMainForm form(settings);
    form.show();
    form.editProjectPath->setCurrentText(workingCopy);
    std::printf("%d refreshes of %s in one window session\n", cycles, qPrintable(workingCopy));
    Report("cycle", form, cycles, every, [&form](int) {
        Refresh(form);
        return true;
    });
    if (applies > 0) {
        const std::string path = UnchangedFile(form);
        std::printf("%d apply batches in the same session, each committing %s\n", applies,
                    path.c_str());
        Report("batch", form, applies, every, [&](int batch) {
            return !path.empty() && ApplyBatch(form, workingCopy, path, batch);
        });
    }
    return 0;
}
