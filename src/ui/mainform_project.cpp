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
#include <memory>
#include <optional>

#include "base/pathtext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "masks/ignoreplan.h"
#include "svn/svnversioncontrol.h"
#include "ui/ignorequestion.h"
#include "ui/mainform.h"
#include "ui/projecttreemodel.h"

namespace brimlow {

namespace {

constexpr const char* ChangePropertyTitle = TrNoop("Change property");

// The folders of the scan below `folder`, in scan order.
std::vector<std::string> FoldersBelow(const TFileStatusList& records, const std::string& folder) {
    std::vector<std::string> below;
    for (const auto& record : records) {
        if (record->IsDirectory && IsBelowFolder(record->Path, folder)) {
            below.push_back(record->Path);
        }
    }
    return below;
}

// What a recursive "svn:ignore" change may set, worked out before the question.
struct TIgnorePlans {
    TIgnoreChange Change;         // the masks the edit removes and adds
    bool OffersAllMasks = false;  // the folder has masks the change does not carry
    TIgnorePlan Changed;          // carries the change down
    TIgnorePlan All;              // carries the change and every other mask down
};

// The question before any change of a property; true on Yes. A question before
// a removal has No as its default.
bool AskChangeProperty(QWidget& parent,
                       QMessageBox::StandardButton defaultButton = QMessageBox::Yes) {
    return QMessageBox::question(&parent, Tr(ChangePropertyTitle),
                                 Tr("Are you sure, you want to change the property?"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 defaultButton) == QMessageBox::Yes;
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
    dialog.setWindowTitle(Tr(TrNoop("Add property")));
    dialog.setLabelText(Tr("Name of the new property (its value is the text in the value field):"));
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

// The page's handlers and what they share. Each property operation runs through
// the window's door: svn's work on the worker, questions before it on the main
// thread while the window holds still.
struct TProjectPage : QObject {
    explicit TProjectPage(TBrimlowMainForm& form) : Form(form) {}

    TBrimlowMainForm& Form;
    TProjectTreeModel* Model = nullptr;
    std::string ScannedFolder;            // the working copy the tree's records came from
    TFileStatus* ListedRecord = nullptr;  // whose properties the page lists

    // A back end for the working copy the tree shows.
    std::unique_ptr<TSVNVersionControl> CreateVersionControl() const;
    TFileStatus* SelectedRecord() const;
    // The property name chosen in listPropNames; empty when none is.
    std::string ChosenName() const;
    // Starts `operation` on the tree's working copy; `end` runs once it ended.
    bool Start(const QString& message, TBrimlowMainForm::TWorkOperation operation,
               TBrimlowMainForm::TWorkEnd end);
    // Lists the selected record's properties and chooses `name` when it is among them.
    void ListProperties(const std::string& name = {});
    void ShowProperties(TFileStatus* record, const TStringList& properties,
                        const std::string& name);
    // Writes `value` (or removes the property when none), after the question;
    // with `listAgain` the properties are listed again, `name` chosen.
    void ChangeProperty(TFileStatus* record, const std::string& name,
                        const std::optional<std::string>& value, bool listAgain);

    // Empties the path, the property names and the value.
    void ClearPropertyPanel();

    void treeProjectViewChange() { ListProperties(); }
    void listPropNamesClick();
    void btnPropChangeClick();
    void btnPropChangeRecClick();
    // Asks before `plans` are carried out and writes the one the user chose.
    void WriteIgnoreChange(const TIgnorePlans& plans);
    void btnPropAddClick();
    void btnPropRemoveClick();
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

bool TProjectPage::Start(const QString& message, TBrimlowMainForm::TWorkOperation operation,
                         TBrimlowMainForm::TWorkEnd end) {
    return Form.StartWork(message, std::move(operation), std::move(end), CreateVersionControl());
}

void TProjectPage::ListProperties(const std::string& name) {
    TFileStatus* record = SelectedRecord();
    if (record == nullptr || Form.IsBusy()) {
        return;
    }
    Form.Memo4->clear();
    ListedRecord = record;
    auto properties = std::make_shared<TStringList>();
    Start(
        Tr("Reading properties, please wait"),
        [path = record->Path, properties](TSVNVersionControl& vc) {
            vc.GetProperties(path, *properties);
        },
        [this, record, properties, name](const TOperationOutcome& outcome) {
            ShowProperties(record, *properties, name);
            if (!outcome.Done()) {
                Form.ReportOutcome(Tr("Reading properties"), outcome, {}, false);
            }
            // A node selected while the properties were read gets its own.
            if (TFileStatus* selected = SelectedRecord(); selected && selected != ListedRecord) {
                ListProperties();
            }
        });
}

void TProjectPage::ShowProperties(TFileStatus* record, const TStringList& properties,
                                  const std::string& name) {
    Form.NodeProperties = properties;
    Form.editControlPath->setText(QString::fromStdString(record->Path));
    {
        QSignalBlocker block(Form.listPropNames);
        Form.listPropNames->clear();
        for (std::size_t i = 0; i < properties.Count(); ++i) {
            std::string_view text = properties.Name(i);
            Form.listPropNames->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    }
    QList<QListWidgetItem*> found =
        Form.listPropNames->findItems(QString::fromStdString(name), Qt::MatchExactly);
    if (!name.empty() && !found.isEmpty()) {
        Form.listPropNames->setCurrentItem(found.first());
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

void TProjectPage::ChangeProperty(TFileStatus* record, const std::string& name,
                                  const std::optional<std::string>& value, bool listAgain) {
    {
        TMainThreadWork asking(Form);
        if (!AskChangeProperty(Form, value ? QMessageBox::Yes : QMessageBox::No)) {
            return;
        }
    }
    Start(
        Tr("Changing the property, please wait"),
        [path = record->Path, name, value](TSVNVersionControl& vc) {
            if (value) {
                SetPropertyValue(vc, path, name, *value);
            } else {
                vc.RemoveProperty(path, name);
            }
        },
        [this, name, listAgain](const TOperationOutcome& outcome) {
            Form.ReportOutcome(Tr("Change property"), outcome, Tr("The property is changed"),
                               false);
            if (listAgain) {
                ListProperties(name);
            }
        });
}

void TProjectPage::btnPropChangeClick() {
    TFileStatus* record = SelectedRecord();
    std::string name = ChosenName();
    if (record == nullptr || name.empty() || Form.IsBusy()) {
        return;
    }
    ChangeProperty(record, name, Form.Memo4->toPlainText().toStdString(), false);
}

void TProjectPage::btnPropChangeRecClick() {
    TFileStatus* record = SelectedRecord();
    std::string name = ChosenName();
    if (record == nullptr || name.empty() || Form.IsBusy()) {
        return;
    }
    if (name != IgnoreMasksProperty) {
        QMessageBox::information(&Form, Tr(ChangePropertyTitle),
                                 Tr("Only \"svn:ignore\" can be changed recursevily"));
        return;
    }
    Form.ChangeIgnoreRecursively(record, TextLines(Form.Memo4->toPlainText()));
}

void TProjectPage::btnPropAddClick() {
    TFileStatus* record = SelectedRecord();
    if (record == nullptr || Form.IsBusy()) {
        return;
    }
    std::string name;
    {
        TMainThreadWork asking(Form);
        name = AskPropertyName(Form, *CreateVersionControl());
    }
    if (!name.empty()) {
        ChangeProperty(record, name, Form.Memo4->toPlainText().toStdString(), true);
    }
}

void TProjectPage::btnPropRemoveClick() {
    TFileStatus* record = SelectedRecord();
    std::string name = ChosenName();
    if (record == nullptr || name.empty() || Form.IsBusy()) {
        return;
    }
    ChangeProperty(record, name, std::nullopt, true);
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

QString TBrimlowMainForm::SelectedTreeFile() const {
    const TFileStatus* record = Project->SelectedRecord();
    return record == nullptr || record->IsDirectory ? QString()
                                                    : QString::fromStdString(record->Path);
}

namespace {

// The tree's context menu: TrNoop("Show history") and TrNoop("Blame") of the node under the
// pointer.
void BuildTreeMenu(TBrimlowMainForm& form, TProjectPage& page) {
    form.TreePopupMenu = Named(new QMenu(&form), "TreePopupMenu");
    form.mnuTreeHistory =
        Named(form.TreePopupMenu->addAction(TrNoop("Show history")), "mnuTreeHistory");
    QObject::connect(form.mnuTreeHistory, &QAction::triggered, &page, [&form, &page] {
        if (TFileStatus* record = page.SelectedRecord()) {
            form.ShowHistoryOf(QString::fromStdString(record->Path == "." ? "" : record->Path));
        }
    });
    form.mnuTreeBlame = Named(form.TreePopupMenu->addAction(TrNoop("Blame")), "mnuTreeBlame");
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
    btnPropAdd = Named(new QPushButton(TrNoop("Add property"), Panel3), "btnPropAdd");
    btnPropRemove = Named(new QPushButton(TrNoop("Remove property"), Panel3), "btnPropRemove");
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

namespace {

// Reads the masks of the versioned folders at or below `folder` and works out
// `plans` for `lines` on it; runs on the worker. The outcome fails, with nothing
// planned, when svn cannot list the folders or `folder` is none of them.
void PlanIgnoreChanges(TSVNVersionControl& vc, const std::string& folder, const QStringList& lines,
                       const std::vector<std::string>& below, TIgnorePlans& plans) {
    std::vector<TIgnoreFolder> folders;
    std::string reason;
    if (!vc.ReadIgnoreFolders(folder, folders, reason)) {
        vc.Outcome.Fail(Tr("Nothing was changed: svn could not list the folders of %1: %2")
                            .arg(QString::fromStdString(folder), QString::fromStdString(reason))
                            .toStdString(),
                        {reason});
        return;
    }
    std::map<std::string, QString> versioned;
    for (const TIgnoreFolder& found : folders) {
        versioned[found.Path] = QString::fromStdString(found.Value);
    }
    const auto root = versioned.find(folder);
    if (root == versioned.end()) {
        vc.Outcome.Fail(Tr("Nothing was changed: %1 is no versioned folder of this working copy.")
                            .arg(QString::fromStdString(folder))
                            .toStdString());
        return;
    }
    plans.Change = DiffIgnoreMasks(TextLines(root->second), lines);
    const TIgnoreChange all = CarryAllMasks(plans.Change, lines);
    plans.OffersAllMasks = all.Add != plans.Change.Add;
    const std::optional<QStringList> rootLines =
        plans.Change.Empty() ? std::nullopt : std::optional<QStringList>(lines);
    plans.Changed = PlanIgnoreChange(folder, rootLines, plans.Change, below, versioned);
    plans.All = PlanIgnoreChange(folder, rootLines, all, below, versioned);
}

// Sets the values of `plan` in order; runs on the worker. At svn's first
// refusal it stops, and the outcome says where, why and how much was set before.
void ApplyIgnorePlan(TSVNVersionControl& vc, const TIgnorePlan& plan) {
    for (std::size_t done = 0; done < plan.Sets.size(); ++done) {
        const TIgnoreSet& set = plan.Sets[done];
        std::string reason;
        if (!vc.SetIgnoreValue(set.Path, set.Value.toStdString(), reason)) {
            vc.Outcome.Fail(Tr("svn did not change the masks of %1: %2 (the masks of %3 of %4 "
                               "folders were changed before; the others are as they were)")
                                .arg(ShownQName(set.Path), QString::fromStdString(reason))
                                .arg(done)
                                .arg(plan.Sets.size())
                                .toStdString(),
                            {reason});
            return;
        }
    }
}

}  // namespace

// The masks of the folder and of the folders below are read and the change is
// planned on the worker, the question is asked here, and the chosen plan is
// written on the worker; the outcome is said once, at the end.
void TBrimlowMainForm::ChangeIgnoreRecursively(TFileStatus* folder, const QStringList& lines) {
    // While an operation runs, StatusList may belong to it.
    if (folder == nullptr || IsBusy()) {
        return;
    }
    auto plans = std::make_shared<TIgnorePlans>();
    Project->Start(
        Tr("Reading properties, please wait"),
        [path = folder->Path, lines, below = FoldersBelow(StatusList, folder->Path),
         plans](TSVNVersionControl& vc) { PlanIgnoreChanges(vc, path, lines, below, *plans); },
        [this, plans](const TOperationOutcome& outcome) {
            if (!outcome.Done()) {
                ReportOutcome(Tr("Change property"), outcome, {}, false);
                return;
            }
            Project->WriteIgnoreChange(*plans);
        });
}

void TProjectPage::WriteIgnoreChange(const TIgnorePlans& plans) {
    if (plans.All.Sets.empty()) {
        Form.ReportOutcome(Tr("Change property"), {}, Tr("The svn:ignore masks need no change"),
                           false);
        return;
    }
    TIgnoreAnswer answer = TIgnoreAnswer::iaNo;
    {
        TMainThreadWork asking(Form);
        answer = AskIgnoreChange(&Form, plans.Change, plans.OffersAllMasks, plans.Changed.Skipped);
    }
    if (answer == TIgnoreAnswer::iaNo) {
        return;
    }
    const TIgnorePlan& plan = answer == TIgnoreAnswer::iaAllMasks ? plans.All : plans.Changed;
    Start(
        Tr("Changing properties, please wait"),
        [plan](TSVNVersionControl& vc) { ApplyIgnorePlan(vc, plan); },
        [this](const TOperationOutcome& outcome) {
            Form.ReportOutcome(Tr("Change property"), outcome,
                               Tr("The svn:ignore masks are changed"), false);
            ListProperties(IgnoreMasksProperty);
        });
}

}  // namespace brimlow
