// A day of use in one window session: refreshes one working copy CYCLES times,
// then runs APPLIES apply batches (each appends a line to one file, refreshes,
// and commits that file from the window, which refreshes once more). Every
// REPORT steps (and each of the first ten) it prints the resident memory, the
// memory malloc has handed out ("heap"), the open file descriptors and the
// threads of the process, and the time a step takes. Growth is measured from
// the first ten refreshes, when every cache has filled, through the refreshes
// and the batches alike: a single reading swings with whether the previous
// scan's records are still held, so the lowest reading of each report span is
// set against the lowest of the first ten refreshes. The last line sums up the
// session: heap growth at the last report and at most, and the range of
// descriptor and thread counts after the first ten refreshes.
//
//   endurance_bench --wc WORKING-COPY [--cycles N] [--applies M] [--report K]
//
// Defaults: 1,000 cycles, 100 batches, a report every 50. The batches commit to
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
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <string>
#include <utility>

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

// One reading of the process after a step, in KB and counts.
struct TReading {
    long Resident = 0;
    long Heap = 0;
    long Files = 0;
    long Threads = 0;
};

TReading Read() {
    return {StatusField("VmRSS"), HeapInUse(), OpenFiles(), StatusField("Threads")};
}

// The session's readings against those of its first ten steps, kept across
// the refreshes and the apply batches that follow them. Single readings swing
// with whether the previous scan's records are still held, so memory is
// judged by the lowest reading of each report span ("floor") against the
// lowest of the first ten steps.
class TSession {
public:
    // Takes the reading after step `step` of a phase; `first` for the first phase.
    void Take(const TReading& reading, int step, bool first) {
        Span = SpanReadings++ == 0 ? reading : Lowest(Span, reading);
        Last = reading;
        if (first && step <= 10) {
            Base = step == 1 ? reading : Lowest(Base, reading);
            BaseTaken = step == 10;
        }
        if (BaseTaken) {
            Files = {std::min(Files.first, reading.Files), std::max(Files.second, reading.Files)};
            Threads = {std::min(Threads.first, reading.Threads),
                       std::max(Threads.second, reading.Threads)};
        }
    }
    // Prints the columns of the step just taken and starts a new span.
    void Print(int step, std::size_t records, double secondsPerStep, const TBrimlowMainForm& form) {
        const double heapGrowth = BaseTaken ? (Span.Heap - Base.Heap) / 1024.0 : 0.0;
        const double floorGrowth = BaseTaken ? (Span.Resident - Base.Resident) / 1024.0 : 0.0;
        // A span of one reading is no floor: it counts for the report, not the summary.
        if (BaseTaken && SpanReadings > 1) {
            MaxHeapGrowth = std::max(MaxHeapGrowth, heapGrowth);
            LastHeapGrowth = heapGrowth;
        }
        std::printf("%8d %9zu %12.1f %10.1f %8.1f %11.1f %6ld %8ld %8.2f %10d %10d\n", step,
                    records, Last.Resident / 1024.0, floorGrowth, Last.Heap / 1024.0, heapGrowth,
                    Last.Files, Last.Threads, secondsPerStep,
                    form.Memo1->document()->characterCount(),
                    form.Memo2->document()->characterCount());
        std::fflush(stdout);
        Span = {};
        SpanReadings = 0;
    }
    void Summary() const {
        if (!BaseTaken) {
            std::printf("fewer than ten refreshes: no growth to report\n");
            return;
        }
        std::printf(
            "after the first ten refreshes: heap in use (lowest of each report span) grew %.1f MB "
            "at the last report, %.1f MB at most (from %.1f MB); descriptors %ld-%ld, threads "
            "%ld-%ld\n",
            LastHeapGrowth, MaxHeapGrowth, Base.Heap / 1024.0, Files.first, Files.second,
            Threads.first, Threads.second);
    }

private:
    static TReading Lowest(const TReading& a, const TReading& b) {
        return {std::min(a.Resident, b.Resident), std::min(a.Heap, b.Heap),
                std::min(a.Files, b.Files), std::min(a.Threads, b.Threads)};
    }
    TReading Base, Span, Last;
    int SpanReadings = 0;
    bool BaseTaken = false;
    double MaxHeapGrowth = 0, LastHeapGrowth = 0;
    std::pair<long, long> Files{LONG_MAX, 0}, Threads{LONG_MAX, 0};
};

// Runs `step` `count` times and reports as the header says.
template <typename TStep>
void Report(const char* what, const TBrimlowMainForm& form, int count, int every, bool first,
            TSession& session, TStep step) {
    std::printf("%8s %9s %12s %10s %8s %11s %6s %8s %8s %10s %10s\n", what, "records",
                "resident MB", "rss growth", "heap MB", "heap growth", "fds", "threads", "s/step",
                "log chars", "console");
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= count; ++i) {
        if (!step(i)) {
            std::printf("%s %d failed: see the operation log\n%s\n", what, i,
                        qPrintable(form.Memo1->toPlainText().right(2000)));
            std::exit(1);
        }
        session.Take(Read(), i, first);
        if (i % every == 0 || i == count || i <= 10) {
            session.Print(i, form.StatusList.size(), clock.elapsed() / 1000.0 / i, form);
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
    int cycles = 1000, applies = 100, every = 50;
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
    TSession session;
    Report("cycle", form, cycles, every, true, session, [&form](int) {
        Refresh(form);
        return true;
    });
    if (applies > 0) {
        const std::string path = UnchangedFile(form);
        std::printf("%d apply batches in the same session, each committing %s\n", applies,
                    path.c_str());
        Report("batch", form, applies, every, false, session, [&](int batch) {
            return !path.empty() && ApplyBatch(form, workingCopy, path, batch);
        });
    }
    session.Summary();
    return 0;
}
