// The project view: the scanned items as a folder tree, with property editing.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/mainform.h"

namespace brimlow {

struct TProjectPage {};

void TProjectPageDeleter::operator()(TProjectPage* page) const {
    delete page;
}

namespace {
template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(name);
    return object;
}
}  // namespace

void TBrimlowMainForm::BuildProjectPage() {
    Project.reset(new TProjectPage);
    Panel4 = Named(new QWidget(pageProjectView), "Panel4");
    Panel4->setFixedHeight(34);
    btnViewRefresh = Named(new QPushButton(Panel4), "btnViewRefresh");
    Splitter2 = Named(new QSplitter(Qt::Horizontal, pageProjectView), "Splitter2");
    treeProjectView = Named(new QTreeView(Splitter2), "treeProjectView");
    treeProjectView->setHeaderHidden(true);
    treeProjectView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Panel3 = Named(new QWidget(Splitter2), "Panel3");
    Label5 = Named(new QLabel(Panel3), "Label5");
    editControlPath = Named(new QLineEdit(Panel3), "editControlPath");
    listPropNames = Named(new QListWidget(Panel3), "listPropNames");
    Memo4 = Named(new QPlainTextEdit(Panel3), "Memo4");
    btnPropChange = Named(new QPushButton(Panel3), "btnPropChange");
    btnPropChangeRec = Named(new QPushButton(Panel3), "btnPropChangeRec");
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(Label5);
    pathRow->addWidget(editControlPath, 1);
    auto* valueColumn = new QVBoxLayout;
    valueColumn->addWidget(Memo4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPropChange);
    buttons->addWidget(btnPropChangeRec);
    buttons->addStretch(1);
    valueColumn->addLayout(buttons);
    auto* lists = new QHBoxLayout;
    lists->addWidget(listPropNames, 1);
    lists->addLayout(valueColumn, 2);
    auto* panelLayout = new QVBoxLayout(Panel3);
    panelLayout->addLayout(pathRow);
    panelLayout->addLayout(lists, 1);
    Splitter2->setSizes({237, 1044 - 237});
    auto* layout = new QVBoxLayout(pageProjectView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel4);
    layout->addWidget(Splitter2, 1);
    connect(btnViewRefresh, &QPushButton::clicked, this, &TBrimlowMainForm::RefreshProject);
}

void TBrimlowMainForm::BuildProjectTree() {}
void TBrimlowMainForm::ChangeIgnoreRecursively(TFileStatus*, const QStringList&) {}

}  // namespace brimlow
