// How long the changes page takes with a large scan: 100,000 records, half of
// them for each list, in the main window on the offscreen platform. Times the
// fill, a sort by a header click, moving every selected row to the other list,
// an action change that keeps the rows, and a refill with a mask; and compares
// the fill with a QStandardItemModel holding the same rows.
//
//   changelists_bench [RUNS]
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/settingsini.h"
#include "benchtime.h"
#include "ui/changelistmodel.h"
#include "ui/mainform.h"

namespace {

using namespace brimlow;
using bench::Median;
using bench::Milliseconds;
using S = TFileState;

constexpr int RecordCount = 100000;

// 1,000 folders of 100 items; every state but "no changes" in turn.
void MakeRecords(TFileStatusList& records) {
    records.clear();
    const S states[] = {S::fsChangedRemotely, S::fsChangedLocally,       S::fsConflict,
                        S::fsAddedLocally,    S::fsPropsChangedLocally,  S::fsRemovedRemotely,
                        S::fsDeletedLocally,  S::fsPropsChangedRemotely, S::fsAddedRemotely,
                        S::fsPropsConflict};
    for (int i = 0; i < RecordCount; ++i) {
        auto record = std::make_unique<TFileStatus>();
        record->Path = "module" + std::to_string(i / 10000) + "/Unit" + std::to_string(i / 100) +
                       "/source" + std::to_string(i % 100) + (i % 3 ? ".pas" : ".lfm");
        record->State = states[i % 10];
        records.push_back(std::move(record));
    }
}

// The rows of both lists as standard items: what a QTreeWidget-style fill costs.
void FillStandardModels(QStandardItemModel* models[2], const TChangeListModel* lists[2]) {
    for (int side = 0; side < 2; ++side) {
        QStandardItemModel& model = *models[side];
        model.clear();
        model.setColumnCount(TChangeListModel::ColumnCount);
        for (int row = 0; row < lists[side]->rowCount(); ++row) {
            QList<QStandardItem*> items;
            items << new QStandardItem(BrimlowImage(row % ImageCount), QString());
            for (int column = 1; column < TChangeListModel::ColumnCount; ++column) {
                items << new QStandardItem(lists[side]->Text(row, column));
            }
            model.appendRow(items);
        }
    }
}

// Step name and its times, in the order the steps ran.
using TFigures = std::vector<std::pair<std::string, std::vector<double>>>;

void Record(TFigures& figures, const char* step, double milliseconds) {
    auto found = std::find_if(figures.begin(), figures.end(),
                              [step](const auto& entry) { return entry.first == step; });
    if (found == figures.end()) {
        figures.push_back({step, {}});
        found = figures.end() - 1;
    }
    found->second.push_back(milliseconds);
}

// One run of every step on a fresh window.
void Measure(const QString& settingsFile, TFigures& figures) {
    TSettingsIni settings(settingsFile.toStdString());
    TBrimlowMainForm form(settings);
    form.show();
    MakeRecords(form.StatusList);
    auto time = [&figures](const char* step, const std::function<void()>& work) {
        Record(figures, step, Milliseconds(work));
    };
    time("fill both lists", [&form] { form.FillChangeLists(); });
    time("first draw", [&form] { form.grab(); });
    time("sort by \"File Name\" + draw", [&form] {
        emit form.remoteView->header()->sectionClicked(TChangeListModel::colFileName);
        form.grab();
    });
    time("select all, move to the other list", [&form] {
        form.remoteView->selectAll();
        form.SetSelectedAction(TFileAction::faUpload);
        form.grab();
    });
    time("select all, change action in place", [&form] {
        form.localView->selectAll();
        form.SetSelectedAction(TFileAction::faDeleteLocal);
        form.grab();
    });
    time("refill with a mask + draw", [&form] {
        form.chkHideNewFiles->setChecked(true);
        form.editMasks->setText("*.lfm");
        form.grab();
    });
    QStandardItemModel remote, local;
    QStandardItemModel* models[2] = {&remote, &local};
    const TChangeListModel* lists[2] = {static_cast<TChangeListModel*>(form.remoteView->model()),
                                        static_cast<TChangeListModel*>(form.localView->model())};
    form.FillChangeLists();
    time("standard items: fill both", [&] { FillStandardModels(models, lists); });
}

}  // namespace

int main(int argc, char** argv) {
    if (getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QTemporaryDir folder;
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    TFigures figures;
    for (int run = 0; run < runs; ++run) {
        Measure(folder.filePath("brimlow.cfg"), figures);
    }
    std::printf("changes page, %d records, median of %d runs, milliseconds\n", RecordCount, runs);
    for (const auto& [step, values] : figures) {
        std::printf("  %-38s %9.1f\n", step.c_str(), Median(values));
    }
    std::printf("  fill: item model / standard items = %.3f\n",
                Median(figures.front().second) / Median(figures.back().second));
    return 0;
}
