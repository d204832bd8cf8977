/*
 * Builds the dialogs for copying, switching, viewing history and merging, and reads their answers
 * straight from the widgets on each call. TLinePicker funnels list clicks, typing and browsing
 * into one text field, whose WordChanged signal drives the buttons of the switch, history and
 * merge dialogs. The merge dialog adds a round trip: RequestPreview hands source and revisions to
 * OnPreview, and the answer comes back through ShowPreview, which fills the list and enables
 * Merge. PreviewedSource records that a preview has answered, and Picked holds revisions chosen
 * before the list has rows; ChoiceChanged drops both as soon as the source text changes.
 */
#include "ui/dialogs/linedialogs.h"

#include <algorithm>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include "ui/historymodel.h"

namespace brimlow {

namespace {

// `pattern` in the user's language with %1 the copy's line and %2 its revision.
// Translated whole: the filled-in sentence could match a shorter pattern first.
QString PlaceText(const char* pattern, const TCopyPlace& place) {
    // Tr looks up the whole pattern before the values go in, so callers pass it untranslated.
    // "Copy of %1 at revision %2" with a line shown as trunk and revision 42 gives "Copy of trunk
    // at revision 42".
    return Tr(pattern).arg(ShownQName(place.Line.Text())).arg(place.Revision);
}

// The dialog's OK and Cancel; OK is `caption` and starts disabled when `enabled` is false.
QPushButton* AddButtons(QDialog* dialog, QVBoxLayout* layout, const QString& caption,
                        const char* name) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = Named(buttons->addButton(caption, QDialogButtonBox::AcceptRole), name);
    // OK is returned enabled. Each dialog here disables it after this call and enables it again
    // once its own input suffices.
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return ok;
}

// "r12  alice  12/01/24 10:00  first line of the message"; the number alone
// when the log said nothing of the revision.
QString RevisionText(const TRevisionNote& note) {
    QString text = "r" + QString::number(note.Revision);
    // An author or a date alone is enough to add all three parts; with neither, the summary is
    // left out as well.
    if (!note.Author.empty() || !note.Date.empty()) {
        text += "  " + ShownQName(note.Author) + "  " + LocalDateText(note.Date) + "  " +
                QString::fromStdString(ShownText(note.Summary));
    }
    return text;
}

QLabel* Note(const QString& text, const char* name, QWidget* parent) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    // These notes contain line names from the repository; with automatic format detection, a name
    // that looks like HTML could be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Each row stores the word for svn beside the text it shows, and choosing a row copies that word
// into editLine. The field is the single source of the answer, so rows, typing and browsing need
// no separate handling in the dialogs.
TLinePicker::TLinePicker(const TLineChoices& choices, bool skipCurrent, QWidget* parent)
    : QWidget(parent), Root(choices.Place.Root) {
    listLines = Named(new QTreeWidget(this), "listLines");
    listLines->setHeaderLabels({Tr("Line of development"), Tr("Last change"), Tr("Author")});
    listLines->setRootIsDecorated(false);
    listLines->setUniformRowHeights(true);
    listLines->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    listLines->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    listLines->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // By default the last column takes the spare width whatever its resize mode; turning that off
    // leaves the width to the first column.
    listLines->header()->setStretchLastSection(false);
    for (const TLineEntry& line : choices.Lines) {
        if (skipCurrent && line.Current) {
            continue;
        }
        // Lines of the standard layout are named by their word, which keeps the
        // copy's folder below the line; others by their URL.
        // (svn reads the word: it is kept as svn gave it, only shown escaped).
        QString word = QString::fromStdString(line.Kind == TLineKind::Other ? line.Url : line.Text);
        // The copy's own line is marked with a star: trunk, last changed in r42, shows as "trunk
        // *" and "r42". The star is only in the shown text, never in the stored word.
        auto* item =
            new QTreeWidgetItem(listLines, {ShownQName(line.Text) + (line.Current ? " *" : ""),
                                            "r" + QString::number(line.LastChange.Revision),
                                            ShownQName(line.LastChange.Author)});
        item->setData(0, Qt::UserRole, word);
    }
    editLine = Named(new QLineEdit(this), "editLine");
    editLine->setPlaceholderText(Tr("trunk, branches/NAME, tags/NAME, ^/path or URL"));
    btnBrowse = Named(new QPushButton(Tr("Browse…"), this), "btnBrowse");
    auto* row = new QHBoxLayout;
    auto* label = Named(new QLabel(Tr("&Line:"), this), "lblLine");
    label->setBuddy(editLine);
    row->addWidget(label);
    row->addWidget(editLine, 1);
    row->addWidget(btnBrowse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listLines, 1);
    layout->addLayout(row);
    connect(listLines, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the selection is cleared, as Browse and PickRevisions do; the text
        // in the field must survive that.
        if (item) {
            editLine->setText(item->data(0, Qt::UserRole).toString());
        }
    });
    // textChanged, unlike textEdited, also fires for setText, so a clicked row or a browsed URL
    // reaches the dialogs just as typing does.
    connect(editLine, &QLineEdit::textChanged, this, &TLinePicker::WordChanged);
    connect(btnBrowse, &QPushButton::clicked, this, &TLinePicker::Browse);
}

QString TLinePicker::Word() const {
    return editLine->text().trimmed();
}

void TLinePicker::Browse() {
    if (!OnBrowse) {
        return;
    }
    // Only a full URL is passed on as the starting place; words such as "trunk" or "^/path" give
    // an empty string.
    QString start = Word().contains("://") ? Word() : QString();
    if (std::optional<QString> url = OnBrowse(start)) {
        // A row left current would highlight a line other than the one in the field, and clicking
        // it again would not refill the field, since currentItemChanged fires only on a change.
        listLines->setCurrentItem(nullptr);
        editLine->setText(*url);
    }
}

// The name is the only required input: btnCreate follows it on each edit, while kind and source
// always have a default. Name() trims, so a name of blanks keeps the button disabled.
TBranchTagDialog::TBranchTagDialog(const TLineChoices& choices, int localChanges, QWidget* parent)
    : QDialog(parent) {
    setObjectName("BranchTagDialog");
    setWindowTitle(Tr("Branch or Tag"));
    lblCopyFrom =
        Note(PlaceText(TrNoop("Copy of %1 at revision %2"), choices.Place), "lblCopyFrom", this);
    // Radio buttons exclude each other among siblings. These two have the dialog as parent and the
    // source buttons have their group box, so choosing a tag does not undo the choice of source.
    rbBranch = Named(new QRadioButton(Tr("&Branch"), this), "rbBranch");
    rbTag = Named(new QRadioButton(Tr("&Tag"), this), "rbTag");
    rbBranch->setChecked(true);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(rbBranch);
    kindRow->addWidget(rbTag);
    kindRow->addStretch(1);
    editName = Named(new QLineEdit(this), "editName");
    editName->setPlaceholderText(Tr("NAME, ^/path or URL"));
    editComment = Named(new QPlainTextEdit(this), "editComment");
    // Tab moves on to the next field instead of putting a tab character into the comment.
    editComment->setTabChangesFocus(true);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(Tr("Kind:"), kindRow);
    form->addRow(Tr("&Name:"), editName);
    form->addRow(Tr("Co&mment:"), editComment);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCopyFrom);
    layout->addLayout(form, 1);
    layout->addWidget(BuildSource(choices, localChanges));
    btnCreate = AddButtons(this, layout, Tr("Create"), "btnCreate");
    btnCreate->setEnabled(false);
    connect(editName, &QLineEdit::textChanged, this,
            [this] { btnCreate->setEnabled(!Name().isEmpty()); });
    resize(560, 420);
}

QWidget* TBranchTagDialog::BuildSource(const TLineChoices& choices, int localChanges) {
    auto* box = Named(new QGroupBox(Tr("Copy from"), this), "grpCopyFrom");
    rbFromHead = Named(new QRadioButton(Tr("The newest revision in the repository (HEAD)"), box),
                       "rbFromHead");
    rbFromRevision = Named(
        new QRadioButton(Tr("The working copy's revision (r%1)").arg(choices.Place.Revision), box),
        "rbFromRevision");
    // Only a count of 1 takes the singular text; 0 reads "0 local changes" and the choice stays
    // available.
    QString changes =
        localChanges == 1
            ? Tr("The working copy, with its local changes (1 local change)")
            : Tr("The working copy, with its local changes (%1 local changes)").arg(localChanges);
    rbFromWorkingCopy = Named(new QRadioButton(changes, box), "rbFromWorkingCopy");
    rbFromHead->setChecked(true);
    auto* layout = new QVBoxLayout(box);
    for (QRadioButton* button : {rbFromHead, rbFromRevision, rbFromWorkingCopy}) {
        layout->addWidget(button);
    }
    return box;
}

TLineKind TBranchTagDialog::Kind() const {
    return rbTag->isChecked() ? TLineKind::Tag : TLineKind::Branch;
}

QString TBranchTagDialog::Name() const {
    return editName->text().trimmed();
}

// Tests the two special sources and falls back to Head, which is also the button checked at the
// start.
TCopySource TBranchTagDialog::Source() const {
    return rbFromWorkingCopy->isChecked() ? TCopySource::WorkingCopy
           : rbFromRevision->isChecked()  ? TCopySource::WorkingRevision
                                          : TCopySource::Head;
}

QString TBranchTagDialog::Comment() const {
    return editComment->toPlainText().trimmed();
}

// The copy's own line is left out of the list but can still be typed. btnSwitch follows the
// trimmed word, so it is enabled for any text that is not blank; whether the line exists is not
// checked here.
TSwitchDialog::TSwitchDialog(const TLineChoices& choices, QWidget* parent) : QDialog(parent) {
    setObjectName("SwitchDialog");
    setWindowTitle(Tr("Switch"));
    lblSwitchHere = Note(PlaceText(TrNoop("The working copy is on %1 at revision %2. Its local "
                                          "changes are carried over to the line you choose."),
                                   choices.Place),
                         "lblSwitchHere", this);
    Picker = Named(new TLinePicker(choices, true, this), "pickSwitchLine");
    Picker->editLine->setFocus();  // the list would choose its first line on focus
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSwitchHere);
    layout->addWidget(Picker, 1);
    btnSwitch = AddButtons(this, layout, Tr("Switch"), "btnSwitch");
    btnSwitch->setEnabled(false);
    connect(Picker, &TLinePicker::WordChanged, this,
            [this] { btnSwitch->setEnabled(!Picker->Word().isEmpty()); });
    resize(560, 400);
}

THistoryLineDialog::THistoryLineDialog(const TLineChoices& choices, QWidget* parent)
    : QDialog(parent) {
    setObjectName("HistoryLineDialog");
    setWindowTitle(Tr("History of a Line"));
    lblHistoryLine = Note(Tr("Choose the line whose history to show. Revisions selected there "
                             "can be merged into the working copy."),
                          "lblHistoryLine", this);
    // With false, the copy's own line stays in the list, unlike in the switch and merge dialogs.
    Picker = Named(new TLinePicker(choices, false, this), "pickHistoryLine");
    Picker->editLine->setFocus();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHistoryLine);
    layout->addWidget(Picker, 1);
    btnShowHistory = AddButtons(this, layout, Tr("Show History"), "btnShowHistory");
    btnShowHistory->setEnabled(false);
    connect(Picker, &TLinePicker::WordChanged, this,
            [this] { btnShowHistory->setEnabled(!Picker->Word().isEmpty()); });
    resize(560, 400);
}

// Merge stays disabled until a preview has answered for the chosen source. Picking a line enables
// only the preview and history buttons, through ChoiceChanged.
TMergeDialog::TMergeDialog(const TLineChoices& choices, QWidget* parent) : QDialog(parent) {
    setObjectName("MergeDialog");
    setWindowTitle(Tr("Merge"));
    lblMergeHere = Note(PlaceText(TrNoop("Merge into the working copy of %1 at revision %2. The "
                                         "result stays as local changes for you to review and "
                                         "commit with \"Do It!\"."),
                                  choices.Place),
                        "lblMergeHere", this);
    Picker = Named(new TLinePicker(choices, true, this), "pickMergeSource");
    Picker->editLine->setFocus();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMergeHere);
    layout->addWidget(Picker, 2);
    // The handlers connected in BuildRevisions use btnMerge, which is set only by the next
    // statement, so no radio button may be toggled and no row changed in between.
    layout->addWidget(BuildRevisions(), 3);
    btnMerge = AddButtons(this, layout, Tr("Merge"), "btnMerge");
    btnMerge->setEnabled(false);
    // Connected last because ChoiceChanged touches the list, the preview text and all three
    // buttons, which must exist by then.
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
        if (OnShowHistory && !Source().isEmpty()) {
            OnShowHistory(Source());
        }
    });
    // The signal fires when this button goes on and when it goes off, so one connection covers
    // both radio buttons. Merge needs an answered preview and, for chosen revisions, at least one
    // of them.
    connect(rbChosenRevisions, &QRadioButton::toggled, this, [this] {
        btnMerge->setEnabled(!PreviewedSource.isEmpty() &&
                             (rbAllRevisions->isChecked() || !Revisions().empty()));
    });
    connect(listRevisions, &QListWidget::itemChanged, this, [this] {
        // Touching a check box means choosing revisions, so the mode switches first: Revisions()
        // returns nothing while "all" is checked. Checking r12 in that mode thus yields {12} and
        // can enable Merge; unchecking the last row disables it.
        rbChosenRevisions->setChecked(true);
        btnMerge->setEnabled(!PreviewedSource.isEmpty() && !Revisions().empty());
    });
    return box;
}

// Runs on every change of the text, each keystroke included, because the revisions and the preview
// belong to the former source. Clearing PreviewedSource also keeps the radio and check box
// handlers from enabling Merge before a new preview.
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
    // Must follow setText: a changed text runs ChoiceChanged at once, which would empty Picked
    // again. It must also precede RequestPreview, which reads it through Revisions().
    Picked = picked;
    rbChosenRevisions->setChecked(true);
    RequestPreview();
}

void TMergeDialog::RequestPreview() {
    // When OnPreview is unset or returns false, the dialog stays as it was. ShowPreview has to be
    // called after OnPreview has returned, or the waiting text set below would overwrite the
    // answer.
    if (OnPreview && OnPreview(Source(), Revisions())) {
        btnPreview->setEnabled(false);
        btnMergeHistory->setEnabled(false);  // the window is busy with the preview
        memoPreview->setPlainText(Tr("Reading the preview..."));
    }
}

void TMergeDialog::ShowPreview(const TMergePreview& preview) {
    // Undoes the disabling in RequestPreview before any early return, so that the buttons come
    // back after a cancelled or failed preview too.
    btnPreview->setEnabled(!Source().isEmpty());
    btnMergeHistory->setEnabled(!Source().isEmpty());
    // Cancelling leaves PreviewedSource and btnMerge alone, so a merge allowed by an earlier
    // preview of this source stays allowed.
    if (preview.Result.Outcome == TLineWorkOutcome::Cancelled) {
        memoPreview->clear();
        return;
    }
    PreviewedSource = Source();
    if (!preview.Result.Ok()) {
        // The merge may still be tried: svn then says again why not, with
        // Update Project at hand.
        memoPreview->setPlainText(Tr(preview.Result.Message) + "\n" +
                                  QString::fromStdString(ShownText(preview.Result.SvnReason)));
        // The list is not filled after a failure, but Picked is kept, so Revisions() still returns
        // the picked revisions.
        btnMerge->setEnabled(rbAllRevisions->isChecked() || !Revisions().empty());
        return;
    }
    // Read before FillRevisions, which empties Picked and carries the choice over into check
    // marks.
    std::vector<std::int32_t> checked = Revisions();
    // Rows already there are kept, so the user's check marks survive a second preview of the same
    // source.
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
    // Setting up a row in the list emits itemChanged, whose handler would switch the dialog to
    // chosen revisions although the user touched nothing.
    QSignalBlocker quiet(listRevisions);
    std::vector<TRevisionNote> rows = eligible;
    std::vector<std::int32_t> picked;
    for (const TRevisionNote& note : Picked) {
        picked.push_back(note.Revision);
        // With r10 and r12 eligible and r12 and r7 picked, the rows are r10, r12 and r7: r12 is
        // not repeated, r7 is added with the remark, and r12 and r7 are checked.
        if (std::none_of(eligible.begin(), eligible.end(),
                         [&](const TRevisionNote& row) { return row.Revision == note.Revision; })) {
            rows.push_back(note);
            rows.back().Summary += " " + Tr("(not eligible here)").toStdString();
        }
    }
    for (const TRevisionNote& note : rows) {
        auto* item = new QListWidgetItem(RevisionText(note), listRevisions);
        item->setToolTip(item->text());
        // Revisions() reads the number back from here, so the row text can change freely.
        item->setData(Qt::UserRole, note.Revision);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool check = std::find(picked.begin(), picked.end(), note.Revision) != picked.end();
        item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    }
    // From here the check marks carry the choice; if Picked stayed filled, Revisions() would
    // return a picked r12 twice.
    Picked.clear();
}

QString TMergeDialog::Source() const {
    return Picker->Word();
}

// An empty result means either the whole line or chosen revisions with none checked, which is why
// the code that enables Merge also asks rbAllRevisions.
std::vector<std::int32_t> TMergeDialog::Revisions() const {
    std::vector<std::int32_t> revisions;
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
