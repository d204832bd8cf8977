// The history page: the project's change log.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/mainform.h"

namespace brimlow {

struct THistoryPage {};

void THistoryPageDeleter::operator()(THistoryPage* page) const {
    delete page;
}

namespace {
template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(name);
    return object;
}
}  // namespace

void TBrimlowMainForm::BuildHistoryPage() {
    History.reset(new THistoryPage);
    auto* strip = new QWidget(pageHistory);
    strip->setFixedHeight(34);
    Label4 = Named(new QLabel("Search:", strip), "Label4");
    Label4->move(8, 8);
    editFilterLog = Named(new QLineEdit(strip), "editFilterLog");
    editFilterLog->setGeometry(60, 5, 200, 24);
    btnLogRefresh = Named(new QPushButton(strip), "btnLogRefresh");
    Splitter4 = Named(new QSplitter(Qt::Vertical, pageHistory), "Splitter4");
    listviewLog = Named(new QTreeView(Splitter4), "listviewLog");
    listviewLog->setRootIsDecorated(false);
    listviewLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo3 = Named(new QPlainTextEdit(Splitter4), "Memo3");
    Memo3->setReadOnly(true);
    Splitter4->setSizes({300, 123});
    auto* layout = new QVBoxLayout(pageHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addWidget(Splitter4, 1);
}

void TBrimlowMainForm::RefreshHistory() {}
void TBrimlowMainForm::ClearHistoryList() {}

}  // namespace brimlow
