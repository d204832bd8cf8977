/*
 * Shows the revision behind each line of a file and lets the user step back to earlier revisions.
 * The form reads no blame itself: Request hands a query to OnBlame, and the answer comes in
 * through ShowResult, which fills the model or, on failure, leaves the old rows standing. In
 * between, Reading is set and blocks a step back. The tree's current row drives the details and
 * the step-back button, so a search or a new result updates both by moving that row.
 */
#include "ui/blameform.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/markedtext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "ui/blamemodel.h"
#include "ui/historymodel.h"

namespace brimlow {

namespace {

// Room around a column's content, in characters.
constexpr int ColumnPadding = 2;
constexpr int AuthorChars = 24;  // longer names are cut

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<TBlameLaunch> ParseBlameLaunch(const QStringList& args) {
    if (args.size() < 3 || args.size() > 4 || args[0] != "--blame" || args[1].isEmpty()) {
        return std::nullopt;
    }
    TBlameLaunch launch{args[2], {args[1].toStdString(), 0, {}, false}};
    if (args.size() == 4) {
        bool ok = false;
        const QString prefix = "--revision=";
        // `ok` stays false when the prefix is missing, so a foreign fourth argument is refused
        // just like a number that does not parse, such as "12x". "--revision=0" parses but fails
        // the range check.
        const int revision = args[3].startsWith(prefix) ? args[3].mid(prefix.size()).toInt(&ok) : 0;
        if (!ok || revision < 1) {
            return std::nullopt;
        }
        // In svn the peg revision says where the path is looked up, so a file renamed or deleted
        // since is still found under the name it had at that revision.
        launch.Query.Peg = revision;
        launch.Query.Revision = std::to_string(revision);
    }
    return launch;
}

// The order matters: BuildBody gives the model to the view and adds to the layout BuildTop made,
// Connect needs all the widgets and the view's selection model, and SetReading asks QueryBefore,
// which uses both view and model.
TBlameForm::TBlameForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    Named(this, "BlameForm");
    // The form deletes itself when closed, so it must be created with new, and a plain pointer
    // kept elsewhere dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    Model = new TBlameModel(this);
    BuildTop();
    BuildBody();
    Connect();
    SetReading(false);
    resize(1000, 700);
}

TBlameForm::~TBlameForm() = default;

void TBlameForm::BuildTop() {
    auto* strip = new QWidget(this);
    lblBlameFile = Named(new QLabel(strip), "lblBlameFile");
    lblBlameFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblBlameStatus = Named(new QLabel(strip), "lblBlameStatus");
    btnBlameCancel = Named(new QPushButton(TrNoop("Cancel"), strip), "btnBlameCancel");
    auto* searchLabel = Named(new QLabel(TrNoop("Search:"), strip), "lblBlameSearch");
    editBlameSearch = Named(new QLineEdit(strip), "editBlameSearch");
    editBlameSearch->setClearButtonEnabled(true);
    editBlameSearch->setMinimumWidth(180);
    editBlameSearch->setToolTip(TrNoop("Enter: next match; Shift+Enter: previous match"));
    searchLabel->setBuddy(editBlameSearch);
    btnBlameBefore =
        Named(new QPushButton(TrNoop("Blame the revision before"), strip), "btnBlameBefore");
    btnBlameBefore->setToolTip(
        TrNoop("Shows the file as it was before the selected line's revision"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 6, 8, 2);
    row->addWidget(lblBlameFile, 1);
    row->addWidget(lblBlameStatus);
    row->addWidget(btnBlameCancel);
    row->addSpacing(12);
    row->addWidget(searchLabel);
    row->addWidget(editBlameSearch);
    row->addWidget(btnBlameBefore);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip);
}

void TBlameForm::BuildBody() {
    splitBlame = Named(new QSplitter(Qt::Vertical, this), "splitBlame");
    viewBlame = Named(new QTreeView(splitBlame), "viewBlame");
    viewBlame->setRootIsDecorated(false);
    viewBlame->setUniformRowHeights(true);
    viewBlame->setAllColumnsShowFocus(true);
    viewBlame->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewBlame->setSelectionMode(QAbstractItemView::SingleSelection);
    viewBlame->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewBlame->setTextElideMode(Qt::ElideRight);
    // Without mouse tracking the view would emit `entered` only while a mouse button is held, and
    // the hover revision would not follow the pointer.
    viewBlame->setMouseTracking(true);
    viewBlame->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewBlame->setModel(Model);
    // FitTextColumn sets the width of the text column itself; Qt's own stretching would tie it to
    // the viewport instead of the longest line.
    viewBlame->header()->setStretchLastSection(false);
    // Leave and resize events of the area with the rows go to the viewport, not to the tree view,
    // so the filter has to sit there.
    viewBlame->viewport()->installEventFilter(this);
    memoBlameDetails = Named(new QPlainTextEdit(splitBlame), "memoBlameDetails");
    memoBlameDetails->setReadOnly(true);
    splitBlame->setStretchFactor(0, 4);
    splitBlame->setStretchFactor(1, 1);
    // The cast relies on BuildTop having installed a QVBoxLayout on the form.
    static_cast<QVBoxLayout*>(layout())->addWidget(splitBlame, 1);
}

void TBlameForm::Connect() {
    connect(btnBlameBefore, &QPushButton::clicked, this, [this] { BlameRevisionBefore(); });
    connect(btnBlameCancel, &QPushButton::clicked, this, [this] {
        if (OnCancel) {
            OnCancel();
        }
    });
    connect(editBlameSearch, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
    connect(editBlameSearch, &QLineEdit::textEdited, this, [this] {
        // Typing refines the match at the selected row before looking further.
        QModelIndex current = viewBlame->currentIndex();
        viewBlame->setCurrentIndex(current.isValid() ? Model->index(current.row() - 1, 0)
                                                     : current);
        FindNext(true);
    });
    editBlameSearch->installEventFilter(this);
    connect(viewBlame->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowSelected(); });
    connect(viewBlame, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        Model->SetHoverRevision(Model->RowRevision(index.row()));
    });
    // One shortcut each: Esc and Ctrl+W close the window.
    for (QKeySequence keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    }
}

bool TBlameForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewBlame->viewport() && event->type() == QEvent::Leave) {
        // `entered` comes only for items, so the pointer leaving the rows has to be caught here to
        // take the hover revision back.
        Model->SetHoverRevision(0);
    } else if (watched == viewBlame->viewport() && event->type() == QEvent::Resize) {
        FitTextColumn();
    } else if (watched == editBlameSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ShiftModifier)) {
            // The key press is consumed: passed on, it would make the line edit emit
            // returnPressed, and the forward search would follow the backward one.
            FindNext(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString TBlameForm::QueryCaption(const TBlameQuery& query) const {
    const QString path = Utf8(query.Path);
    if (query.Revision.empty()) {
        return Tr("%1 (working copy)").arg(path);
    }
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls a "%2" inside the path would be taken for the place of the revision.
    return Tr("%1 at revision %2").arg(path, Utf8(query.Revision));
}

void TBlameForm::Request(const TBlameQuery& query) {
    lblBlameFile->setText(QueryCaption(query));
    setWindowTitle(Tr("Blame - %1").arg(Utf8(query.Path)));
    // Set before the call, so that a result delivered while OnBlame still runs would end the
    // reading; set afterwards, it would start again with nothing left to end it.
    SetReading(true);
    if (!OnBlame || !OnBlame(query)) {
        SetReading(false);
        lblBlameStatus->setText(
            Tr("Brimlow is busy with another operation; try again when it has ended"));
    }
}

void TBlameForm::SetReading(bool reading) {
    Reading = reading;
    btnBlameCancel->setVisible(reading);
    btnBlameCancel->setEnabled(reading);
    // Ending a reading leaves the status alone, because Request and ShowResult write their own
    // outcome after it.
    if (reading) {
        lblBlameStatus->setText(Tr("Reading the blame, please wait"));
    }
    btnBlameBefore->setEnabled(!reading && QueryBefore().has_value());
}

// The rows shown stay: the blame asked for did not come.
void TBlameForm::ShowFailure(const TBlameResult& result) {
    const QString path = Utf8(result.Query.Path);
    // Request has already put up the caption of the blame that failed. While older rows are on
    // show, the label has to name the query they came from.
    if (Model->rowCount() > 0) {
        lblBlameFile->setText(QueryCaption(Model->Result().Query));
    }
    if (result.Outcome.Cancelled()) {
        lblBlameStatus->setText(Tr("Cancelled"));
    } else if (!result.Binary) {
        lblBlameStatus->setText(Tr("No blame"));
        memoBlameDetails->setPlainText(Tr("svn could not blame %1").arg(path) + "\n\n" +
                                       Utf8(result.Outcome.ErrorText()));
    } else {
        lblBlameStatus->setText(Tr("Binary file"));
        const QString question =
            Tr("%1 is a binary file, which svn does not blame. Blame it as text anyway?").arg(path);
        if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes) {
            // A copy of the failed query keeps its path and revisions, so the forced blame covers
            // the same state of the file.
            TBlameQuery query = result.Query;
            query.Force = true;
            Request(query);
        }
    }
}

void TBlameForm::ShowResult(TBlameResult result) {
    SetReading(false);
    if (!result.Outcome.Done()) {
        // For a binary file this may start a new request, so the reading state must not be touched
        // after it.
        ShowFailure(result);
        return;
    }
    // Taken before the rows are replaced, so the user stays near the same place when stepping
    // back. Without a current row, row() is -1 and the first row is used.
    const int keepRow = std::max(0, viewBlame->currentIndex().row());
    lblBlameFile->setText(QueryCaption(result.Query));
    // `result` is moved from here, so the code below reads the model's copy.
    Model->SetResult(std::move(result));
    SizeColumns();
    const int lines = Model->rowCount();
    const auto revisions = static_cast<int>(Model->Result().Revisions.size());
    lblBlameStatus->setText(
        (lines == 1 ? Tr("%1 line") : Tr("%1 lines")).arg(lines) + ", " +
        (revisions == 1 ? Tr("%1 revision") : Tr("%1 revisions")).arg(revisions));
    if (Model->rowCount() > 0) {
        // The new text may be shorter: row 120 kept for a file that now has 90 lines becomes row
        // 89.
        const QModelIndex row = Model->index(std::min(keepRow, Model->rowCount() - 1), 0);
        viewBlame->setCurrentIndex(row);
        viewBlame->scrollTo(row, QAbstractItemView::PositionAtCenter);
    } else {
        memoBlameDetails->setPlainText(Tr("The file is empty."));
    }
    // ShowSelected sets this too, but it runs only when the current row changes, which need not
    // happen here.
    btnBlameBefore->setEnabled(QueryBefore().has_value());
}

// Measured from the content's extremes, never row by row: a file may have
// 25,000 lines.
void TBlameForm::SizeColumns() {
    const QFontMetrics metrics(viewBlame->font());
    const int advance = std::max(1, metrics.horizontalAdvance('0'));
    std::int32_t newest = 0;
    int author = 1;
    for (const auto& record : Model->Result().Revisions) {
        // std::stoi throws on text that does not start with a number, so each record must carry a
        // numeric revision.
        newest = std::max<std::int32_t>(newest, std::stoi(record->Revision));
        author = std::max(author, static_cast<int>(Utf8(record->Author).size()));
    }
    // Widths in characters, listed in the order of the model's columns. With 1,200 lines the first
    // is 4, and with the padding it takes 6 digit widths unless its title needs more. The author
    // column has room for "not committed" even when the names are shorter, up to the cap of
    // AuthorChars. One sample date stands for the dates of all rows.
    const int chars[TBlameModel::bcCount] = {
        static_cast<int>(QString::number(Model->rowCount()).size()),
        static_cast<int>(QString::number(newest).size()),
        std::min(AuthorChars, std::max(author, static_cast<int>(Tr("not committed").size()))),
        static_cast<int>(LocalDateText("2000-12-28T23:59:59.000000Z").size()), Model->WidestText()};
    QHeaderView* header = viewBlame->header();
    for (int column = 0; column < TBlameModel::bcCount; ++column) {
        // The header has its own font, so titles are measured with it and not with the fixed font
        // of the rows.
        const int title =
            header->fontMetrics().horizontalAdvance(
                Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
            3 * advance;
        header->resizeSection(column, std::max(title, (chars[column] + ColumnPadding) * advance));
    }
    // Kept before FitTextColumn widens the column, so that a smaller window later brings it back
    // to the width of the content.
    TextWidth = header->sectionSize(TBlameModel::bcText);
    FitTextColumn();
}

// The text column reaches at least the right edge, so every row's shade does.
void TBlameForm::FitTextColumn() {
    QHeaderView* header = viewBlame->header();
    // For content 600 pixels wide, 800 pixels of room widen the column to 800; with 300 it stays
    // at 600 and the view scrolls sideways.
    const int room = viewBlame->viewport()->width() - header->sectionPosition(TBlameModel::bcText);
    header->resizeSection(TBlameModel::bcText, std::max(TextWidth, room));
}

void TBlameForm::ShowSelected() {
    const int row = viewBlame->currentIndex().row();
    const TBlameResult& result = Model->Result();
    // Without a current row this asks for row -1, so RowRevision has to accept it.
    const std::int32_t revision = Model->RowRevision(row);
    btnBlameBefore->setEnabled(!Reading && QueryBefore().has_value());
    if (row < 0) {
        return;
    }
    if (revision == 0) {
        memoBlameDetails->setPlainText(
            result.LocalEdits() ? Tr("This line holds local edits that are not committed.")
                                : Tr("This line is older than the blamed range."));
        return;
    }
    // Null when there is no log record for the revision; author and date come from the line itself
    // and are shown either way.
    const TChangeLog* record = result.Revision(revision);
    const TBlameLine& line = result.Lines[static_cast<std::size_t>(row)];
    QString details =
        QString("r%1 | %2 | %3\n\n").arg(revision).arg(Utf8(line.Author), LocalDateText(line.Date));
    memoBlameDetails->setPlainText(
        details + (record ? ChangeLogDetails(*record) : Tr("The log message could not be read.")));
}

// Starts from the query of the rows on show, not from the last request, so a failed request does
// not shift it. A line of r42 gives revision 41 with the peg unchanged; a line of r1 gives
// nothing, as no revision comes before it.
std::optional<TBlameQuery> TBlameForm::QueryBefore() const {
    const int row = viewBlame->currentIndex().row();
    const TBlameResult& result = Model->Result();
    if (row < 0 || row >= Model->rowCount()) {
        return std::nullopt;
    }
    TBlameQuery query = result.Query;
    const std::int32_t revision = Model->RowRevision(row);
    if (revision > 1) {
        query.Revision = std::to_string(revision - 1);
    } else if (revision == 0 && result.LocalEdits()) {
        query.Revision = "BASE";  // the file before its local edits
    } else {
        return std::nullopt;
    }
    return query;
}

void TBlameForm::BlameRevisionBefore() {
    if (std::optional<TBlameQuery> query = QueryBefore(); query && !Reading) {
        Request(*query);
    }
}

void TBlameForm::FindNext(bool forward) {
    const int row =
        Model->FindRow(editBlameSearch->text(), viewBlame->currentIndex().row(), forward);
    // An empty search field gets no message, since clearing it is no failed search.
    if (row < 0) {
        if (!editBlameSearch->text().isEmpty()) {
            lblBlameStatus->setText(Tr("No line matches"));
        }
        return;
    }
    const QModelIndex index = Model->index(row, 0);
    // Moving the current row also runs ShowSelected, which brings the details and the step-back
    // button in line with the match.
    viewBlame->setCurrentIndex(index);
    viewBlame->scrollTo(index);
    lblBlameStatus->setText(Tr("Line %1").arg(row + 1));
}

}  // namespace brimlow
