// The main window with large scans on the offscreen platform: how long both
// change lists and the project tree take to fill, and how long the window stops
// answering while a real scan runs.
//
//   window_bench [--records N,N,...] [--runs R] [--scan WORKING-COPY]
//
// --records (default 100000,1000000): record counts for the fill, 100 to a
// folder, every record a change so that all of them reach a list. The fill is
// timed alone (and split into the change lists and the project tree) and with
// the first draw of the window, median of --runs (default 5); the fill's
// processor time shows its work on a machine busy with other jobs. The first run of
// each count also reports the window's resident memory with the records, lists
// and tree against the size of the status document svn would print for the
// same records (run one count at a time for a clean memory figure).
// --scan: press Refresh on that working copy and report the window's own
// processor time (all its threads) against that of the svn runs, from the press
// until the lists are filled and drawn; then the same for a second Refresh,
// which also replaces the first one's records. Then, in a new window, the same
// two refreshes report the longest gap between two ticks of the window's 100 ms
// timer and of a 10 ms probe timer.
#include <sys/resource.h>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/settingsini.h"
#include "benchtime.h"
#include "ui/mainform.h"

namespace {

using namespace brimlow;
using bench::Median;
using bench::Milliseconds;
using bench::ThreadMilliseconds;
using S = TFileState;

// "." and a folder record before every 100 files; every state but "no changes" in turn.
void MakeRecords(TFileStatusList& records, int count) {
    const S states[] = {S::fsChangedRemotely, S::fsChangedLocally,       S::fsConflict,
                        S::fsAddedLocally,    S::fsPropsChangedLocally,  S::fsRemovedRemotely,
                        S::fsDeletedLocally,  S::fsPropsChangedRemotely, S::fsAddedRemotely,
                        S::fsPropsConflict};
    records.clear();
    records.reserve(std::size_t(count) + std::size_t(count) / 100 + 1);
    TRootPath root = MakeRootPath("/work/project");
    auto add = [&records, &root](std::string path, bool folder, S state) {
        auto record = std::make_unique<TFileStatus>();
        record->Root = root;
        record->Path = std::move(path);
        record->IsDirectory = folder;
        record->State = state;
        records.push_back(std::move(record));
    };
    add(".", true, S::fsChangedLocally);
    for (int i = 0; i < count; ++i) {
        std::string folder = "folder" + std::to_string(i / 100);
        if (i % 100 == 0) {
            add(folder, true, S::fsPropsChangedLocally);
        }
        add(folder + "/file" + std::to_string(i % 100) + ".txt", false, states[i % 10]);
    }
}

// Resident memory of the process, in bytes.
double Resident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) * 1024.0;
        }
    }
    return 0;
}

// The size of the status document svn prints for `records`: an entry each with
// its working-copy status and last commit, and a repository status for items
// changed there.
double StatusDocumentSize(const TFileStatusList& records) {
    const std::size_t entry = std::strlen(
        "<entry\n   path=\"\">\n<wc-status\n   item=\"modified\"\n   revision=\"17\"\n   "
        "props=\"none\">\n<commit\n   revision=\"12\">\n<author>bench</author>\n"
        "<date>2024-01-01T00:00:00.000000Z</date>\n</commit>\n</wc-status>\n</entry>\n");
    const std::size_t repository =
        std::strlen("<repos-status\n   item=\"modified\"\n   props=\"none\">\n</repos-status>\n");
    double size = 0;
    for (const auto& record : records) {
        size += double(entry + record->Path.size());
        if (record->State == S::fsChangedRemotely || record->State == S::fsConflict ||
            record->State == S::fsRemovedRemotely || record->State == S::fsAddedRemotely ||
            record->State == S::fsPropsChangedRemotely || record->State == S::fsPropsConflict) {
            size += double(repository);
        }
    }
    return size;
}

void ReportFill(const QString& settingsFile, int count, int runs) {
    std::vector<double> fill, lists, tree, draw, processor;
    for (int run = 0; run < runs; ++run) {
        TSettingsIni settings(settingsFile.toStdString());
        TBrimlowMainForm form(settings);
        form.show();
        form.grab();
        const double empty = Resident();
        MakeRecords(form.StatusList, count);
        const double withRecords = Resident();
        processor.push_back(ThreadMilliseconds([&form, &fill, &lists, &tree] {
            fill.push_back(Milliseconds([&form, &lists, &tree] {
                lists.push_back(Milliseconds([&form] { form.FillChangeLists(); }));
                tree.push_back(Milliseconds([&form] { form.BuildProjectTree(); }));
            }));
        }));
        draw.push_back(Milliseconds([&form] { form.grab(); }));
        if (run == 0) {
            const double window = Resident() - empty,
                         document = StatusDocumentSize(form.StatusList);
            std::printf(
                "  %9d records: window memory %.1f MB (records %.1f MB, lists and tree %.1f MB) "
                "/ status document %.1f MB = %.2f\n",
                count, window / 1e6, (withRecords - empty) / 1e6,
                (window - withRecords + empty) / 1e6, document / 1e6, window / document);
        }
    }
    std::printf(
        "  %9d records: fill %8.1f ms (change lists %.1f, project tree %.1f; processor time "
        "%.1f ms), first draw %7.1f ms (median of %d)\n",
        count, Median(fill), Median(lists), Median(tree), Median(processor), Median(draw), runs);
}

// The processor time of this process (RUSAGE_SELF, every thread), of the
// calling thread (RUSAGE_THREAD) or of the children that ended
// (RUSAGE_CHILDREN: the svn runs), in milliseconds.
double ProcessorMilliseconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto ms = [](const timeval& time) { return double(time.tv_sec) * 1e3 + time.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A refresh of `form`'s working copy run to its end. With `probe`, the longest
// gaps between ticks while it runs; without, the processor time it took. The
// two are measured in separate refreshes: on a virtual machine each wakeup of
// the 10 ms probe costs about 0.1 ms, as much as a fifth of the window's own
// work during a scan.
void ReportRefresh(TBrimlowMainForm& form, const char* which, bool probe) {
    QElapsedTimer clock;
    qint64 lastWindowTick = -1, lastProbeTick = 0, windowGap = 0, probeGap = 0;
    // The probe's gaps split: while the worker runs, and the one that holds
    // the end of the work (the lists and the tree filled).
    qint64 scanGap = 0, endGap = 0;
    QEventLoop loop;
    // The window ends its work in a tick of its timer: without the probe, the
    // tick that finds it idle ends the refresh.
    const QMetaObject::Connection ticks = QObject::connect(form.Timer1, &QTimer::timeout, [&] {
        if (lastWindowTick >= 0) {
            windowGap = std::max(windowGap, clock.elapsed() - lastWindowTick);
        }
        lastWindowTick = clock.elapsed();
        if (!probe && !form.IsBusy()) {
            loop.quit();
        }
    });
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 gap = clock.elapsed() - lastProbeTick;
        probeGap = std::max(probeGap, gap);
        lastProbeTick = clock.elapsed();
        if (!form.IsBusy()) {
            endGap = gap;
            loop.quit();
        } else {
            scanGap = std::max(scanGap, gap);
        }
    });
    const double ownBefore = ProcessorMilliseconds(RUSAGE_SELF);
    const double mainBefore = ProcessorMilliseconds(RUSAGE_THREAD);
    const double svnBefore = ProcessorMilliseconds(RUSAGE_CHILDREN);
    clock.start();
    if (probe) {
        timer.start();
    }
    form.RefreshProject();
    if (probe || form.IsBusy()) {  // a refresh refused at once starts no tick that would end it
        loop.exec();
    }
    QObject::disconnect(ticks);
    // What the end of the work posted: the lists' and the tree's first draw.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const double own = ProcessorMilliseconds(RUSAGE_SELF) - ownBefore;
    const double mainThread = ProcessorMilliseconds(RUSAGE_THREAD) - mainBefore;
    const double svn = ProcessorMilliseconds(RUSAGE_CHILDREN) - svnBefore;
    std::printf("  %s of %s: %zu records in %.1f s; console %lld characters\n", which,
                qPrintable(form.editProjectPath->currentText()), form.StatusList.size(),
                clock.elapsed() / 1000.0,
                static_cast<long long>(form.Memo2->document()->characterCount()));
    if (probe) {
        std::printf(
            "  longest gap between ticks: window's 100 ms timer %lld ms, 10 ms probe %lld ms\n",
            static_cast<long long>(windowGap), static_cast<long long>(probeGap));
        std::printf(
            "  10 ms probe: longest gap while svn runs %lld ms (target at most 250 ms); the gap "
            "holding the end, lists and tree filled, %lld ms\n",
            static_cast<long long>(scanGap), static_cast<long long>(endGap));
        return;
    }
    std::printf(
        "  window's own CPU %.0f ms (main thread %.0f ms) / svn's CPU %.0f ms = %.1f%% (target at "
        "most 5%%)\n",
        own, mainThread, svn, 100 * own / std::max(svn, 1.0));
}

// A refresh of `workingCopy` in a new window, and a second one that replaces
// the first one's records, lists and tree: first their processor time, then in
// another window the same two with the probe.
void ReportScan(const QString& settingsFile, const QString& workingCopy) {
    for (const bool probe : {false, true}) {
        TSettingsIni settings(settingsFile.toStdString());
        TBrimlowMainForm form(settings);
        form.show();
        form.editProjectPath->setCurrentText(workingCopy);
        // The window's first paint, before the user can press Refresh.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ReportRefresh(form, "scan", probe);
        ReportRefresh(form, "second scan", probe);
    }
}

std::vector<int> Counts(const char* text) {
    std::vector<int> counts;
    for (const char* at = text; *at != '\0';) {
        counts.push_back(std::max(1, std::atoi(at)));
        const char* comma = std::strchr(at, ',');
        at = comma ? comma + 1 : at + std::strlen(at);
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    if (getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    std::vector<int> counts = {100000, 1000000};
    int runs = 5;
    QString workingCopy;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--records") == 0) {
            counts = Counts(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::strcmp(argv[i], "--scan") == 0) {
            workingCopy = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    QTemporaryDir folder;
    QString settingsFile = folder.filePath("brimlow.cfg");
    std::printf("main window on the offscreen platform: both change lists and the project tree\n");
    for (int count : counts) {
        ReportFill(settingsFile, count, runs);
    }
    if (!workingCopy.isEmpty()) {
        ReportScan(settingsFile, workingCopy);
    }
    return 0;
}
