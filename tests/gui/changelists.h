// Helpers for the tests of the changes page: reading the rows of a change list,
// clicking them, and a working copy with one item of every state.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "support/guitest.h"
#include "ui/changelistmodel.h"

namespace brimlow::test {

// One row as the user sees it.
struct TShownRow {
    std::string Path;  // the "Directroy" column followed by the "File Name" column
    std::string Action;
    std::string Status;
    int Image;
    std::string Extension;
};

inline std::string Cell(const QTreeView* view, int row, int column) {
    return view->model()->index(row, column).data().toString().toStdString();
}

inline std::vector<TShownRow> Rows(const QTreeView* view) {
    using M = TChangeListModel;
    std::vector<TShownRow> rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        rows.push_back({Cell(view, row, M::colDirectory) + Cell(view, row, M::colFileName),
                        Cell(view, row, M::colAction), Cell(view, row, M::colStatus),
                        view->model()->index(row, 0).data(M::ImageIndexRole).toInt(),
                        Cell(view, row, M::colExtension)});
    }
    return rows;
}

inline std::vector<std::string> Paths(const QTreeView* view) {
    std::vector<std::string> paths;
    for (const TShownRow& row : Rows(view)) {
        paths.push_back(row.Path);
    }
    return paths;
}

inline int RowOf(const QTreeView* view, const std::string& path) {
    std::vector<std::string> paths = Paths(view);
    auto found = std::find(paths.begin(), paths.end(), path);
    return found == paths.end() ? -1 : int(found - paths.begin());
}

inline QPoint RowCentre(QTreeView* view, const std::string& path) {
    int row = RowOf(view, path);
    EXPECT_GE(row, 0) << path;
    QModelIndex index = view->model()->index(row, TChangeListModel::colFileName);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// Clicks the row of `path` as the user would (Ctrl adds to the selection).
inline void ClickRow(QTreeView* view, const std::string& path,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, RowCentre(view, path));
}

// Double-clicks the row of `path`: press, release, double click, release, as
// the window system delivers them.
inline void DoubleClickRow(QTreeView* view, const std::string& path) {
    QPoint at = RowCentre(view, path);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

inline std::vector<std::string> SelectedPaths(const QTreeView* view) {
    std::vector<std::string> paths;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
        paths.push_back(Rows(view).at(index.row()).Path);
    }
    return paths;
}

inline void ShowWindow(TBrimlowMainForm& form) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

// Prepares sandbox.Local so that a scan sees one item of each state; the three
// kept folders are "newdir" (added remotely), "newlocal" (new here) and
// "dir-rm" (deleted here).
inline void BuildOneOfEachState(TSvnSandbox& box) {
    for (const char* name : {"remote.txt", "both.txt", "local.txt", "propsr.txt", "propsl.txt",
                             "propsb.txt", "gone.txt", "dir-rm/x.txt"}) {
        box.Write(box.Other, name, std::string(name) + "\n");
    }
    box.CommitAll(box.Other, "base");
    box.Update(box.Local);
    box.Write(box.Other, "remote.txt", "changed remotely\n");
    box.Write(box.Other, "both.txt", "changed remotely\n");
    box.Svn(box.Other, {"propset", "-q", "color", "red", "propsr.txt", "propsb.txt"});
    box.Svn(box.Other, {"rm", "-q", "gone.txt"});
    box.Write(box.Other, "newdir/n1.txt", "new\n");
    box.CommitAll(box.Other, "incoming");
    box.Write(box.Local, "both.txt", "changed locally\n");
    box.Write(box.Local, "local.txt", "changed locally\n");
    box.Svn(box.Local, {"propset", "-q", "color", "blue", "propsl.txt", "propsb.txt"});
    box.Write(box.Local, "newlocal/a.txt", "mine\n");
    std::filesystem::remove_all(box.Local + "/dir-rm");
}

}  // namespace brimlow::test
