/*
 * Shows a file's svn conflict and lets the user settle its text part conflict by conflict, then
 * writes the merged result over the working file. BuildTextView runs the three-way merge and sets
 * up Choices and Settled, which run parallel to ConflictChunks; Current is the index into all
 * three. Choose and ResultEdited are the two ways a conflict gets settled, by a button or by
 * typing, and ShowCurrent brings the controls in line with that state. Saving is possible only
 * once no choice is bcOpen, and Unsaved makes closing ask first.
 */
#include "comparer/conflictform.h"

#include <sys/stat.h>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/atomicfile.h"
#include "comparer/diffpane.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "svn/conflictmarkers.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// Rows kept above a conflict the panes scroll to.
constexpr int ContextRows = 3;

// A piece of the file as the result box shows it: "\n" line breaks, without
// the last one.
QString AsShown(std::string text) {
    // Drops a "\r" only where a "\n" follows, so a lone one stays, and then removes a single final
    // break: "a\r\nb\r\n" is shown as "a\nb". ResultEdited puts a final break back on text that is
    // typed.
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            shown += text[i];
        }
    }
    if (shown.ends_with('\n')) {
        shown.pop_back();
    }
    return QString::fromStdString(shown);
}

QPlainTextEdit* ValueBox(const char* name, bool readOnly) {
    auto* box = Named(new QPlainTextEdit, name);
    box->setReadOnly(readOnly);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

QWidget* Captioned(QWidget* widget, const QString& caption) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(widget, 1);
    return box;
}

}  // namespace

TConflictForm::TConflictForm(const QString& path, const QString& projectFolder,
                             TItemConflict conflict, std::string svnProgram, QWidget* parent)
    : QMainWindow(parent),
      Path(path),
      ProjectFolder(projectFolder),
      Conflict(std::move(conflict)),
      SvnProgram(std::move(svnProgram)) {
    Named(this, "ConflictForm");
    setWindowTitle(Tr("%1 - conflict").arg(ShownQName(path.toStdString())));
    QToolBar* toolBar = Named(addToolBar(TrNoop("Conflicts")), "ToolBar1");
    toolBar->setMovable(false);
    actPrevConflict = Named(
        toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowUp), TrNoop("Previous Conflict")),
        "actPrevConflict");
    actPrevConflict->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    actNextConflict = Named(
        toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrNoop("Next Conflict")),
        "actNextConflict");
    actNextConflict->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    lblPosition = Named(new QLabel(toolBar), "lblPosition");
    lblPosition->setContentsMargins(12, 0, 12, 0);
    toolBar->addWidget(lblPosition);
    toolBar->addSeparator();
    actTakeMine = Named(toolBar->addAction(TrNoop("Take Mine")), "actTakeMine");
    actTakeTheirs = Named(toolBar->addAction(TrNoop("Take Theirs")), "actTakeTheirs");
    actMineThenTheirs = Named(toolBar->addAction(TrNoop("Both, Mine First")), "actMineThenTheirs");
    actTheirsThenMine =
        Named(toolBar->addAction(TrNoop("Both, Theirs First")), "actTheirsThenMine");
    // below the result, where no narrow window hides it
    actSave = Named(new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                TrNoop("Save Result"), this),
                    "actSave");
    actSave->setShortcut(QKeySequence::Save);
    // The action sits on no tool bar or menu, so it has to be added to the window itself for its
    // shortcut to work.
    addAction(actSave);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    lblMessage = Named(new QLabel(central), "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage->setFrameShape(QFrame::StyledPanel);
    lblMessage->setMargin(6);
    layout->addWidget(lblMessage);
    // Has to come after actSave is made, because BuildTextView copies its icon and text and
    // connects a button to it.
    if (Conflict.Text) {
        layout->addWidget(BuildTextView(), 1);
    }
    if (!Conflict.Properties.empty()) {
        layout->addWidget(BuildPropertyBox());
    }
    if (Conflict.Record.Tree) {
        layout->addWidget(BuildTreeBox());
    }
    if (!Conflict.Text) {
        layout->addStretch(1);
    }
    for (QAction* action : {actTakeMine, actTakeTheirs, actMineThenTheirs, actTheirsThenMine,
                            actSave, actPrevConflict, actNextConflict}) {
        action->setVisible(Conflict.Text.has_value());
    }
    lblPosition->setVisible(Conflict.Text.has_value());
    const std::pair<QAction*, TBlockChoice> choices[] = {
        {actTakeMine, TBlockChoice::bcMine},
        {actTakeTheirs, TBlockChoice::bcTheirs},
        {actMineThenTheirs, TBlockChoice::bcMineThenTheirs},
        {actTheirsThenMine, TBlockChoice::bcTheirsThenMine}};
    for (auto [action, choice] : choices) {
        connect(action, &QAction::triggered, this, [this, choice] { Choose(choice); });
    }
    // Stepping past either end is harmless, since GoToConflict ignores an index out of range.
    connect(actPrevConflict, &QAction::triggered, this, [this] { GoToConflict(Current - 1); });
    connect(actNextConflict, &QAction::triggered, this, [this] { GoToConflict(Current + 1); });
    connect(actSave, &QAction::triggered, this, [this] { SaveResult(); });
    for (QKeySequence keys :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    }
    // The reason is tested first: a conflict that could not be read may also have an empty record,
    // and must not be reported as no conflict at all.
    if (!Conflict.Reason.empty()) {
        Say(Tr("The conflict of %1 cannot be read:\n%2")
                .arg(ShownQName(path.toStdString()), Tr(Conflict.Reason)));
    } else if (!Conflict.Record.Any()) {
        Say(Tr("svn holds no conflict on %1.").arg(ShownQName(path.toStdString())));
    } else if (Conflict.Text) {
        Say(
            Tr("Settle each conflict (marked orange): take your lines, the incoming ones, both, "
               "or write the result below. Then save, and mark the conflict resolved in "
               "Brimlow."));
    } else {
        lblMessage->hide();
    }
    // Called on its own first because GoToConflict(0) returns early when the merge left no
    // conflicts, and the position text and buttons still have to be set for that case.
    ShowCurrent();
    GoToConflict(0);
}

TConflictForm::~TConflictForm() = default;

QWidget* TConflictForm::BuildTextView() {
    const TTextConflict& text = *Conflict.Text;
    Merge = std::make_unique<TThreeWayMerge>(text.Base, text.Mine, text.Theirs);
    Rows = AlignMerge(*Merge);
    ConflictChunks = Merge->Conflicts();
    // Every conflict starts open with an empty text. The empty string alone does not mean open,
    // since a conflict may be settled as no lines; only Choices tells the two apart.
    Choices.assign(ConflictChunks.size(), TBlockChoice::bcOpen);
    Settled.assign(ConflictChunks.size(), std::string());
    Texts.reserve(3);
    // The order mine, base, theirs fixes the indexes 0, 1 and 2 used for the panes below; the
    // merge above takes base first.
    for (const std::string* version : {&text.Mine, &text.Base, &text.Theirs}) {
        Texts.emplace_back(*version);
    }
    MinePane = Named(new TDiffPane(TDiffPane::TSide::sdWorking), "MinePane");
    BasePane = Named(new TDiffPane(TDiffPane::TSide::sdBase), "BasePane");
    TheirsPane = Named(new TDiffPane(TDiffPane::TSide::sdWorking), "TheirsPane");
    MinePane->Show(Texts[0], Rows.Mine);
    BasePane->Show(Texts[1], Rows.Base);
    TheirsPane->Show(Texts[2], Rows.Theirs);
    auto* panes = Named(new QSplitter(Qt::Horizontal), "Splitter1");
    panes->addWidget(Captioned(MinePane, Tr("Mine: your version")));
    panes->addWidget(Captioned(BasePane, Tr("Base: revision %1").arg(text.BaseRevision)));
    panes->addWidget(
        Captioned(TheirsPane, Tr("Theirs: the repository's revision %1").arg(text.TheirsRevision)));
    editResult = ValueBox("editResult", false);
    editResult->setPlaceholderText(
        Tr("Not settled yet: choose a side above, or write the lines this conflict becomes."));
    connect(editResult, &QPlainTextEdit::textChanged, this, [this] { ResultEdited(); });
    auto* split = Named(new QSplitter(Qt::Vertical), "Splitter2");
    split->addWidget(panes);
    auto* save = Named(new QPushButton(actSave->icon(), actSave->text()), "btnSave");
    connect(save, &QPushButton::clicked, actSave, &QAction::trigger);
    // The button only mirrors the action: its click triggers actSave and its enabled state follows
    // it, so code that allows or forbids saving needs to change the action alone.
    connect(actSave, &QAction::changed, save,
            [this, save] { save->setEnabled(actSave->isEnabled()); });
    auto* result = new QWidget;
    auto* resultLayout = new QGridLayout(result);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(new QLabel(Tr("Result of this conflict (you can edit it):")), 0, 0);
    resultLayout->addWidget(save, 0, 1);
    resultLayout->addWidget(editResult, 1, 0, 1, 2);
    resultLayout->setColumnStretch(0, 1);
    split->addWidget(result);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    LinkPanes();
    return split;
}

void TConflictForm::LinkPanes() {
    // Each pane drives the other two. The chain ends by itself because a scroll bar emits
    // valueChanged only when the value differs from the one it had.
    for (TDiffPane* from : {MinePane, BasePane, TheirsPane}) {
        for (TDiffPane* to : {MinePane, BasePane, TheirsPane}) {
            if (from != to) {
                connect(from->verticalScrollBar(), &QScrollBar::valueChanged,
                        to->verticalScrollBar(), &QScrollBar::setValue);
            }
        }
    }
}

void TConflictForm::GoToConflict(int index) {
    if (index < 0 || index >= ConflictCount()) {
        return;
    }
    Current = index;
    // The three panes hold aligned rows, so one row number serves them all, and scrolling MinePane
    // alone moves the others through LinkPanes.
    const int row = Rows.ConflictRows[std::size_t(index)];
    for (TDiffPane* pane : {MinePane, BasePane, TheirsPane}) {
        pane->SetCurrentRow(row);
    }
    MinePane->verticalScrollBar()->setValue(std::max(0, row - ContextRows));
    ShowCurrent();
}

void TConflictForm::ShowCurrent() {
    if (!Merge) {
        return;
    }
    const int count = ConflictCount();
    // Counted afresh from Choices on each call, so no separate counter can drift. With three
    // conflicts, the second current and one settled, the text reads "Conflict 2 of 3, 2 not
    // settled".
    int open = int(std::count(Choices.begin(), Choices.end(), TBlockChoice::bcOpen));
    lblPosition->setText(
        count == 0 ? Tr("No conflicting lines")
                   : Tr("Conflict %1 of %2, %3 not settled").arg(Current + 1).arg(count).arg(open));
    actPrevConflict->setEnabled(Current > 0);
    actNextConflict->setEnabled(Current + 1 < count);
    for (QAction* action : {actTakeMine, actTakeTheirs, actMineThenTheirs, actTheirsThenMine}) {
        action->setEnabled(count > 0);
    }
    // With no conflicts open is 0 too, so a merge that came out without conflicting lines can be
    // saved at once.
    actSave->setEnabled(open == 0);
    editResult->setEnabled(count > 0);
    // setPlainText emits textChanged. Without this flag ResultEdited would take the text for the
    // user's typing and mark the conflict as edited, so merely stepping to an open conflict would
    // settle it.
    Showing = true;
    // The count is tested first because Choices has no element at Current when it is 0. An open
    // conflict leaves the box empty, which lets the placeholder show.
    editResult->setPlainText(count == 0 || Choices[std::size_t(Current)] == TBlockChoice::bcOpen
                                 ? QString()
                                 : AsShown(Settled[std::size_t(Current)]));
    Showing = false;
}

void TConflictForm::Choose(TBlockChoice choice) {
    // Current stays 0 when there are no conflicts, so this test also covers the empty case.
    if (Current >= ConflictCount()) {
        return;
    }
    Choices[std::size_t(Current)] = choice;
    // Replaces whatever was settled here before, including lines the user typed; ShowCurrent then
    // puts the new text into the box.
    Settled[std::size_t(Current)] = Merge->ChunkText(ConflictChunks[std::size_t(Current)], choice);
    Unsaved = true;
    ShowCurrent();
}

void TConflictForm::ResultEdited() {
    if (Showing || Current >= ConflictCount()) {
        return;
    }
    const std::string text = editResult->toPlainText().toStdString();
    Choices[std::size_t(Current)] = TBlockChoice::bcEdited;
    // The box holds no final line break, so one is added before the text gets the line breaks of
    // the merge: "a\nb" becomes two full lines. An emptied box stays empty instead, so the
    // conflict becomes no lines and not one blank line.
    Settled[std::size_t(Current)] =
        text.empty() ? std::string() : WithLineBreak(text + "\n", Merge->LineBreak());
    Unsaved = true;
    // Saving is disabled exactly while some conflict is open, so this tells whether the edit can
    // change the counts. Once all are settled they stay so, as typing never reopens one.
    // ShowCurrent is not used here because it would refill the box and move the user's cursor at
    // each key.
    const bool wasOpen = !actSave->isEnabled();
    if (wasOpen) {
        Showing = true;  // the counts change, the text stays as typed
        int open = int(std::count(Choices.begin(), Choices.end(), TBlockChoice::bcOpen));
        actSave->setEnabled(open == 0);
        lblPosition->setText(Tr("Conflict %1 of %2, %3 not settled")
                                 .arg(Current + 1)
                                 .arg(ConflictCount())
                                 .arg(open));
        Showing = false;
    }
}

std::string TConflictForm::ResultText() const {
    return Merge ? Merge->Result(Settled) : std::string();
}

bool TConflictForm::SaveResult() {
    // Checked here as well as through the action's enabled state, since an open conflict has an
    // empty text in Settled and its lines would be missing from the result.
    if (!Merge || std::count(Choices.begin(), Choices.end(), TBlockChoice::bcOpen) > 0) {
        return false;
    }
    const std::string fileName = (ProjectFolder + "/" + Path).toStdString();
    const std::string result = ResultText();
    TFileRead now = ReadWholeFile(fileName, 1024);
    // Asks only when the file was read, holds no markers and differs from the result, so saving an
    // unchanged result twice does not ask again. Cancel is the default button, so pressing Enter
    // by habit keeps the file.
    if (now.Text && !HoldsConflictMarkers(*now.Text) && *now.Text != result &&
        QMessageBox::question(
            this, Tr("Replace the working file?"),
            Tr("%1 no longer holds svn's conflict markers: it may have been merged "
               "already. Replace it with this result?")
                .arg(ShownQName(Path.toStdString())),
            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Yes) {
        return false;
    }
    struct stat info {};
    // The mask drops the file type bits and keeps the permissions: a script with st_mode 0100755
    // is written with 0755 and stays executable. A file that is no longer there gets 0644.
    const unsigned mode = ::stat(fileName.c_str(), &info) == 0 ? info.st_mode & 07777 : 0644;
    try {
        WriteFileAtomically(fileName, result, mode);
    } catch (const EFileError& error) {
        QMessageBox::critical(this, Tr("Not saved"), Tr(error.what()));
        // Unsaved is still set here, so closing the window after a failed write asks before the
        // choices are lost.
        return false;
    }
    Unsaved = false;
    Say(Tr("Saved. Mark the conflict resolved in Brimlow, then upload the file."));
    return true;
}

void TConflictForm::closeEvent(QCloseEvent* event) {
    if (Unsaved && QMessageBox::question(this, Tr("Close without saving?"),
                                         Tr("Your choices for %1 are not saved. Close anyway?")
                                             .arg(ShownQName(Path.toStdString())),
                                         QMessageBox::Yes | QMessageBox::Cancel,
                                         QMessageBox::Cancel) != QMessageBox::Yes) {
        // Ignoring the event is what keeps the window open; Qt closes it only if the event stays
        // accepted.
        event->ignore();
        return;
    }
    event->accept();
}

void TConflictForm::Say(const QString& text) {
    lblMessage->setText(text);
    // The constructor may have hidden the label when it had nothing to say, so setting the text
    // alone would not be enough.
    lblMessage->show();
}

// Gives a new object on each call, set up with this form's project folder and svn program; the
// caller owns it and the form keeps no reference.
std::unique_ptr<TSVNVersionControl> TConflictForm::Svn() const {
    auto vc = std::make_unique<TSVNVersionControl>();
    vc->SetProjectPath(ProjectFolder.toStdString());
    vc->SvnExe = SvnProgram;
    return vc;
}

}  // namespace brimlow
