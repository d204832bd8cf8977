// The changes page: two change lists, actions, filters and "Do It!", and the
// start of a file comparison.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/settingsini.h"
#include "base/atomicfile.h"
#include "core/changeplacement.h"
#include "core/countguard.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "masks/filemask.h"
#include "svn/conflictmarkers.h"
#include "svn/svnversioncontrol.h"
#include "ui/application.h"
#include "ui/changelistmodel.h"
#include "ui/dialogs/commitform.h"
#include "ui/dialogs/lossquestion.h"
#include "ui/images.h"
#include "ui/mainform.h"
#include "ui/sharesplitter.h"
#include "ui/uitext.h"

namespace brimlow {

namespace {
// Where the commit dialog's "Keep my locks" is remembered.
constexpr const char* CommitSection = "Commit";
constexpr const char* KeepLocksKey = "KeepLocks";
}  // namespace

// Works behind the form: the widgets live in Form, while this object holds the two models and
// serves as context of the page's connections, so they end when it is destroyed. User selection
// changes arrive in ListChanged; changes made by code raise Detached first and update CurrentView
// and the "Do It!" button themselves.
struct TChangesPage : QObject {
    explicit TChangesPage(TBrimlowMainForm& form) : Form(form) {}

    // A view other than localView counts as the remote one, null included, so callers check
    // CurrentView before they ask. Both models must already exist, since the pointers are
    // dereferenced here.
    TChangeListModel& ModelOf(const QTreeView* view) const {
        return view == Form.localView ? *Local : *Remote;
    }
    QTreeView* OtherOf(const QTreeView* view) const {
        return view == Form.localView ? Form.remoteView : Form.localView;
    }
    void ListChanged(QTreeView* view);
    void DeselectAll(QTreeView* view);
    // Selects the rows of `records` in `view` alone and makes it the current list;
    // rows scattered over more than a thousand runs are not selected, the first
    // of them is made current.
    void SelectRecords(QTreeView* view, const TFileStatusRefs& records);
    void ColumnClick(QTreeView* view, int column);
    void BuildMenu();
    // Binds the page's controls to their handlers.
    void Connect();
    // The keys of a list: Enter runs "Do It!", Delete proposes "Delete from Local".
    void ConnectKeys(QTreeView* view);
    // Gives the records of `rows` of `view` `action` and moves each row to the
    // list the action places it in; appends the records to `chosen`. Whether every
    // row left `view`, and whether some went to the local list.
    struct TActionPass {
        // An empty row list leaves these defaults, so AllMoved is then true with ToLocal false.
        // SetSelectedAction returns before its first pass when nothing is selected, and ignores
        // the result of the passes over partner rows.
        bool AllMoved = true;
        bool ToLocal = false;
    };
    TActionPass ApplyAction(QTreeView* view, const std::vector<int>& rows, TFileAction action,
                            TFileStatusRefs& chosen);
    // The rows of `view` that hold the other side of a move among `records` and
    // are not among them, ascending.
    std::vector<int> PartnerRows(QTreeView* view, const TFileStatusRefs& records) const;

    TBrimlowMainForm& Form;
    // Plain pointers: ChangeList makes each view the parent of its model, so a model dies with its
    // view and is not deleted here.
    TChangeListModel* Remote = nullptr;
    TChangeListModel* Local = nullptr;
    int Detached = 0;  // > 0 while the change handlers of both lists are detached
};

// Stands after the full definition of TChangesPage, because deleting through a pointer to an
// incomplete type would not run its destructor properly.
void TChangesPageDeleter::operator()(TChangesPage* page) const {
    delete page;
}

namespace {

// Detaches the change handlers of both lists for its lifetime.
class TDetachedLists : public TCountGuard {
public:
    // A count instead of a flag lets guards nest: SetSelectedAction holds one while SelectRecords
    // takes another, and the handlers stay detached until the outer one ends.
    explicit TDetachedLists(TChangesPage& page) : TCountGuard(page.Detached) {}
};

// The selected rows of `view`, ascending.
std::vector<int> SelectedRows(const QTreeView* view) {
    // The selection comes as ranges in no promised order. Ranges 7 to 8 and 2 to 3 give 7, 8, 2, 3
    // first and 2, 3, 7, 8 after sorting. ApplyAction relies on the ascending order, and
    // SelectedRow takes the front as the topmost row.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : view->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The row the list reports as selected: its current row when that is selected,
// otherwise its first selected row; -1 when none is.
int SelectedRow(const QTreeView* view) {
    const QItemSelectionModel* selection = view->selectionModel();
    QModelIndex current = selection->currentIndex();
    // Clearing a selection leaves the current index in place, so a current row alone proves
    // nothing; it must be selected as well.
    if (current.isValid() && selection->isRowSelected(current.row())) {
        return current.row();
    }
    std::vector<int> rows = SelectedRows(view);
    return rows.empty() ? -1 : rows.front();
}

// What happens to a row of one list when its action becomes `action`.
struct TActionMove {
    bool Moves;    // the row leaves its place and is appended to a list
    bool ToLocal;  // that list (when it moves)
    // Image for a file row; DirImageIndex turns it into the one to show for the record.
    // ApplyAction also uses it as an index, so it must be below ImageCount.
    int BaseImage;
};

// Upload belongs in the local list, the other actions in the remote one. An upload chosen in the
// local list therefore stays put, while one chosen in the remote list moves over; faUpdateLocal
// and faRemoveRemote work the other way round. Delete from Local leaves a local row where it is.
TActionMove MoveFor(TFileAction action, bool fromLocal) {
    switch (action) {
        case TFileAction::faUpload:
            return {!fromLocal, true, ImgUpload};
        case TFileAction::faDeleteLocal:
            // a row of the repository side goes to the end of its own list
            return {!fromLocal, false, ImgDeleteLocal};
        default:  // faUpdateLocal, faRemoveRemote
            return {fromLocal, false, ImgFromRepository};
    }
}

// Columns wide enough for their header and, for Action and Status, for every
// text they can show in the user's language; stored widths replace these later.
void FitColumns(QTreeView& view, const TChangeListModel& model) {
    QHeaderView* header = view.header();
    const QFontMetrics text = view.fontMetrics();
    const QFontMetrics heading = header->fontMetrics();
    // Room for the header margin on both sides plus 16 pixels: a margin of 4 gives 24.
    const int padding = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    // The folder and extension columns start as wide as their headers: a narrow
    // list then still shows the Status column.
    const std::array<int, TChangeListModel::ColumnCount> least = {20, 100, 50, 100, 80, 100, 90};
    for (int column = 0; column < TChangeListModel::ColumnCount; ++column) {
        int width = least[column];
        // The image column has no title to measure and keeps its minimum of 20.
        if (column != TChangeListModel::colImage) {
            QString title = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            // The widest of three wins: the minimum, the padded title and the padded longest cell
            // text. With a minimum of 80, a title needing 60 and a text needing 130, the column
            // gets 130.
            width = std::max({width, heading.horizontalAdvance(title) + padding,
                              text.horizontalAdvance(model.LongestText(column)) + padding});
        }
        header->resizeSection(column, width);
    }
}

// Builds one list around a model that has no parent yet. The steps depend on each other: the
// header has sections only once the model is set, and FitColumns reads the titles that SetHeaders
// stores.
QTreeView* ChangeList(QWidget* parent, const char* name, TChangeListModel* model) {
    auto* view = Named(new QTreeView(parent), name);
    view->setRootIsDecorated(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets Qt measure one row and use its height for the rest, which matters with very long lists.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    // Makes the view emit customContextMenuRequested, which Connect answers with the shared popup
    // menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Never squeezed to a sliver: a few rows stay in view at the window's minimum size.
    view->setMinimumHeight(6 * view->fontMetrics().height());
    // This also creates the selection model that Connect binds to. Setting another model later
    // would replace it and leave those connections on the old one.
    view->setModel(model);
    // A view does not take ownership of its model, so the parent is set explicitly.
    model->setParent(view);
    // One title per column, in column order; the image column's title is blank.
    model->SetHeaders({"", UIText(TUIText::kStatusFileName), UIText(TUIText::kStatusExtension),
                       UIText(TUIText::kStatusAction), UIText(TUIText::kStatusDirectory),
                       UIText(TUIText::kStatusStatus), Tr("Lock")});
    QHeaderView* header = view->header();
    header->setSectionsClickable(true);
    // A tree view stretches its last section by default, which would override the width FitColumns
    // gives that column.
    header->setStretchLastSection(false);
    FitColumns(*view, *model);
    return view;
}

}  // namespace

void TChangesPage::ListChanged(QTreeView* view) {
    // Without this test, clearing the other list below would report a change there, make that list
    // current and clear the selection the user has just made.
    if (Detached > 0) {
        return;
    }
    // Set before the button is updated, since UpdateDoItButton reads CurrentView. A selection that
    // has just become empty also gets here: the list stays current and "Do It!" is disabled.
    Form.CurrentView = view;
    DeselectAll(OtherOf(view));
    Form.UpdateDoItButton();
}

void TChangesPage::DeselectAll(QTreeView* view) {
    TDetachedLists detached(*this);
    view->selectionModel()->clearSelection();
}

void TChangesPage::SelectRecords(QTreeView* view, const TFileStatusRefs& records) {
    TDetachedLists detached(*this);
    // Read before CurrentView changes. If the old list had the keyboard, the focus follows the
    // rows, so Enter and Delete go on working there; if a button had it, the focus stays on the
    // button.
    const bool hadFocus = Form.CurrentView && Form.CurrentView->hasFocus();
    // Records are matched by address, because both lists point at the same objects. A record named
    // twice in `records` counts once.
    const std::unordered_set<const TFileStatus*> wanted(records.begin(), records.end());
    const TChangeListModel& model = ModelOf(view);
    // Runs of neighbouring rows make one range each. Qt compares selections range
    // against range, so a selection scattered over very many ranges would make
    // every later change of it (Ctrl+A, a click) take quadratic time: past
    // MaxSelectedRanges only the first row is made current.
    constexpr qsizetype MaxSelectedRanges = 1000;
    QItemSelection selection;
    QModelIndex first;
    int runStart = -1;
    // Runs one step past the last row, where `want` is false, so that a run reaching the end is
    // closed too. With rows 2, 3 and 5 wanted out of 6, row 4 closes the range 2 to 3 and step 6
    // closes the range 5 to 5.
    for (int row = 0; row <= model.rowCount(); ++row) {
        const bool want = row < model.rowCount() && wanted.count(model.Record(row)) != 0;
        if (want && runStart < 0) {
            runStart = row;
            first = first.isValid() ? first : model.index(row, 0);
        } else if (!want && runStart >= 0) {
            // The range covers every column, because isRowSelected, which SelectedRow asks,
            // accepts only a row selected across its whole width.
            selection.append(QItemSelectionRange(
                model.index(runStart, 0), model.index(row - 1, TChangeListModel::ColumnCount - 1)));
            runStart = -1;
        }
    }
    // A thousand ranges are still selected; with 1001 the selection is emptied, and "Do It!" ends
    // up disabled although the records have their new action.
    if (selection.size() > MaxSelectedRanges) {
        selection.clear();
    }
    OtherOf(view)->selectionModel()->clearSelection();
    view->selectionModel()->clearSelection();
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (first.isValid()) {
        // NoUpdate moves the current row without touching the selection made just above.
        view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    if (hadFocus) {
        view->setFocus();
    }
    // The handlers are detached here, so ListChanged does not run; its work of setting the current
    // list and updating the button is done by hand.
    Form.CurrentView = view;
    Form.UpdateDoItButton();
}

void TChangesPage::ColumnClick(QTreeView* view, int column) {
    TChangeListModel& model = ModelOf(view);
    // A click on the column already sorted by leaves the rows alone. While they are rearranged the
    // handlers are detached, so a selection signal caused by the sort cannot switch the current
    // list.
    if (model.SortColumn() != column) {
        TDetachedLists detached(*this);
        model.SortBy(column);
    }
    // the header flips its indicator on a click; there is no descending order
    view->header()->setSortIndicatorShown(true);
    view->header()->setSortIndicator(column, Qt::AscendingOrder);
}

namespace {

// The buttons' panel: the four action buttons in two rows on the left, "Do It!",
// "Compare Files" and "Refresh" at the right edge, the filters below them.
void LayOutButtonPanel(TBrimlowMainForm& form) {
    auto* actions = new QGridLayout;
    actions->setHorizontalSpacing(10);
    actions->addWidget(form.btnRemToLoc, 0, 0);
    actions->addWidget(form.btnDelRem, 0, 1);
    actions->addWidget(form.btnLocToRem, 1, 0);
    actions->addWidget(form.btnDelLoc, 1, 1);
    auto* work = new QHBoxLayout;
    work->setSpacing(10);
    for (QPushButton* button : {form.btnDoIt, form.btnCompare, form.btnRefresh}) {
        work->addWidget(button);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(actions);
    buttons->addStretch(1);
    buttons->addLayout(work);
    // The alignment can be set only on a layout that has already been added, so this follows
    // addLayout. It keeps the work buttons level with the upper row of action buttons.
    buttons->setAlignment(work, Qt::AlignTop);
    auto* masks = new QHBoxLayout;
    masks->addWidget(form.chkHideNewFiles);
    masks->addWidget(form.editMasks, 1);
    // Passing Panel2 installs this as the panel's layout; the layouts added below become its
    // children and are owned with it.
    auto* panel = new QVBoxLayout(form.Panel2);
    panel->setContentsMargins(TBrimlowMainForm::PanelMargin, 4, TBrimlowMainForm::PanelMargin, 4);
    panel->addLayout(buttons);
    panel->addWidget(form.chkHideNewDirs);
    panel->addLayout(masks);
}

}  // namespace

void TBrimlowMainForm::BuildChangesPage() {
    // Created first, because the models are stored in it and its methods bind the controls. Those
    // methods come last: BuildMenu and Connect use the buttons, filters and views made in between.
    Changes.reset(new TChangesPage(*this));
    Panel2 = Named(new QWidget(pageChanges), "Panel2");
    btnRemToLoc = Named(new QPushButton(Panel2), "btnRemToLoc");
    btnDelRem = Named(new QPushButton(Panel2), "btnDelRem");
    btnLocToRem = Named(new QPushButton(Panel2), "btnLocToRem");
    btnDelLoc = Named(new QPushButton(Panel2), "btnDelLoc");
    btnDoIt = Named(new QPushButton(Panel2), "btnDoIt");
    btnCompare = Named(new QPushButton(Panel2), "btnCompare");
    btnRefresh = Named(new QPushButton(Panel2), "btnRefresh");
    chkHideNewDirs =
        Named(new QCheckBox(TrNoop("Hide un-versioned directories"), Panel2), "chkHideNewDirs");
    chkHideNewFiles = Named(new QCheckBox(TrNoop("Hide un-versioned files, except for:"), Panel2),
                            "chkHideNewFiles");
    editMasks = Named(new QLineEdit(Panel2), "editMasks");
    LayOutButtonPanel(*this);

    auto* splitter = Named(new TShareSplitter(Qt::Horizontal, pageChanges), "Splitter1");
    Splitter1 = splitter;
    // Dragging the splitter can shrink a list but not close it.
    Splitter1->setChildrenCollapsible(false);
    // Both models start without a parent; ChangeList hands each one to its view.
    Changes->Remote = new TChangeListModel;
    Changes->Local = new TChangeListModel;
    remoteView = ChangeList(Splitter1, "remoteView", Changes->Remote);
    localView = ChangeList(Splitter1, "localView", Changes->Local);
    // The section exists only after ChangeList has set the model, so this cannot move further up.
    localView->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The width and the ratio are read each time the rule is called, not fixed now. With a window
    // 1000 wide and a ratio of 0.4 the first pane gets 400.
    splitter->SetFirstPaneRule([this] { return qRound(width() * LeftViewRatio); });
    auto* layout = new QVBoxLayout(pageChanges);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel2);
    layout->addWidget(Splitter1, 1);

    Changes->BuildMenu();
    Changes->Connect();
    connect(Splitter1, &QSplitter::splitterMoved, Changes.get(), [this] { Splitter1Moved(); });
}

void TChangesPage::BuildMenu() {
    // One menu serves both lists. Its entries don't record where it was opened; they work on the
    // form's current list and selection when triggered.
    QMenu* menu = Form.PopupMenu1 = Named(new QMenu(&Form), "PopupMenu1");
    auto entry = [this, menu](const char* name, const QString& caption, TFileAction action) {
        // `action` is captured by value, since the parameter is gone long before the entry is
        // clicked.
        connect(Named(menu->addAction(caption), name), &QAction::triggered, this,
                [this, action] { Form.SetSelectedAction(action); });
    };
    entry("mnuPopRemToLoc", TrNoop("Copy (Remote -> Local)"), TFileAction::faUpdateLocal);
    entry("mnuPopLocToRem", TrNoop("Check In (Local -> Remote)"), TFileAction::faUpload);
    entry("mnuPopDelLoc", TrNoop("Delete (from Local)"), TFileAction::faDeleteLocal);
    entry("mnuPopDelRem", TrNoop("Remove (from project)"), TFileAction::faRemoveRemote);
    menu->addSeparator();
    Form.MenuItem7 = Named(menu->addAction(TrNoop("View Difference")), "MenuItem7");
    connect(Form.MenuItem7, &QAction::triggered, this, [this] { Form.CompareSelected(); });
    Form.mnuPopCompareHead =
        Named(menu->addAction(TrNoop("Compare Base with Repository")), "mnuPopCompareHead");
    connect(Form.mnuPopCompareHead, &QAction::triggered, this,
            [this] { Form.CompareSelectedWithHead(); });
    Form.mnuPopResolveConflict =
        Named(menu->addAction(TrNoop("Resolve Conflict...")), "mnuPopResolveConflict");
    connect(Form.mnuPopResolveConflict, &QAction::triggered, this,
            [this] { Form.ResolveSelectedConflict(); });
    Form.mnuPopMarkResolved = Named(menu->addAction(TrNoop("Mark Resolved")), "mnuPopMarkResolved");
    connect(Form.mnuPopMarkResolved, &QAction::triggered, this,
            [this] { Form.MarkSelectedResolved(); });
    menu->addSeparator();
    Form.mnuPopHistory = Named(menu->addAction(TrNoop("Show history")), "mnuPopHistory");
    connect(Form.mnuPopHistory, &QAction::triggered, this, [this] { Form.ShowSelectedHistory(); });
    Form.mnuPopBlame = Named(menu->addAction(TrNoop("Blame")), "mnuPopBlame");
    connect(Form.mnuPopBlame, &QAction::triggered, this, [this] { Form.BlameSelected(); });
}

void TChangesPage::ConnectKeys(QTreeView* view) {
    TBrimlowMainForm* form = &Form;
    // WidgetShortcut limits the keys to the moment when the list itself has the focus. Both lists
    // can then use the same keys without ambiguity, and Enter or Delete typed in the mask field
    // does not reach them.
    auto onKey = [this, view](QKeyCombination keys, const std::function<void()>& handler) {
        auto* shortcut =
            new QShortcut(QKeySequence(keys), view, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    // Enter runs "Do It!" for the selected rows.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        onKey(key, [form] { form->DoIt(); });
    }
    // Delete only proposes the action; "Do It!" asks before anything is lost.
    onKey(Qt::Key_Delete, [form] { form->SetSelectedAction(TFileAction::faDeleteLocal); });
}

void TChangesPage::Connect() {
    TBrimlowMainForm* form = &Form;
    const std::pair<QPushButton*, TFileAction> actionButtons[] = {
        {form->btnRemToLoc, TFileAction::faUpdateLocal},
        {form->btnLocToRem, TFileAction::faUpload},
        {form->btnDelRem, TFileAction::faRemoveRemote},
        {form->btnDelLoc, TFileAction::faDeleteLocal},
    };
    for (auto [button, action] : actionButtons) {
        connect(button, &QPushButton::clicked, this,
                [form, action] { form->SetSelectedAction(action); });
    }
    connect(form->btnDoIt, &QPushButton::clicked, this, [form] { form->DoIt(); });
    connect(form->btnCompare, &QPushButton::clicked, this, [form] { form->CompareSelected(); });
    connect(form->btnRefresh, &QPushButton::clicked, this, [form] { form->RefreshProject(); });
    // `toggled` also fires when code changes the box, not only on a click, so the lists follow
    // either way.
    connect(form->chkHideNewDirs, &QCheckBox::toggled, this, [form] { form->FillChangeLists(); });
    // The masks count only while this filter is on, so the field is enabled together with it.
    connect(form->chkHideNewFiles, &QCheckBox::toggled, this, [form](bool checked) {
        form->FillChangeLists();
        form->editMasks->setEnabled(checked);
    });
    // Refills the lists at each change of the text, which also resets the actions chosen so far
    // (see FillChangeLists).
    connect(form->editMasks, &QLineEdit::textChanged, this, [form] { form->FillChangeLists(); });
    for (QTreeView* view : {form->remoteView, form->localView}) {
        // Needs the selection model that ChangeList created through setModel, so the views must be
        // complete by now.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, view] { ListChanged(view); });
        connect(view->header(), &QHeaderView::sectionClicked, this,
                [this, view](int column) { ColumnClick(view, column); });
        connect(view, &QTreeView::doubleClicked, this, [this, form, view](const QModelIndex& at) {
            // The row under the mouse decides: one in conflict opens the comparison, otherwise "Do
            // It!" runs for the whole selection.
            if (at.isValid() && HasConflict(ModelOf(view).State(at.row()))) {
                form->ResolveSelectedConflict();
            } else {
                form->DoIt();
            }
        });
        ConnectKeys(view);
        connect(view, &QWidget::customContextMenuRequested, this, [form, view](const QPoint& at) {
            // The position of a scrolling view's context menu is relative to its viewport, not its
            // frame, so the viewport does the mapping.
            form->PopupMenu1->popup(view->viewport()->mapToGlobal(at));
        });
    }
}

namespace {

// Makes room in each list for every record that may reach it: with a million
// records, growing the rows and paths step by step copies them again and again.
void ReserveChangeRows(const TFileStatusList& records, TChangeRows& remote, TChangeRows& local) {
    // Index 0 is the remote list, 1 the local one. Two local records with paths of 10 and 12 bytes
    // give rows[1] = 2 and bytes[1] = 22. Records the filters hide later are counted too, so the
    // sums are upper bounds.
    std::size_t rows[2] = {0, 0}, bytes[2] = {0, 0};
    for (const std::unique_ptr<TFileStatus>& record : records) {
        const TChangeListSide side = ChangePlacement(record->State).Side;
        if (side != TChangeListSide::clNone) {
            const int list = side == TChangeListSide::clLocal ? 1 : 0;
            ++rows[list];
            bytes[list] += record->Path.size();
        }
    }
    remote.Reserve(rows[0], bytes[0]);
    local.Reserve(rows[1], bytes[1]);
}

}  // namespace

void TBrimlowMainForm::FillChangeLists() {
    // Replacing the rows can change the selections; detached, this does not alter which list is
    // current.
    TDetachedLists detached(*Changes);
    const TFileMaskList masks(editMasks->text());
    const bool hideDirs = chkHideNewDirs->isChecked();
    const bool hideFiles = chkHideNewFiles->isChecked();
    TChangeRows remote;
    TChangeRows local;
    ReserveChangeRows(StatusList, remote, local);
    for (const std::unique_ptr<TFileStatus>& record : StatusList) {
        const TChangePlacement& placement = ChangePlacement(record->State);
        if (placement.Side == TChangeListSide::clNone) {
            continue;
        }
        // Set before the filters are applied, so hidden records get their default action too. It
        // also means that each refill, even one caused by a filter, drops the actions the user had
        // chosen.
        record->Action = placement.Action;
        // Only locally added items can be hidden. A folder depends on hideDirs alone; a file is
        // hidden when hideFiles is on and its path matches none of the masks.
        if (record->State == TFileState::fsAddedLocally &&
            (record->IsDirectory
                 ? hideDirs
                 : hideFiles && !masks.Matches(QString::fromStdString(record->Path)))) {
            continue;
        }
        (placement.Side == TChangeListSide::clLocal ? local : remote)
            .Add(record.get(), DirImageIndex(placement.BaseImage, record->IsDirectory));
    }
    // The rows point at records owned by StatusList, so the lists must not be used once those
    // records are destroyed, until they are filled again.
    Changes->Remote->Assign(std::move(remote));
    Changes->Local->Assign(std::move(local));
    // The new rows are not selected: "Do It!" has nothing to run.
    UpdateDoItButton();
}

// Runs in two phases: the loop gives each record its action and sorts its row into staying or
// moving, then the models are changed. Row numbers from before the call no longer hold afterwards.
TChangesPage::TActionPass TChangesPage::ApplyAction(QTreeView* view, const std::vector<int>& rows,
                                                    TFileAction action, TFileStatusRefs& chosen) {
    TActionPass pass;
    if (rows.empty()) {
        return pass;
    }
    const bool fromLocal = view == Form.localView;
    TChangeListModel& from = ModelOf(view);
    // UpdateActions takes rows that share one image, so the staying rows are gathered per image.
    std::array<std::vector<int>, ImageCount> stayed;  // by base image
    std::vector<int> moved;
    TChangeRows toLocal;
    TChangeRows toRemote;
    // Goes from the bottom up, so rows 2, 5 and 9 are appended to their new list as 9, 5, 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        TFileStatus* record = from.Record(*row);
        // The record's state may turn the requested action into another one. The move is therefore
        // decided from the stored action, and one call can send rows to different lists.
        record->Action = EffectiveAction(record->State, action);
        chosen.push_back(record);
        TActionMove move = MoveFor(record->Action, fromLocal);
        if (!move.Moves) {
            stayed.at(move.BaseImage).push_back(*row);
            continue;
        }
        moved.push_back(*row);
        (move.ToLocal ? toLocal : toRemote)
            .Add(record, DirImageIndex(move.BaseImage, record->IsDirectory));
    }
    // The staying rows are updated before any row is removed, because a removal would shift the
    // numbers collected for them.
    for (int base = 0; base < ImageCount; ++base) {
        from.UpdateActions(stayed[base], base);
    }
    // Collected from the bottom up; turned round so that Remove gets them ascending.
    std::reverse(moved.begin(), moved.end());
    pass.AllMoved = moved.size() == rows.size();
    pass.ToLocal = !toLocal.Empty();
    from.Remove(moved);
    Local->Append(toLocal);
    Remote->Append(toRemote);
    // Changed actions and rows appended to this same list can break its sort order.
    from.KeepSorted();
    return pass;
}

// If A was moved to B and only B is in `records`, the set holds A and the row with path A is
// returned. The comparison is by path, since a record names its partner by path and not by
// pointer.
std::vector<int> TChangesPage::PartnerRows(QTreeView* view, const TFileStatusRefs& records) const {
    std::unordered_set<std::string> partners;
    for (const TFileStatus* record : records) {
        if (record->Facts.IsMoved()) {
            partners.insert(record->Facts.MovePartner());
        }
    }
    std::vector<int> rows;
    if (partners.empty()) {
        return rows;
    }
    // Removes partners that are already in `records`. If both sides were selected the set becomes
    // empty and no row is looked at.
    for (const TFileStatus* record : records) {
        partners.erase(record->Path);
    }
    const TChangeListModel& model = ModelOf(view);
    for (int row = 0; row < model.rowCount() && !partners.empty(); ++row) {
        if (partners.count(model.Record(row)->Path) != 0) {
            rows.push_back(row);
        }
    }
    return rows;
}

void TBrimlowMainForm::SetSelectedAction(TFileAction action) {
    // The records may be gone while an operation runs, so actions are not changed then.
    if (CurrentView == nullptr || IsBusy()) {
        return;
    }
    TDetachedLists detached(*Changes);
    QTreeView* view = CurrentView;
    // Taken as a copy before anything moves, since ApplyAction renumbers the rows.
    const std::vector<int> rows = SelectedRows(view);
    if (rows.empty()) {
        return;
    }
    TFileStatusRefs chosen;
    const TChangesPage::TActionPass pass = Changes->ApplyAction(view, rows, action, chosen);
    // The other side of a move takes the same action: svn commits or reverts
    // both sides together, so both rows say what will happen to them.
    const TFileStatusRefs selected = chosen;
    // The other side may be in either list. Its rows are looked up right before each pass, because
    // the pass before may have moved them.
    for (QTreeView* list : {localView, remoteView}) {
        Changes->ApplyAction(list, Changes->PartnerRows(list, selected), action, chosen);
    }
    // The rows stay selected where they are now, so "Do It!" acts on them.
    QTreeView* now = !pass.AllMoved ? view : pass.ToLocal ? localView : remoteView;
    // Only rows in `now` become selected. If some of the chosen rows stayed in `view`, that list
    // stays current and those that moved to the other list are left unselected.
    Changes->SelectRecords(now, chosen);
    SayWhatDoesNothing(chosen);
}

void TBrimlowMainForm::SayWhatDoesNothing(const std::vector<TFileStatus*>& records) {
    const std::string project = editProjectPath->currentText().toStdString();
    for (const TFileStatus* record : records) {
        // An empty reason means that something will be done. The first record with a reason is
        // reported and the rest are not looked at.
        std::string why = WhyNothingIsDone(project, *record);
        if (!why.empty()) {
            ShowStatus(
                Tr("Nothing will be done for \"%1\": %2.").arg(ShownQName(record->Path), Tr(why)),
                false);
            return;
        }
    }
}

void TBrimlowMainForm::UpdateDoItButton() {
    btnDoIt->setEnabled(CurrentView != nullptr && CurrentView->selectionModel()->hasSelection());
}

bool TBrimlowMainForm::ApplyView(QTreeView* view) {
    // While an operation runs, WorkItems belongs to it and the records may be gone.
    if (view == nullptr || IsBusy()) {
        return false;
    }
    const TChangeListModel& model = Changes->ModelOf(view);
    auto items = std::make_unique<TFileStatusRefs>();
    std::vector<std::string> names;
    for (int row : SelectedRows(view)) {
        TFileStatus* record = model.Record(row);
        // Rows without a change are left out, so a selection made up only of them ends below with
        // an empty list.
        if (record == nullptr || record->State == TFileState::fsNoChanges) {
            continue;
        }
        items->push_back(record);
        names.push_back(record->Path);
    }
    // The comment is asked for exactly when the planned operations commit.
    const bool wantDialog = Options.ShowCommitForm && BatchCommits(*items);
    // The empty test comes first, so no question is asked about nothing. Losses are agreed to
    // before the commit dialog opens, so nobody writes a comment for a run they then refuse.
    if (items->empty() ||
        !AgreedToLosses(this, editProjectPath->currentText().toStdString(), *items)) {
        return false;
    }
    std::string comment;
    // The remembered choice also applies when no dialog is shown.
    bool keepLocks = Settings.ReadBool(CommitSection, KeepLocksKey, false);
    if (wantDialog) {
        comment = Options.DefaultComments;
        SetCommitKeepLocks(keepLocks);
        if (!ShowCommitDialog(
                &names, comment, Options.AllowEmptyComments, [this](const std::string& path) {
                    RunComparer(editProjectPath->currentText(), QString::fromStdString(path));
                })) {
            return false;
        }
        // Read and stored only after the dialog was accepted; cancelling leaves the setting and
        // WorkItems as they were.
        keepLocks = CommitKeepLocks();
        Settings.WriteBool(CommitSection, KeepLocksKey, keepLocks);
    }
    // The member takes the list over first, so the pointer given to LaunchApply stays valid after
    // this method returns.
    WorkItems = std::move(items);
    LaunchApply(WorkItems.get(), comment, keepLocks);
    return true;
}

void TBrimlowMainForm::DoIt() {
    if (CurrentView != nullptr) {
        ApplyView(CurrentView);
    }
}

void TBrimlowMainForm::SelectAll() {
    if (CurrentView != nullptr) {
        // The handlers are attached here, so the change reaches ListChanged, which clears the
        // other list and updates the button.
        CurrentView->selectAll();
    }
}

void TBrimlowMainForm::CompareSelected() {
    if (CurrentView == nullptr) {
        return;
    }
    // Compares one file even when many rows are selected: the current row if it is selected,
    // otherwise the topmost selected one.
    int row = SelectedRow(CurrentView);
    const TChangeListModel& model = Changes->ModelOf(CurrentView);
    if (row < 0 || model.IsDirectory(row)) {
        return;
    }
    RunComparer(editProjectPath->currentText(), model.Path(row),
                {ComparisonFor(model.State(row)), 0});
}

void TBrimlowMainForm::CompareSelectedWithHead() {
    int row = CurrentView == nullptr ? -1 : SelectedRow(CurrentView);
    if (row < 0) {
        return;
    }
    const TChangeListModel& model = Changes->ModelOf(CurrentView);
    // For a folder, or a row with no incoming side, the command does nothing and shows no message.
    if (!model.IsDirectory(row) && HasIncomingSide(model.State(row))) {
        RunComparer(editProjectPath->currentText(), model.Path(row),
                    {TComparisonKind::ckBaseToHead, 0});
    }
}

void TBrimlowMainForm::ShowSelectedHistory() {
    int row = CurrentView == nullptr ? -1 : SelectedRow(CurrentView);
    if (row >= 0) {
        // Unlike comparing and blame, history is offered for folders too.
        ShowHistoryOf(Changes->ModelOf(CurrentView).Path(row));
    }
}

QStringList TBrimlowMainForm::SelectedListFiles() const {
    QStringList paths;
    if (CurrentView == nullptr) {
        return paths;
    }
    const TChangeListModel& model = Changes->ModelOf(CurrentView);
    for (int row : SelectedRows(CurrentView)) {
        if (!model.IsDirectory(row)) {
            paths << model.Path(row);
        }
    }
    return paths;
}

void TBrimlowMainForm::ResolveSelectedConflict() {
    int row = CurrentView == nullptr ? -1 : SelectedRow(CurrentView);
    if (row < 0) {
        return;
    }
    const TChangeListModel& model = Changes->ModelOf(CurrentView);
    // The menu entry can be triggered on any row, so the state is checked here as well as on a
    // double click.
    if (HasConflict(model.State(row))) {
        RunComparer(editProjectPath->currentText(), model.Path(row),
                    {TComparisonKind::ckConflict, 0});
    }
}

void TBrimlowMainForm::MarkSelectedResolved() {
    if (CurrentView == nullptr || IsBusy()) {
        return;
    }
    const TChangeListModel& model = Changes->ModelOf(CurrentView);
    std::vector<std::string> paths;
    QStringList marked;
    for (int row : SelectedRows(CurrentView)) {
        if (!HasConflict(model.State(row))) {
            continue;
        }
        const std::string path = model.Path(row).toStdString();
        TFileRead file =
            ReadWholeFile(editProjectPath->currentText().toStdString() + "/" + path, 1024);
        // A path that gives no text skips the marker test and is still added to `paths` below.
        if (file.Text && HoldsConflictMarkers(*file.Text)) {
            marked << ShownQName(path);
        }
        paths.push_back(path);
    }
    // All or nothing: if one of five files still holds markers, none of the five is marked
    // resolved.
    if (!marked.isEmpty()) {
        QMessageBox::information(
            this, Tr("Conflict markers left"),
            Tr("These files still hold svn's conflict markers (<<<<<<<, =======, >>>>>>>). "
               "Settle every conflict in them first (Resolve Conflict...):\n%1")
                .arg(marked.join("\n")));
        return;
    }
    if (!paths.empty()) {
        LaunchMarkResolved(paths);
    }
}

void TBrimlowMainForm::BlameSelected() {
    int row = CurrentView == nullptr ? -1 : SelectedRow(CurrentView);
    if (row >= 0 && !Changes->ModelOf(CurrentView).IsDirectory(row)) {
        OpenBlame({.Path = Changes->ModelOf(CurrentView).Path(row).toStdString()});
    }
}

void TBrimlowMainForm::RunComparer(const QString& projectFolder, const QString& itemPath,
                                   const TComparisonRequest& request) {
    const QString program = QString::fromStdString(ComparerPath);
    // Checked before the start so that the message can name the configured program.
    if (!QFileInfo(program).isFile()) {
        QMessageBox::warning(this, Tr("No comparer"),
                             Tr("Sorry. Comparer tool not found! %1").arg(program),
                             QMessageBox::Ok);
        return;
    }
    setWindowTitle(itemPath);
    QProcess process;
    process.setProgram(program);
    // The order is fixed: item, project folder, then the window's x, y, width and height, followed
    // by the words for the comparison. A window at 100, 50 sized 800 by 600 gives "100", "50",
    // "800", "600". Each entry is passed as an argument of its own, so paths with spaces need no
    // quotes.
    QStringList arguments = {itemPath,
                             projectFolder,
                             QString::number(x()),
                             QString::number(y()),
                             QString::number(width()),
                             QString::number(height())};
    for (const std::string& word : ComparisonArguments(request)) {
        arguments << QString::fromStdString(word);
    }
    process.setArguments(arguments);
    // Detached, the comparer outlives `process`, whose destructor would end a program run with
    // start(). Success means only that it was started; what happens to it later is not noticed
    // here.
    if (!process.startDetached()) {
        ShowErrorMessage(program + ": " + process.errorString());
    }
}

}  // namespace brimlow
