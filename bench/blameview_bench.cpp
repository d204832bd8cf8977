// The blame window's first screen of a long file, side by side with the two svn
// commands a blame needs at least.
//
//   blameview_bench WORKING-COPY FILE [RUNS]
//
// Alternates, RUNS times (default 5): A, the main window's "Blame" of FILE
// (relative to WORKING-COPY) until the blame window has drawn its rows; B,
// `svn blame --xml FILE` and `svn cat FILE` with their output read whole.
// Prints the median of each, their ratio, the ratio with one frame (1/60 s)
// taken off A, and the smallest and largest ratio of one A and the B after it.
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settingsini.h"
#include "base/processrunner.h"
#include "benchtime.h"
#include "ui/blameform.h"
#include "ui/mainform.h"

namespace {

using namespace brimlow;
using bench::Median;
using bench::Milliseconds;

constexpr double FrameMs = 1000.0 / 60.0;

// Exits when `output` lacks `ending`: a failed svn must not pass for a fast one.
void Expect(const std::string& output, const char* ending, const char* what) {
    if (output.find(ending) == std::string::npos) {
        std::fprintf(stderr, "%s gave no output\n", what);
        std::exit(1);
    }
}

double SvnAlone(const std::string& workingCopy, const std::string& file) {
    return Milliseconds([&] {
        Expect(RunProcess(workingCopy, {"blame", "--xml", "--", file}, nullptr, nullptr, "svn"),
               "</blame>", "svn blame");
        Expect(RunProcess(workingCopy, {"cat", "--", file}, nullptr, nullptr, "svn"), "\n",
               "svn cat");
    });
}

// Opens the blame of `file` and waits until its rows are drawn; returns the
// number of rows shown.
int FirstScreen(TBrimlowMainForm& form, const std::string& file) {
    TBlameQuery query;
    query.Path = file;
    TBlameForm* window = form.OpenBlame(query);
    while (form.IsBusy()) {  // the window polls the worker on a timer: no spinning here
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
    window->viewBlame->viewport()->repaint();
    const int rows = window->viewBlame->model()->rowCount();
    window->close();
    window->deleteLater();
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: blameview_bench WORKING-COPY FILE [RUNS]\n");
        return 2;
    }
    const std::string workingCopy = argv[1];
    const std::string file = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    TSettingsIni settings((folder.path() + "/brimlow.cfg").toStdString());
    TBrimlowMainForm form(settings);
    form.resize(1044, 617);
    form.show();
    form.editProjectPath->setEditText(QString::fromStdString(workingCopy));
    QApplication::processEvents();
    const int rows = FirstScreen(form, file);  // warms the caches of both
    if (rows == 0) {
        std::fprintf(stderr, "the blame window shows no rows\n");
        return 1;
    }
    std::vector<double> window, alone, ratios;
    for (int run = 0; run < runs; ++run) {
        window.push_back(Milliseconds([&] { FirstScreen(form, file); }));
        QApplication::processEvents();  // the closed window goes
        alone.push_back(SvnAlone(workingCopy, file));
        ratios.push_back(window.back() / alone.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("blame window of %s (%d lines), %d runs each, alternating\n", file.c_str(), rows,
                runs);
    std::printf("%-56s %10.1f\n", "blame window: Blame until drawn, median ms", Median(window));
    std::printf("%-56s %10.1f\n", "svn blame --xml + svn cat, median ms", Median(alone));
    std::printf("%-56s %10.3f\n", "ratio", Median(window) / Median(alone));
    std::printf("%-56s %10.3f\n", "ratio less one frame (target <= 1.30)",
                (Median(window) - FrameMs) / Median(alone));
    std::printf("%-56s %4.3f-%.3f\n", "  smallest-largest ratio of one pair", ratios.front(),
                ratios.back());
    return 0;
}
