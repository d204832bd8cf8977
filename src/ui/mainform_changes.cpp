// The changes page: two change lists, actions, filters and "Do It!".
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/mainform.h"

namespace brimlow {

struct TChangesPage {};

void TChangesPageDeleter::operator()(TChangesPage* page) const {
    delete page;
}

namespace {
template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(name);
    return object;
}

QTreeView* ChangeList(QWidget* parent, const char* name) {
    auto* view = Named(new QTreeView(parent), name);
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setUniformRowHeights(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* model = new QStandardItemModel(0, 6, view);
    model->setHorizontalHeaderLabels(
        {"", "File Name", "Extension", "Action", "Directroy", "Status"});
    view->setModel(model);
    return view;
}
}  // namespace

void TBrimlowMainForm::BuildChangesPage() {
    Changes.reset(new TChangesPage);
    Panel2 = Named(new QWidget(pageChanges), "Panel2");
    Panel2->setFixedHeight(110);
    btnRemToLoc = Named(new QPushButton(Panel2), "btnRemToLoc");
    btnDelRem = Named(new QPushButton(Panel2), "btnDelRem");
    btnLocToRem = Named(new QPushButton(Panel2), "btnLocToRem");
    btnDelLoc = Named(new QPushButton(Panel2), "btnDelLoc");
    btnDoIt = Named(new QPushButton(Panel2), "btnDoIt");
    btnCompare = Named(new QPushButton(Panel2), "btnCompare");
    btnRefresh = Named(new QPushButton(Panel2), "btnRefresh");
    btnRemToLoc->move(10, 4);
    btnDelRem->move(100, 4);
    btnLocToRem->move(10, 34);
    btnDelLoc->move(100, 34);
    for (QPushButton* button : {btnDoIt, btnCompare, btnRefresh}) {
        button->move(0, 4);
    }
    chkHideNewDirs =
        Named(new QCheckBox("Hide un-versioned directories", Panel2), "chkHideNewDirs");
    chkHideNewDirs->move(10, 64);
    chkHideNewFiles =
        Named(new QCheckBox("Hide un-versioned files, except for:", Panel2), "chkHideNewFiles");
    chkHideNewFiles->move(10, 86);
    editMasks = Named(new QLineEdit(Panel2), "editMasks");

    Splitter1 = Named(new QSplitter(Qt::Horizontal, pageChanges), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    remoteView = ChangeList(Splitter1, "remoteView");
    localView = ChangeList(Splitter1, "localView");
    Splitter1->setSizes({347, 1044 - 347});
    auto* layout = new QVBoxLayout(pageChanges);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel2);
    layout->addWidget(Splitter1, 1);

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    MenuItem7 = nullptr;
    connect(btnRefresh, &QPushButton::clicked, this, &TBrimlowMainForm::RefreshProject);
    connect(Splitter1, &QSplitter::splitterMoved, this, &TBrimlowMainForm::Splitter1Moved);
}

void TBrimlowMainForm::FillChangeLists() {}
void TBrimlowMainForm::SetSelectedAction(TFileAction) {}
void TBrimlowMainForm::UpdateDoItButton() {}
bool TBrimlowMainForm::ApplyView(QTreeView*) {
    return false;
}
void TBrimlowMainForm::DoIt() {}
void TBrimlowMainForm::SelectAll() {}
void TBrimlowMainForm::CompareSelected() {}
void TBrimlowMainForm::RunComparer(const QString&, const QString&) {}

}  // namespace brimlow
