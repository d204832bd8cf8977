// The history page: the project's change log.
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <memory>

#include "core/changedpaths.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "ui/dialogs/mergedialog.h"
#include "ui/historyfilter.h"
#include "ui/historymodel.h"
#include "ui/mainform.h"

namespace brimlow {

// The log rows, the filter the view shows them through, and the page's handler.
struct THistoryPage : QObject {
    // The page only borrows the window and works on its widgets through this reference; the window
    // in turn holds the page in History.
    explicit THistoryPage(TBrimlowMainForm& form) : Form(form) {}

    TBrimlowMainForm& Form;
    // Model and Filter are null until BuildHistoryPage sets them. The methods that use them do not
    // check, so none may run before that.
    THistoryModel* Model = nullptr;
    THistoryFilter* Filter = nullptr;
    QString Failure;             // why the last read ended early; empty when it did not
    // At most one of Path and LineUrl is filled: ShowHistoryOf and ShowHistoryOfLine set one and
    // clear the other. With both empty the whole project is shown.
    std::string Path;            // the item whose history is shown; empty for the project
    std::string LineUrl;         // the other line whose history is shown; empty for none
    // RefreshHistory puts -1 here to begin a new read; after a page it is one below the oldest
    // revision read, so pages neither overlap nor leave a gap.
    std::int32_t NextFrom = -1;  // the newest revision of the next page
    bool HasMore = false;        // the last page was full: older revisions may follow

    // A selected row shows its details in Memo3; without one they stay.
    void listviewLogChange();
};

void THistoryPage::listviewLogChange() {
    // Several rows can be selected while another line's history is shown. The details are then
    // those of the first index Qt returns, which need not be the topmost row.
    QModelIndexList rows = Form.listviewLog->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return;
    }
    // The selected row counts among the rows the filter lets through, so it must be mapped back:
    // with a search text, row 0 of the view may be row 7 of the model.
    if (const TChangeLog* record = Model->Record(Filter->mapToSource(rows[0]).row())) {
        Form.Memo3->setPlainText(ChangeLogDetails(*record));
        Form.listLogPaths->clear();
        for (const TChangedPath& changed : ChangedPaths(*record)) {
            const QString path =
                QString::fromUtf8(changed.Path.data(), qsizetype(changed.Path.size()));
            auto* item = new QListWidgetItem(
                QString::fromUtf8(changed.Mark.data(), qsizetype(changed.Mark.size())) + " " + path,
                Form.listLogPaths);
            // The comparison and Blame read the path and the revision from these two roles. The
            // item's text cannot serve them, as it starts with the mark.
            item->setData(Qt::UserRole, path);
            item->setData(Qt::UserRole + 1, QString::fromStdString(record->Revision));
        }
    }
}

// Defined here because THistoryPage is a complete type in this place; deleting it where only its
// name is known would not run its destructor properly.
void THistoryPageDeleter::operator()(THistoryPage* page) const {
    delete page;
}

namespace {

constexpr int ColumnWidths[] = {100, 100, 100, 300};
// Revisions read at a time: the first page of a long history is quickly there.
constexpr std::int32_t HistoryPageSize = 200;

std::int32_t RevisionNumber(const TChangeLog& record) {
    // from_chars leaves the 0 in place when the text does not start with a number or the number
    // does not fit. Such a record sorts first in a selection, and as the last of a page it ends
    // the paging.
    std::int32_t revision = 0;
    std::from_chars(record.Revision.data(), record.Revision.data() + record.Revision.size(),
                    revision);
    return revision;
}

// The status bar's word on a page of the history read.
QString HistoryReadText(std::size_t read) {
    return read == 1 ? Tr("History: 1 revision read") : Tr("History: %1 revisions read").arg(read);
}

}  // namespace

void TBrimlowMainForm::BuildHistoryPage() {
    // The page object comes first, because the model, the filter and the connections below are
    // reached through it.
    History.reset(new THistoryPage(*this));
    auto* strip = new QWidget(pageHistory);
    Label4 = Named(new QLabel(TrNoop("Search:"), strip), "Label4");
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
    // The view must have its model before the widths are set, since the header has no sections
    // until then. Setting a model also gives the view a new selection model, so the connections to
    // selectionChanged have to be made after this line.
    listviewLog->setModel(History->Filter);
    for (int column = 0; column < int(std::size(ColumnWidths)); ++column) {
        listviewLog->header()->resizeSection(column, ColumnWidths[column]);
    }
    // A date as wide as dates get in the user's locale fits its column.
    const QString widestDate = LocalDateText("2000-12-28T20:58:58.000000Z");
    // The fixed width is a minimum and 24 pixels are added to the text: a date 130 pixels wide
    // makes the column 154 wide, while one of 70 leaves it at 100.
    listviewLog->header()->resizeSection(
        2,
        std::max(ColumnWidths[2], listviewLog->fontMetrics().horizontalAdvance(widestDate) + 24));
    Memo3 = Named(new QPlainTextEdit(Splitter4), "Memo3");
    Memo3->setReadOnly(true);
    Splitter4->setSizes({300, 123});
    auto* layout = new QVBoxLayout(pageHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
    layout->addWidget(Splitter4, 1);
    // The page is the context object of these connections, so Qt drops them when it is destroyed
    // and no handler runs on a deleted page.
    THistoryPage* page = History.get();
    connect(btnLogRefresh, &QPushButton::clicked, page, [this] { RefreshHistory(); });
    connect(editFilterLog, &QLineEdit::textChanged, page,
            [page](const QString& text) { page->Filter->SetText(text); });
    connect(listviewLog->selectionModel(), &QItemSelectionModel::selectionChanged, page,
            [page] { page->listviewLogChange(); });
    // Comes last, as it inserts into the layout and the splitter made above and moves Memo3.
    BuildHistoryPaging();
}

// The row under the search strip (the item shown, what is loaded, TrNoop("Load more"))
// and the changed paths beside the details, each comparable with the revision
// before.
void TBrimlowMainForm::BuildHistoryPaging() {
    auto* row = Named(new QWidget(pageHistory), "Panel6");
    lblHistoryPath = Named(new QLabel(row), "lblHistoryPath");
    // Plain text keeps a path that looks like markup from being rendered as such.
    lblHistoryPath->setTextFormat(Qt::PlainText);
    btnHistoryAll = Named(new QPushButton(TrNoop("Whole project"), row), "btnHistoryAll");
    btnHistoryLine = Named(new QPushButton(TrNoop("Other line…"), row), "btnHistoryLine");
    btnHistoryLine->setToolTip(
        Tr("Show the history of a branch, a tag or trunk, to merge "
           "revisions of it into the working copy"));
    btnLogMerge = Named(new QPushButton(TrNoop("Merge into working copy…"), row), "btnLogMerge");
    lblLogStatus = Named(new QLabel(row), "lblLogStatus");
    btnLogMore = Named(new QPushButton(TrNoop("Load more"), row), "btnLogMore");
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 0, 4, 0);
    rowLayout->addWidget(lblHistoryPath);
    rowLayout->addWidget(btnHistoryAll);
    rowLayout->addWidget(btnHistoryLine);
    rowLayout->addWidget(btnLogMerge);
    rowLayout->addStretch(1);
    rowLayout->addWidget(lblLogStatus);
    rowLayout->addWidget(btnLogMore);
    // Index 1 lies between the search strip and the splitter. The cast relies on BuildHistoryPage
    // having given the page a QVBoxLayout.
    static_cast<QVBoxLayout*>(pageHistory->layout())->insertWidget(1, row);
    auto* details = Named(new QSplitter(Qt::Horizontal), "Splitter5");
    // The inner splitter has no parent until it is inserted here. Adding Memo3 to it then takes
    // Memo3 out of Splitter4, which is left with the log above and the details below.
    Splitter4->insertWidget(1, details);
    details->addWidget(Memo3);
    listLogPaths = Named(new QListWidget(details), "listLogPaths");
    listLogPaths->setToolTip(TrNoop("Double-click a file to compare it with the revision before"));
    details->setSizes({600, 400});
    // The sizes are set again because the children of Splitter4 have changed since
    // BuildHistoryPage set them.
    Splitter4->setSizes({300, 123});
    THistoryPage* page = History.get();
    connect(btnHistoryAll, &QPushButton::clicked, page, [this] { ShowHistoryOf({}); });
    connect(btnHistoryLine, &QPushButton::clicked, page, [this] { ChooseHistoryLine(); });
    connect(btnLogMerge, &QPushButton::clicked, page, [this] { MergeFromHistory(); });
    connect(listviewLog->selectionModel(), &QItemSelectionModel::selectionChanged, page,
            [this] { btnLogMerge->setEnabled(listviewLog->selectionModel()->hasSelection()); });
    connect(btnLogMore, &QPushButton::clicked, page, [this] { LoadMoreHistory(); });
    // This runs after the filter's own connection to the same signal, because Qt calls slots in
    // the order they were connected. The note therefore counts the rows that match the new text.
    connect(editFilterLog, &QLineEdit::textChanged, page, [this] { UpdateHistoryNote(); });
    connect(listviewLog->verticalScrollBar(), &QScrollBar::valueChanged, page, [this](int value) {
        // Reaching the end of the list loads the next page. A list too short to scroll has maximum
        // 0, and the test for a value above 0 keeps it from asking. The timer delays the call
        // until the scroll bar has finished its own handling; LoadMoreHistory decides whether
        // there is anything to read.
        if (value > 0 && value == listviewLog->verticalScrollBar()->maximum()) {
            QTimer::singleShot(0, this, &TBrimlowMainForm::LoadMoreHistory);
        }
    });
    BuildLogPathsMenu();
    connect(listLogPaths, &QListWidget::itemActivated, page, [this](QListWidgetItem* item) {
        RunComparer(editProjectPath->currentText(), item->data(Qt::UserRole).toString(),
                    {TComparisonKind::ckRevision, item->data(Qt::UserRole + 1).toInt()});
    });
    // Brings the new widgets into their first state: no path shown, merging hidden and "Load more"
    // disabled.
    UpdateHistoryNote();
}

// The changed paths' context menu: TrNoop("Blame") of a file as it was in that revision.
void TBrimlowMainForm::BuildLogPathsMenu() {
    LogPathsMenu = Named(new QMenu(listLogPaths), "LogPathsMenu");
    mnuLogPathBlame = Named(LogPathsMenu->addAction(TrNoop("Blame")), "mnuLogPathBlame");
    connect(mnuLogPathBlame, &QAction::triggered, History.get(), [this] {
        if (QListWidgetItem* item = listLogPaths->currentItem()) {
            const int revision = item->data(Qt::UserRole + 1).toInt();
            // The revision is given as the peg too, so the path is looked up under the name it had
            // then, even if the file was moved or deleted later.
            OpenBlame({.Path = item->data(Qt::UserRole).toString().toStdString(),
                       .Peg = revision,
                       .Revision = std::to_string(revision)});
        }
    });
    listLogPaths->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listLogPaths, &QWidget::customContextMenuRequested, History.get(),
            [this](const QPoint& at) {
                // There is no item under the pointer in the empty part of the list, and no menu
                // then. Otherwise the item is made current first, because the menu's handler works
                // on the current item.
                if (QListWidgetItem* item = listLogPaths->itemAt(at)) {
                    listLogPaths->setCurrentItem(item);
                    LogPathsMenu->popup(listLogPaths->viewport()->mapToGlobal(at));
                }
            });
}

void TBrimlowMainForm::ShowHistoryOf(const QString& path) {
    // Tested before anything is changed: RefreshHistory does nothing while the window is busy, so
    // the new path would otherwise stand beside the old rows.
    if (IsBusy()) {
        return;
    }
    History->Path = path.toStdString();
    History->LineUrl.clear();
    Notebook2->setCurrentWidget(pageHistory);
    RefreshHistory();
}

void TBrimlowMainForm::ShowHistoryOfLine(const std::string& url) {
    if (IsBusy()) {
        return;
    }
    History->Path.clear();
    History->LineUrl = url;
    Notebook2->setCurrentWidget(pageHistory);
    RefreshHistory();
}

std::vector<TRevisionNote> TBrimlowMainForm::SelectedHistoryRevisions() const {
    std::vector<TRevisionNote> notes;
    for (const QModelIndex& row : listviewLog->selectionModel()->selectedRows()) {
        if (const TChangeLog* record =
                History->Model->Record(History->Filter->mapToSource(row).row())) {
            notes.push_back({.Revision = RevisionNumber(*record),
                             .Author = record->Author,
                             .Date = record->Date,
                             .Summary = MessageSummary(record->Message)});
        }
    }
    // Qt promises no order for selected rows. The numbers are compared as integers, so 9 comes
    // before 10, and a selection of 45, 12 and 30 is returned as 12, 30, 45.
    std::sort(notes.begin(), notes.end(), [](const TRevisionNote& a, const TRevisionNote& b) {
        return a.Revision < b.Revision;
    });
    return notes;
}

// Cherry-picking: the revisions selected of another line, in the Merge dialog.
void TBrimlowMainForm::MergeFromHistory() {
    std::vector<TRevisionNote> picked = SelectedHistoryRevisions();
    const QString source = QString::fromStdString(History->LineUrl);
    // The source is empty unless another line's history is shown, so revisions of the project's
    // own history are never offered for merging here.
    if (picked.empty() || source.isEmpty()) {
        return;
    }
    ReadLinesThen(true, [this, source, picked](const TLineChoices& choices,
                                               const std::vector<std::string>& changes) {
        RunMergeDialog(choices, changes,
                       [&](TMergeDialog& dialog) { dialog.PickRevisions(source, picked); });
    });
}

void TBrimlowMainForm::LoadMoreHistory() {
    // The button and the scroll bar both lead here, so a request may come when a read is running
    // or nothing older is left; it is then dropped.
    if (History->HasMore && !IsBusy()) {
        ReadHistoryPage();
    }
}

// The page is read on the worker; rows read before a failure are shown with it.
void TBrimlowMainForm::ReadHistoryPage() {
    // Shared by the two functions below: the worker fills the list, and the end function takes the
    // records out of it.
    auto records = std::make_shared<TChangeLogList>();
    const TLogQuery query{History->Path, History->NextFrom, HistoryPageSize, History->LineUrl};
    StartWork(
        Tr("Reading the history, please wait"),
        [query, records](TSVNVersionControl& vc) { vc.GetLogPage(query, *records); },
        [this, records](const TOperationOutcome& outcome) {
            // Counted before Append, which is handed the list by move and may leave it empty.
            const std::size_t read = records->size();
            std::int32_t last = records->empty() ? 0 : RevisionNumber(*records->back());
            // A full page of 200 whose last record is revision 801 means more may follow, from 800
            // on. A shorter page, one that reaches revision 1, or a read that failed or was
            // cancelled ends the paging until the next refresh.
            History->HasMore = outcome.Done() && read == std::size_t(HistoryPageSize) && last > 1;
            History->NextFrom = last - 1;
            History->Model->Append(std::move(*records));
            History->Failure = outcome.Done()        ? QString()
                               : outcome.Cancelled() ? Tr("reading was cancelled")
                                                     : Tr(outcome.Reason);
            // Has to follow the lines above, because the note is made from the row count, HasMore
            // and Failure.
            UpdateHistoryNote();
            ReportOutcome(Tr("History"), outcome, HistoryReadText(read), false);
        });
}

void TBrimlowMainForm::UpdateHistoryNote() {
    // Everything here is derived anew from the page's state and the search text, so the method can
    // be called after any change to them. If both a line and a path were set, the line would win.
    const bool line = !History->LineUrl.empty();
    const bool onePath = !History->Path.empty() || line;
    lblHistoryPath->setText(
        onePath ? Tr("History of %1").arg(ShownQName(line ? History->LineUrl : History->Path))
                : QString());
    lblHistoryPath->setVisible(onePath);
    btnHistoryAll->setVisible(onePath);
    // Revisions of another line are picked together to be merged here.
    btnLogMerge->setVisible(line);
    btnLogMerge->setEnabled(listviewLog->selectionModel()->hasSelection());
    listviewLog->setSelectionMode(line ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    btnLogMore->setEnabled(History->HasMore);
    const int loaded = History->Model->rowCount();
    QString note = loaded == 1 ? Tr("1 revision loaded") : Tr("%1 revisions loaded").arg(loaded);
    if (!editFilterLog->text().isEmpty()) {
        // With 200 revisions loaded, 3 matching and more to come, the note reads "3 of 200 loaded
        // revisions match; the search covers only the loaded revisions".
        note = Tr("%1 of %2 loaded revisions match").arg(History->Filter->rowCount()).arg(loaded);
        if (History->HasMore) {
            note = Tr("%1; the search covers only the loaded revisions").arg(note);
        }
    } else if (History->HasMore) {
        note = Tr("%1; older ones with \"Load more\"").arg(note);
    }
    if (!History->Failure.isEmpty()) {
        // Both values go in with one call of arg, so a "%1" inside the failure text is not taken
        // for a placeholder.
        note = Tr("%1; the history could not be read further: %2").arg(note, History->Failure);
    }
    lblLogStatus->setText(note);
}

void TBrimlowMainForm::RefreshHistory() {
    if (IsBusy()) {
        return;
    }
    // ReadHistoryPage appends to the model, so the old rows must be gone before the first page
    // arrives.
    ClearHistoryList();
    History->NextFrom = -1;
    History->HasMore = false;
    History->Failure.clear();
    ReadHistoryPage();
}

void TBrimlowMainForm::ClearHistoryList() {
    // Removes the rows and nothing else: NextFrom, HasMore and Failure keep their values, and a
    // caller that starts a new read resets them as RefreshHistory does.
    History->Model->Clear();
}

}  // namespace brimlow
