// The history page: the project's change log.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/historymodel.h"
#include "ui/named.h"
#include "ui/mainform.h"
#include "ui/showerrors.h"

namespace brimlow {

// The log rows, the filter the view shows them through, and the page's handler.
struct THistoryPage {
    explicit THistoryPage(TBrimlowMainForm& form) : Form(form) {}

    TBrimlowMainForm& Form;
    THistoryModel* Model = nullptr;
    THistoryFilter* Filter = nullptr;
    bool Reading = false;  // a refresh runs; a second one waits for the next click
    QObject Connections;   // ends the handler's connection with the page

    // A selected row shows its details in Memo3; without one they stay.
    void listviewLogChange();
};

void THistoryPage::listviewLogChange() {
    QModelIndexList rows = Form.listviewLog->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    if (const TChangeLog* record = Model->Record(Filter->mapToSource(rows[0]).row())) {
        Form.Memo3->setPlainText(ChangeLogDetails(*record));
    }
}

void THistoryPageDeleter::operator()(THistoryPage* page) const {
    delete page;
}

namespace {

constexpr int ColumnWidths[] = {100, 100, 100, 300};

}  // namespace

void TBrimlowMainForm::BuildHistoryPage() {
    History.reset(new THistoryPage(*this));
    auto* strip = new QWidget(pageHistory);
    Label4 = Named(new QLabel("Search:", strip), "Label4");
    editFilterLog = Named(new QLineEdit(strip), "editFilterLog");
    editFilterLog->setMaximumWidth(300);
    Label4->setBuddy(editFilterLog);
    btnLogRefresh = Named(new QPushButton(strip), "btnLogRefresh");
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(PanelMargin, 4, PanelMargin, 4);
    row->addWidget(Label4);
    row->addWidget(editFilterLog, 1);
    row->addStretch(1);
    row->addWidget(btnLogRefresh);
    Splitter4 = Named(new QSplitter(Qt::Vertical, pageHistory), "Splitter4");
    listviewLog = Named(new QTreeView(Splitter4), "listviewLog");
    listviewLog->setRootIsDecorated(false);
    listviewLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listviewLog->setSelectionMode(QAbstractItemView::SingleSelection);
    listviewLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    listviewLog->setUniformRowHeights(true);
    listviewLog->setSortingEnabled(false);
    History->Model = new THistoryModel(listviewLog);
    History->Filter = new THistoryFilter(History->Model, listviewLog);
    listviewLog->setModel(History->Filter);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column) {
        listviewLog->header()->resizeSection(column, ColumnWidths[column]);
    }
    Memo3 = Named(new QPlainTextEdit(Splitter4), "Memo3");
    Memo3->setReadOnly(true);
    Splitter4->setSizes({300, 123});
    auto* layout = new QVBoxLayout(pageHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addWidget(Splitter4, 1);
    connect(btnLogRefresh, &QPushButton::clicked, this, &TBrimlowMainForm::RefreshHistory);
    connect(editFilterLog, &QLineEdit::textChanged, History->Filter, &THistoryFilter::SetText);
    THistoryPage* page = History.get();
    connect(listviewLog->selectionModel(), &QItemSelectionModel::selectionChanged,
            &page->Connections, [page] { page->listviewLogChange(); });
}

void TBrimlowMainForm::RefreshHistory() {
    if (History->Reading) {
        return;
    }
    TMainThreadWork work(*this);
    History->Reading = true;
    ClearHistoryList();
    RunShowingErrors([this] {
        TChangeLogList records;
        CreateVersionControl()->GetLog(records);
        History->Model->Append(std::move(records));
    });
    History->Reading = false;
}

void TBrimlowMainForm::ClearHistoryList() {
    History->Model->Clear();
}

}  // namespace brimlow
