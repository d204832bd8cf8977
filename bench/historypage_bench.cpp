// The first page of a long history on screen, side by side with the svn command
// that reads it alone.
//
//   historypage_bench WORKING-COPY [RUNS]
//
// Alternates, RUNS times (default 7): A, the history page's "Refresh" until the
// rows are drawn; B, `svn log -v --xml --limit 200` of the working copy with
// its output read whole. Prints the median of each, their ratio and the
// smallest and largest ratio of one A and the B after it.
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settingsini.h"
#include "base/processrunner.h"
#include "benchtime.h"
#include "ui/mainform.h"

namespace {

using namespace brimlow;
using bench::Median;
using bench::Milliseconds;

double SvnAlone(const std::string& workingCopy) {
    return Milliseconds([&] {
        std::string output = RunProcess(workingCopy, {"log", "-v", "--xml", "--limit", "200"},
                                        nullptr, nullptr, "svn");
        if (output.find("</log>") == std::string::npos) {
            std::fprintf(stderr, "svn log gave no document\n");
            std::exit(1);
        }
    });
}

double FirstPageOnScreen(TBrimlowMainForm& form) {
    return Milliseconds([&] {
        form.RefreshHistory();  // read on a worker: the window polls for its end
        while (form.IsBusy()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        form.listviewLog->viewport()->repaint();
        if (form.listviewLog->model()->rowCount() != 200) {
            std::fprintf(stderr, "the page holds %d rows\n", form.listviewLog->model()->rowCount());
            std::exit(1);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: historypage_bench WORKING-COPY [RUNS]\n");
        return 2;
    }
    const std::string workingCopy = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    TSettingsIni settings((folder.path() + "/brimlow.cfg").toStdString());
    TBrimlowMainForm form(settings);
    form.resize(1044, 617);
    form.show();
    form.editProjectPath->setEditText(QString::fromStdString(workingCopy));
    form.Notebook2->setCurrentWidget(form.pageHistory);
    QApplication::processEvents();
    FirstPageOnScreen(form);  // warms the caches of both
    std::vector<double> window, alone, ratios;
    for (int run = 0; run < runs; ++run) {
        window.push_back(FirstPageOnScreen(form));
        alone.push_back(SvnAlone(workingCopy));
        ratios.push_back(window.back() / alone.back());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("first history page of %s, %d runs each, alternating\n", workingCopy.c_str(), runs);
    std::printf("%-52s %10.1f\n", "history page: Refresh until drawn, median ms", Median(window));
    std::printf("%-52s %10.1f\n", "svn log -v --xml --limit 200 alone, median ms", Median(alone));
    std::printf("%-52s %10.3f\n", "ratio (target <= 1.2)", Median(window) / Median(alone));
    std::printf("%-52s %4.3f-%.3f\n", "  smallest-largest ratio of one pair", ratios.front(),
                ratios.back());
    return 0;
}
