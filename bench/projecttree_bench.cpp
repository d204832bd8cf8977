// How long the project tree takes to build and draw for a large scan: 100,000
// records in 1,000 folders, in the order svn reports them and with each folder's
// files in no order (a scan that asks the repository), and 100,000 files side
// by side in the project folder. Compares the tree's own model with a
// QStandardItemModel holding the same nodes.
//
//   projecttree_bench [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "benchtime.h"
#include "ui/images.h"
#include "ui/projecttreemodel.h"

namespace {

using namespace brimlow;
using bench::Median;
using bench::Milliseconds;

void Add(TFileStatusList& records, std::string path, bool folder) {
    auto record = std::make_unique<TFileStatus>();
    record->Path = std::move(path);
    record->IsDirectory = folder;
    records.push_back(std::move(record));
}

// "." and 10 top folders of 99 sub-folders each, 100 files in every sub-folder.
TFileStatusList MakeNestedRecords() {
    TFileStatusList records;
    auto add = [&records](std::string path, bool folder) { Add(records, std::move(path), folder); };
    add(".", true);
    for (int top = 0; top < 10; ++top) {
        std::string topPath = "module" + std::to_string(top);
        add(topPath, true);
        for (int sub = 0; sub < 99; ++sub) {
            std::string subPath = topPath + "/unit" + std::to_string(sub);
            add(subPath, true);
            for (int file = 0; file < 100; ++file) {
                add(subPath + "/source" + std::to_string(file) + ".pas", false);
            }
        }
    }
    return records;
}

// The same tree with each folder's files in no order, as svn lists the items of
// a folder it compared with the repository.
TFileStatusList MakeShuffledRecords() {
    TFileStatusList records = MakeNestedRecords();
    std::mt19937 random(7);
    for (auto first = records.begin(); first != records.end();) {
        auto last = std::find_if(first, records.end(),
                                 [](const auto& record) { return record->IsDirectory; });
        std::shuffle(first, last, random);
        first = last == records.end() ? last : last + 1;
    }
    return records;
}

// "." and 100,000 files directly in it: every node is a top-level row.
TFileStatusList MakeFlatRecords() {
    TFileStatusList records;
    Add(records, ".", true);
    for (int file = 0; file < 100000; ++file) {
        Add(records, "source" + std::to_string(file) + ".pas", false);
    }
    return records;
}

// The same tree as standard items: what a QTreeWidget-style fill costs.
void FillStandardModel(QStandardItemModel& model, const TFileStatusList& records) {
    model.clear();
    std::map<std::string_view, QStandardItem*> folders;
    QIcon file = BrimlowImage(0);
    QIcon folder = BrimlowImage(5);
    for (TFileStatus* record : ProjectTreeOrder(records)) {
        std::string_view path = record->Path;
        std::size_t slash = path.rfind('/');
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        auto* item = new QStandardItem(record->IsDirectory ? folder : file,
                                       QString::fromUtf8(name.data(), qsizetype(name.size())));
        auto parent =
            slash == std::string_view::npos ? folders.end() : folders.find(path.substr(0, slash));
        (parent == folders.end() ? model.invisibleRootItem() : parent->second)->appendRow(item);
        if (record->IsDirectory && path != ".") {
            folders[path] = item;
        }
    }
}

struct TFigures {
    std::vector<double> Build, Draw, ExpandDraw;
};

// One build, first draw, and expand-all with draw, on a fresh view.
void Measure(QAbstractItemModel& model, const std::function<void()>& build, TFigures& figures) {
    QTreeView view;
    view.setHeaderHidden(true);
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(237, 560);
    figures.Build.push_back(Milliseconds(build));
    figures.Draw.push_back(Milliseconds([&view] { view.grab(); }));
    figures.ExpandDraw.push_back(Milliseconds([&view] {
        view.expandAll();
        view.grab();
    }));
}

void Report(const char* shape, const TFileStatusList& records, int runs) {
    TFigures tree, standard;
    for (int run = 0; run < runs; ++run) {
        TProjectTreeModel treeModel;
        Measure(
            treeModel, [&] { treeModel.Build(records); }, tree);
        QStandardItemModel standardModel;
        Measure(
            standardModel, [&] { FillStandardModel(standardModel, records); }, standard);
    }
    std::printf("%s: %zu records, median of %d runs, milliseconds\n", shape, records.size(), runs);
    std::printf("  %-26s %12s %14s %8s\n", "step", "tree model", "standard items", "ratio");
    auto row = [](const char* name, const std::vector<double>& a, const std::vector<double>& b) {
        std::printf("  %-26s %12.1f %14.1f %8.2f\n", name, Median(a), Median(b),
                    Median(a) / Median(b));
    };
    row("build", tree.Build, standard.Build);
    row("first draw (collapsed)", tree.Draw, standard.Draw);
    row("expand all + draw", tree.ExpandDraw, standard.ExpandDraw);
}

}  // namespace

int main(int argc, char** argv) {
    if (getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Report("1,000 folders", MakeNestedRecords(), runs);
    Report("1,000 folders, each in no order", MakeShuffledRecords(), runs);
    Report("one flat folder", MakeFlatRecords(), runs);
    return 0;
}
