/*
 * Lets the user choose a line to merge from and which of its revisions, and holds Merge back until
 * a preview has been answered. A new choice of line runs ChoiceChanged, which drops what belonged
 * to the old one. RequestPreview hands the source and revisions to OnPreview, and the answer
 * arrives in ShowPreview, which fills the list and decides whether Merge is enabled.
 * PreviewedSource, when not empty, marks that an answer has come. Picked holds revisions chosen
 * beforehand until FillRevisions turns them into check marks; Revisions reads both places.
 */
#include "ui/dialogs/mergedialog.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "ui/dialogs/linepicker.h"
#include "ui/historymodel.h"

namespace brimlow {

namespace {

// "r12  alice  12/01/24 10:00  first line of the message"; the number alone
// when the log said nothing of the revision.
QString RevisionText(const TRevisionNote& note) {
    QString text = "r" + QString::number(note.Revision);
    if (!note.Author.empty() || !note.Date.empty()) {
        text += "  " + ShownQName(note.Author) + "  " + LocalDateText(note.Date) + "  " +
                QString::fromStdString(ShownText(note.Summary));
    }
    return text;
}

}  // namespace

TMergeDialog::TMergeDialog(const TLineChoices& choices, QWidget* parent) : QDialog(parent) {
    setObjectName("MergeDialog");
    setWindowTitle(Tr("Merge"));
    lblMergeHere =
        LineNote(PlaceText(TrNoop("Merge into the working copy of %1 at revision %2. The "
                                  "result stays as local changes for you to review and "
                                  "commit with \"Do It!\"."),
                           choices.Place),
                 "lblMergeHere", this);
    Picker = Named(new TLinePicker(choices, true, this), "pickMergeSource");
    Picker->editLine->setFocus();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMergeHere);
    layout->addWidget(Picker, 2);
    layout->addWidget(BuildRevisions(), 3);
    btnMerge = AddLineButtons(this, layout, Tr("Merge"), "btnMerge");
    btnMerge->setEnabled(false);
    connect(Picker, &TLinePicker::WordChanged, this, &TMergeDialog::ChoiceChanged);
    resize(640, 520);
}

QWidget* TMergeDialog::BuildRevisions() {
    auto* box = Named(new QGroupBox(Tr("Revisions"), this), "grpRevisions");
    rbAllRevisions =
        Named(new QRadioButton(Tr("All revisions not merged yet"), box), "rbAllRevisions");
    rbChosenRevisions =
        Named(new QRadioButton(Tr("Only the revisions checked below"), box), "rbChosenRevisions");
    rbAllRevisions->setChecked(true);
    listRevisions = Named(new QListWidget(box), "listRevisions");
    btnPreview = Named(new QPushButton(Tr("Preview"), box), "btnPreview");
    btnPreview->setEnabled(false);
    btnMergeHistory = Named(new QPushButton(Tr("History…"), box), "btnMergeHistory");
    btnMergeHistory->setToolTip(
        Tr("Show the line's history in the main window, to pick revisions there"));
    btnMergeHistory->setEnabled(false);
    memoPreview = Named(new QPlainTextEdit(box), "memoPreview");
    memoPreview->setReadOnly(true);
    memoPreview->setPlaceholderText(
        Tr("Preview shows the revisions to merge and what would change."));
    auto* choice = new QHBoxLayout;
    choice->addWidget(rbAllRevisions);
    choice->addWidget(rbChosenRevisions);
    choice->addStretch(1);
    choice->addWidget(btnMergeHistory);
    choice->addWidget(btnPreview);
    auto* lists = new QHBoxLayout;
    lists->addWidget(listRevisions, 3);
    lists->addWidget(memoPreview, 2);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(choice);
    layout->addLayout(lists, 1);
    connect(btnPreview, &QPushButton::clicked, this, &TMergeDialog::RequestPreview);
    connect(btnMergeHistory, &QPushButton::clicked, this, [this] {
        // The callback may be unset, and calling an empty std::function throws, so it is tested
        // first.
        if (OnShowHistory && !Source().isEmpty()) {
            OnShowHistory(Source());
        }
    });
    // The two radio buttons share a parent and exclude each other, so this one signal reports a
    // switch in either direction. An empty choice must keep Merge off in "chosen" mode, because an
    // empty revision list stands for the whole line.
    connect(rbChosenRevisions, &QRadioButton::toggled, this, [this] {
        btnMerge->setEnabled(!PreviewedSource.isEmpty() &&
                             (rbAllRevisions->isChecked() || !Revisions().empty()));
    });
    connect(listRevisions, &QListWidget::itemChanged, this, [this] {
        // Changing a check mark implies the wish to merge single revisions, so the mode follows
        // without a click on the radio button. FillRevisions blocks this signal while it builds
        // the rows.
        rbChosenRevisions->setChecked(true);
        btnMerge->setEnabled(!PreviewedSource.isEmpty() && !Revisions().empty());
    });
    return box;
}

// Revisions, picks and preview text belong to one line and mean nothing for another, so all go at
// once. Emptying PreviewedSource keeps the radio button and check mark handlers from enabling
// Merge before ShowPreview has run again.
void TMergeDialog::ChoiceChanged() {
    PreviewedSource.clear();
    Picked.clear();
    listRevisions->clear();
    memoPreview->clear();
    btnPreview->setEnabled(!Source().isEmpty());
    btnMergeHistory->setEnabled(!Source().isEmpty());
    btnMerge->setEnabled(false);
}

void TMergeDialog::PickRevisions(const QString& source, const std::vector<TRevisionNote>& picked) {
    Picker->listLines->setCurrentItem(nullptr);
    Picker->editLine->setText(source);
    // Set only after the line has been entered: the change of line can run ChoiceChanged, which
    // clears Picked, and picks stored earlier would be lost. From here until the list is filled,
    // Revisions reports them from Picked.
    Picked = picked;
    rbChosenRevisions->setChecked(true);
    RequestPreview();
}

void TMergeDialog::RequestPreview() {
    // When OnPreview is unset or refuses to start, the buttons and the text stay as they were.
    // Once it has started, ShowPreview has to follow, even after a cancel, to replace the waiting
    // text and restore the buttons.
    if (OnPreview && OnPreview(Source(), Revisions())) {
        btnPreview->setEnabled(false);
        btnMergeHistory->setEnabled(false);  // the window is busy with the preview
        memoPreview->setPlainText(Tr("Reading the preview..."));
    }
}

void TMergeDialog::ShowPreview(const TMergePreview& preview) {
    btnPreview->setEnabled(!Source().isEmpty());
    btnMergeHistory->setEnabled(!Source().isEmpty());
    // A cancelled preview tells nothing about the line, so PreviewedSource and Merge stay as they
    // are. Picked is kept too, and a second try still asks for the same revisions.
    if (preview.Result.Outcome == TLineWorkOutcome::Cancelled) {
        memoPreview->clear();
        return;
    }
    PreviewedSource = Source();
    if (!preview.Result.Ok()) {
        // The merge may still be tried: svn then says again why not, with
        // Update Project at hand.
        memoPreview->setPlainText(Tr(preview.Result.Reason) + "\n" +
                                  QString::fromStdString(ShownText(preview.Result.SvnErrors)));
        btnMerge->setEnabled(rbAllRevisions->isChecked() || !Revisions().empty());
        return;
    }
    // Read before FillRevisions moves the picks out of Picked. With r12 and r15 picked and the
    // list still empty, this holds 12 and 15, which lets Merge be enabled below.
    std::vector<std::int32_t> checked = Revisions();
    // The list is filled once for each line. A later preview finds rows in it and leaves them
    // alone, so the user's check marks survive.
    if (listRevisions->count() == 0) {
        FillRevisions(preview.Eligible);
    }
    QString text = preview.Changes.empty() ? Tr("The merge would change nothing.")
                                           : Tr("What the merge would change:");
    for (const std::string& line : preview.Changes) {
        text += "\n" + QString::fromStdString(ShownText(line));
    }
    memoPreview->setPlainText(text);
    btnMerge->setEnabled(rbAllRevisions->isChecked() || !checked.empty());
}

// The eligible revisions, then those picked that svn does not list as
// eligible (merged here already, or older than the line); the picked ones are
// checked.
void TMergeDialog::FillRevisions(const std::vector<TRevisionNote>& eligible) {
    // Setting data and check states emits itemChanged, whose handler selects "Only the revisions
    // checked below". Unblocked, merely filling the list would switch the mode.
    QSignalBlocker quiet(listRevisions);
    std::vector<TRevisionNote> rows = eligible;
    std::vector<std::int32_t> picked;
    for (const TRevisionNote& note : Picked) {
        picked.push_back(note.Revision);
        if (std::none_of(eligible.begin(), eligible.end(),
                         [&](const TRevisionNote& row) { return row.Revision == note.Revision; })) {
            // With r10 and r12 eligible and r12 and r7 picked, the rows become r10, r12 and r7; r7
            // gets the note, and r12 and r7 are checked. The note goes on the copy in `rows`.
            rows.push_back(note);
            rows.back().Summary += " " + Tr("(not eligible here)").toStdString();
        }
    }
    for (const TRevisionNote& note : rows) {
        auto* item = new QListWidgetItem(RevisionText(note), listRevisions);
        item->setToolTip(item->text());
        // Revisions reads the number back from this role, so the row's text can change freely.
        item->setData(Qt::UserRole, note.Revision);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool check = std::find(picked.begin(), picked.end(), note.Revision) != picked.end();
        item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    }
    // The check marks now carry the picks. Left in Picked, each would be reported twice by
    // Revisions.
    Picked.clear();
}

QString TMergeDialog::Source() const {
    return Picker->Word();
}

std::vector<std::int32_t> TMergeDialog::Revisions() const {
    std::vector<std::int32_t> revisions;
    // An empty result has two sources: the whole line is wanted, or nothing is checked in "chosen"
    // mode. Code that enables Merge must tell them apart by the radio buttons.
    if (!rbChosenRevisions->isChecked()) {
        return revisions;
    }
    for (const TRevisionNote& note : Picked) {
        revisions.push_back(note.Revision);
    }
    for (int row = 0; row < listRevisions->count(); ++row) {
        QListWidgetItem* item = listRevisions->item(row);
        if (item->checkState() == Qt::Checked) {
            revisions.push_back(item->data(Qt::UserRole).toInt());
        }
    }
    return revisions;
}

}  // namespace brimlow
