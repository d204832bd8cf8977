// The project view: the scanned items as a folder tree, with property editing.
#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <map>
#include <optional>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "masks/ignoreplan.h"
#include "svn/svnversioncontrol.h"
#include "ui/ignorequestion.h"
#include "ui/mainform.h"
#include "ui/projecttreemodel.h"
#include "ui/showerrors.h"

namespace brimlow {

namespace {

constexpr const char* ChangePropertyTitle = "Change property";

constexpr const char* RecursiveTitle = "Change property recursevly";

// The folders of the scan below `folder`, in scan order.
std::vector<std::string> FoldersBelow(const TFileStatusList& records, const std::string& folder) {
    std::vector<std::string> below;
    for (const auto& record : records) {
        if (record->IsDirectory && IsSubPath(record->Path, folder)) {
            below.push_back(record->Path);
        }
    }
    return below;
}

// The versioned folders at or below `folder` with their masks; false (having
// said why) when svn could not list them.
bool ReadVersionedMasks(QWidget& parent, TSVNVersionControl& vc, const std::string& folder,
                        std::map<std::string, QString>& versioned) {
    std::vector<TIgnoreFolder> folders;
    std::string reason;
    if (!vc.ReadIgnoreFolders(folder, folders, reason)) {
        QMessageBox::warning(
            &parent, Tr(RecursiveTitle),
            Tr("Nothing was changed: svn could not list the folders of %1.\n\n%2")
                .arg(QString::fromStdString(folder), QString::fromStdString(reason)));
        return false;
    }
    for (const TIgnoreFolder& found : folders) {
        versioned[found.Path] = QString::fromStdString(found.Value);
    }
    if (versioned.count(folder) == 0) {
        QMessageBox::warning(&parent, Tr(RecursiveTitle),
                             Tr("Nothing was changed: %1 is no versioned folder of this working "
                                "copy.")
                                 .arg(QString::fromStdString(folder)));
        return false;
    }
    return true;
}

// Sets the values of `plan` in order; at svn's first refusal it stops and says
// where, why, and how much was set before.
void ApplyIgnorePlan(QWidget& parent, TSVNVersionControl& vc, const TIgnorePlan& plan) {
    for (std::size_t done = 0; done < plan.Sets.size(); ++done) {
        const TIgnoreSet& set = plan.Sets[done];
        std::string reason;
        if (!vc.SetIgnoreValue(set.Path, set.Value.toStdString(), reason)) {
            QMessageBox::warning(
                &parent, Tr(RecursiveTitle),
                Tr("svn did not change the masks of %1:\n%2\n\nThe masks of %3 of %4 folders were "
                   "changed before; the others are as they were.")
                    .arg(QString::fromStdString(set.Path), QString::fromStdString(reason))
                    .arg(done)
                    .arg(plan.Sets.size()));
            return;
        }
    }
}

// The question before any change of a property; true on Yes. A question before
// a removal has No as its default.
bool AskChangeProperty(QWidget& parent,
                       QMessageBox::StandardButton defaultButton = QMessageBox::Yes) {
    return QMessageBox::question(
               &parent, ChangePropertyTitle, "Are you sure, you want to change the property?",
               QMessageBox::Yes | QMessageBox::No, defaultButton) == QMessageBox::Yes;
}

// Asks for the name of a property to add, offering the names the back end
// knows; empty when the user cancels or gives none.
std::string AskPropertyName(QWidget& parent, TVersionControl& vc) {
    TStringList known;
    vc.GetKnownProperties(&known);
    QStringList names;
    for (std::size_t i = 0; i < known.Count(); ++i) {
        names << QString::fromStdString(known[i]);
    }
    QInputDialog dialog(&parent);
    Named(&dialog, "PropertyNameDialog");
    dialog.setWindowTitle("Add property");
    dialog.setLabelText("Name of the new property (its value is the text in the value field):");
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(true);
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().trimmed().toStdString();
}

// The path row above the property names and, beside them, the value with its buttons.
void LayOutPropertyPanel(TBrimlowMainForm& form) {
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(form.Label5);
    pathRow->addWidget(form.editControlPath, 1);
    auto* valueColumn = new QVBoxLayout;
    valueColumn->addWidget(form.Memo4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(form.btnPropChange);
    buttons->addWidget(form.btnPropChangeRec);
    buttons->addWidget(form.btnPropAdd);
    buttons->addWidget(form.btnPropRemove);
    buttons->addStretch(1);
    valueColumn->addLayout(buttons);
    auto* lists = new QHBoxLayout;
    lists->addWidget(form.listPropNames, 1);
    lists->addLayout(valueColumn, 2);
    auto* panelLayout = new QVBoxLayout(form.Panel3);
    panelLayout->addLayout(pathRow);
    panelLayout->addLayout(lists, 1);
}

}  // namespace

// The page's handlers and what they share. Each operation runs on the main thread
// while the window may process events: it holds the window still, takes no second
// operation of the page meanwhile, and afterwards lists a node selected meanwhile.
struct TProjectPage : QObject {
    explicit TProjectPage(TBrimlowMainForm& form) : Form(form) {}

    TBrimlowMainForm& Form;
    TProjectTreeModel* Model = nullptr;
    std::string ScannedFolder;            // the working copy the tree's records came from
    TFileStatus* ListedRecord = nullptr;  // whose properties the page lists
    bool Running = false;

    // A back end for the working copy the tree shows.
    std::unique_ptr<TSVNVersionControl> CreateVersionControl() const;
    TFileStatus* SelectedRecord() const;
    // The property name chosen in listPropNames; empty when none is.
    std::string ChosenName() const;
    void Run(const std::function<void()>& operation);
    void ListProperties();
    // Empties the path, the property names and the value.
    void ClearPropertyPanel();

    void treeProjectViewChange() {
        Run([this] { ListProperties(); });
    }
    void listPropNamesClick();
    void btnPropChangeClick();
    void btnPropChangeRecClick();
    void btnPropAddClick();
    void btnPropRemoveClick();
    // Lists the record's properties again and chooses `name` when it is among them.
    void ListAgainChoosing(const std::string& name);
    void ConnectHandlers();
};

void TProjectPageDeleter::operator()(TProjectPage* page) const {
    delete page;
}

std::unique_ptr<TSVNVersionControl> TProjectPage::CreateVersionControl() const {
    std::unique_ptr<TSVNVersionControl> vc = Form.CreateVersionControl();
    // The path field may name another folder by now; the records belong to this one.
    if (!ScannedFolder.empty()) {
        vc->SetProjectPath(ScannedFolder);
    }
    return vc;
}

TFileStatus* TProjectPage::SelectedRecord() const {
    QModelIndexList rows = Form.treeProjectView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : Model->Record(rows.first());
}

std::string TProjectPage::ChosenName() const {
    QListWidgetItem* item = Form.listPropNames->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TProjectPage::Run(const std::function<void()>& operation) {
    // A scan replaces the records; it holds the page disabled while it runs.
    if (Form.WorkThread || Running) {
        return;
    }
    {
        TMainThreadWork work(Form);
        Running = true;
        RunShowingErrors(operation);
        Running = false;
    }
    TFileStatus* selected = SelectedRecord();
    if (selected && selected != ListedRecord) {
        treeProjectViewChange();
    }
}

void TProjectPage::ListProperties() {
    Form.Memo4->clear();
    ListedRecord = SelectedRecord();
    if (ListedRecord == nullptr) {
        return;
    }
    std::unique_ptr<TSVNVersionControl> vc = CreateVersionControl();
    try {
        Form.NodeProperties.Clear();
        vc->GetProperties(ListedRecord->Path, Form.NodeProperties);
        Form.editControlPath->setText(QString::fromStdString(ListedRecord->Path));
        QSignalBlocker block(Form.listPropNames);
        Form.listPropNames->clear();
        for (std::size_t i = 0; i < Form.NodeProperties.Count(); ++i) {
            std::string_view name = Form.NodeProperties.Name(i);
            Form.listPropNames->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
        }
    } catch (...) {
        // An item whose properties cannot be read keeps what was listed so far.
    }
}

void TProjectPage::ClearPropertyPanel() {
    Form.NodeProperties.Clear();
    QSignalBlocker block(Form.listPropNames);
    Form.listPropNames->clear();
    Form.editControlPath->clear();
    Form.Memo4->clear();
}

void TProjectPage::listPropNamesClick() {
    std::string name = ChosenName();
    if (!name.empty()) {
        Form.Memo4->setPlainText(QString::fromStdString(Form.NodeProperties.Value(name)));
    }
}

void TProjectPage::btnPropChangeClick() {
    TFileStatus* record = SelectedRecord();
    std::string name = ChosenName();
    if (record == nullptr || name.empty()) {
        return;
    }
    Run([this, record, name] {
        if (!AskChangeProperty(Form)) {
            return;
        }
        std::unique_ptr<TSVNVersionControl> vc = CreateVersionControl();
        SetPropertyValue(*vc, record->Path, name, Form.Memo4->toPlainText().toStdString());
    });
}

void TProjectPage::btnPropChangeRecClick() {
    TFileStatus* record = SelectedRecord();
    std::string name = ChosenName();
    if (record == nullptr || name.empty()) {
        return;
    }
    if (name != IgnoreMasksProperty) {
        QMessageBox::information(&Form, ChangePropertyTitle,
                                 "Only \"svn:ignore\" can be changed recursevily");
        return;
    }
    QStringList lines = TextLines(Form.Memo4->toPlainText());
    Run([this, record, lines] { Form.ChangeIgnoreRecursively(record, lines); });
}

void TProjectPage::ListAgainChoosing(const std::string& name) {
    ListProperties();
    QList<QListWidgetItem*> found =
        Form.listPropNames->findItems(QString::fromStdString(name), Qt::MatchExactly);
    if (!found.isEmpty()) {
        Form.listPropNames->setCurrentItem(found.first());
    }
}

void TProjectPage::btnPropAddClick() {
    TFileStatus* record = SelectedRecord();
    if (record == nullptr) {
        return;
    }
    Run([this, record] {
        std::unique_ptr<TSVNVersionControl> vc = CreateVersionControl();
        std::string name = AskPropertyName(Form, *vc);
        if (name.empty() || !AskChangeProperty(Form)) {
            return;
        }
        SetPropertyValue(*vc, record->Path, name, Form.Memo4->toPlainText().toStdString());
        ListAgainChoosing(name);
    });
}

void TProjectPage::btnPropRemoveClick() {
    TFileStatus* record = SelectedRecord();
    std::string name = ChosenName();
    if (record == nullptr || name.empty()) {
        return;
    }
    Run([this, record, name] {
        if (!AskChangeProperty(Form, QMessageBox::No)) {
            return;
        }
        CreateVersionControl()->RemoveProperty(record->Path, name);
        ListAgainChoosing(std::string());
    });
}

void TProjectPage::ConnectHandlers() {
    connect(Form.treeProjectView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { treeProjectViewChange(); });
    connect(Form.listPropNames, &QListWidget::itemSelectionChanged, this,
            [this] { listPropNamesClick(); });
    connect(Form.btnPropChange, &QPushButton::clicked, this, [this] { btnPropChangeClick(); });
    connect(Form.btnPropChangeRec, &QPushButton::clicked, this,
            [this] { btnPropChangeRecClick(); });
    connect(Form.btnPropAdd, &QPushButton::clicked, this, [this] { btnPropAddClick(); });
    connect(Form.btnPropRemove, &QPushButton::clicked, this, [this] { btnPropRemoveClick(); });
    connect(Form.btnViewRefresh, &QPushButton::clicked, this, [this] { Form.RefreshProject(); });
}

namespace {

// The tree's context menu: "Show history" and "Blame" of the node under the pointer.
void BuildTreeMenu(TBrimlowMainForm& form, TProjectPage& page) {
    form.TreePopupMenu = Named(new QMenu(&form), "TreePopupMenu");
    form.mnuTreeHistory = Named(form.TreePopupMenu->addAction("Show history"), "mnuTreeHistory");
    QObject::connect(form.mnuTreeHistory, &QAction::triggered, &page, [&form, &page] {
        if (TFileStatus* record = page.SelectedRecord()) {
            form.ShowHistoryOf(QString::fromStdString(record->Path == "." ? "" : record->Path));
        }
    });
    form.mnuTreeBlame = Named(form.TreePopupMenu->addAction("Blame"), "mnuTreeBlame");
    QObject::connect(form.mnuTreeBlame, &QAction::triggered, &page, [&form, &page] {
        if (TFileStatus* record = page.SelectedRecord(); record && !record->IsDirectory) {
            form.OpenBlame({.Path = record->Path});
        }
    });
    form.treeProjectView->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        form.treeProjectView, &QWidget::customContextMenuRequested, &page,
        [&form](const QPoint& at) {
            QModelIndex node = form.treeProjectView->indexAt(at);
            if (node.isValid()) {
                form.treeProjectView->setCurrentIndex(node);
                form.TreePopupMenu->popup(form.treeProjectView->viewport()->mapToGlobal(at));
            }
        });
}

}  // namespace

void TBrimlowMainForm::BuildProjectPage() {
    Project.reset(new TProjectPage(*this));
    Panel4 = Named(new QWidget(pageProjectView), "Panel4");
    btnViewRefresh = Named(new QPushButton(Panel4), "btnViewRefresh");
    auto* strip = new QHBoxLayout(Panel4);
    strip->setContentsMargins(PanelMargin, 4, PanelMargin, 4);
    strip->addStretch(1);
    strip->addWidget(btnViewRefresh);
    Splitter2 = Named(new QSplitter(Qt::Horizontal, pageProjectView), "Splitter2");
    treeProjectView = Named(new QTreeView(Splitter2), "treeProjectView");
    treeProjectView->setHeaderHidden(true);
    treeProjectView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeProjectView->setSelectionMode(QAbstractItemView::SingleSelection);
    treeProjectView->setSelectionBehavior(QAbstractItemView::SelectRows);
    treeProjectView->setUniformRowHeights(true);
    Project->Model = new TProjectTreeModel(treeProjectView);
    treeProjectView->setModel(Project->Model);
    Panel3 = Named(new QWidget(Splitter2), "Panel3");
    Label5 = Named(new QLabel(Panel3), "Label5");
    editControlPath = Named(new QLineEdit(Panel3), "editControlPath");
    listPropNames = Named(new QListWidget(Panel3), "listPropNames");
    Memo4 = Named(new QPlainTextEdit(Panel3), "Memo4");
    btnPropChange = Named(new QPushButton(Panel3), "btnPropChange");
    btnPropChangeRec = Named(new QPushButton(Panel3), "btnPropChangeRec");
    btnPropAdd = Named(new QPushButton("Add property", Panel3), "btnPropAdd");
    btnPropRemove = Named(new QPushButton("Remove property", Panel3), "btnPropRemove");
    LayOutPropertyPanel(*this);
    Splitter2->setSizes({237, 1044 - 237});
    auto* layout = new QVBoxLayout(pageProjectView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel4);
    layout->addWidget(Splitter2, 1);
    Project->ConnectHandlers();
    BuildTreeMenu(*this, *Project);
}

void TBrimlowMainForm::BuildProjectTree() {
    std::string folder =
        WorkControl ? WorkControl->ProjectPath : editProjectPath->currentText().toStdString();
    // What the page lists belongs to the previous project's items.
    if (folder != Project->ScannedFolder) {
        Project->ClearPropertyPanel();
    }
    Project->ScannedFolder = folder;
    Project->ListedRecord = nullptr;
    Project->Model->Build(StatusList);
}

void TBrimlowMainForm::ChangeIgnoreRecursively(TFileStatus* folder, const QStringList& lines) {
    // While a scan runs, its worker owns StatusList.
    if (folder == nullptr || WorkThread) {
        return;
    }
    TMainThreadWork work(*this);
    std::unique_ptr<TSVNVersionControl> vc = Project->CreateVersionControl();
    // Everything is read and worked out before the question, so that nothing is
    // set when a folder cannot be read.
    std::map<std::string, QString> versioned;
    if (!ReadVersionedMasks(*this, *vc, folder->Path, versioned)) {
        return;
    }
    const TIgnoreChange change = DiffIgnoreMasks(TextLines(versioned[folder->Path]), lines);
    const std::vector<std::string> below = FoldersBelow(StatusList, folder->Path);
    const std::optional<QStringList> rootLines =
        change.Empty() ? std::nullopt : std::optional<QStringList>(lines);
    const TIgnorePlan changed = PlanIgnoreChange(folder->Path, rootLines, change, below, versioned);
    const TIgnorePlan all =
        PlanIgnoreChange(folder->Path, rootLines, CarryAllMasks(change, lines), below, versioned);
    if (all.Sets.empty()) {
        return;
    }
    switch (AskIgnoreChange(this, change, CarryAllMasks(change, lines).Add != change.Add,
                            changed.Skipped)) {
        case TIgnoreAnswer::iaNo:
            return;
        case TIgnoreAnswer::iaChanges:
            ApplyIgnorePlan(*this, *vc, changed);
            return;
        case TIgnoreAnswer::iaAllMasks:
            ApplyIgnorePlan(*this, *vc, all);
            return;
    }
}

}  // namespace brimlow
