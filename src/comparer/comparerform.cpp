/*
 * Builds the window that shows two versions of a file in side-by-side panes and steps between
 * their differences. The constructor takes a finished comparison, fills both panes from the same
 * aligned rows, links their scroll bars and then puts the cursor on the first difference. Row is
 * the state the rest turns on: cursor moves in either pane and jumps to a difference both end in
 * SetRow, which recomputes the buttons and the position text. Placement is kept apart from
 * construction: PlaceAt works from the main window's bounds and leaves the geometry to
 * PlaceOnScreen.
 */
#include "comparer/comparerform.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include <algorithm>

#include "base/texttranslator.h"
#include "comparer/diffpane.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"

namespace brimlow {

namespace {
// Rows kept above a difference the panes scroll to.
constexpr int ContextRows = 3;
}  // namespace

// QStringList::value gives an empty string past the end of the list, and that does not convert, so
// too few arguments and a word that is no number both end in no bounds.
std::optional<QRect> BoundsFromArguments(const QStringList& args) {
    int bounds[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        bounds[i] = args.value(2 + i).toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    return QRect(bounds[0], bounds[1], bounds[2], bounds[3]);
}

// Blocks refers into the Comparison member, not into the parameter, which has been moved from.
// This relies on Comparison being declared before Blocks in the class, since members are built in
// that order.
TComparerForm::TComparerForm(const QString& path, TComparison comparison, QWidget* parent)
    : QMainWindow(parent), Comparison(std::move(comparison)), Blocks(Comparison.Aligned.Blocks) {
    Named(this, "ComparerForm");
    const QString left = Tr(Comparison.LeftCaption);
    const QString right = Tr(Comparison.RightCaption);
    // English writes the captions in lower case inside the title; a translation
    // keeps the case its words need.
    const bool english = CurrentLanguage().empty();
    setWindowTitle(Tr("%1 - %2 and %3")
                       .arg(ShownQName(path.toStdString()), english ? left.toLower() : left,
                            english ? right.toLower() : right));
    QToolBar* toolBar = Named(addToolBar(TrNoop("Differences")), "ToolBar1");
    toolBar->setMovable(false);
    actPrevDiff = Named(toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowUp),
                                           TrNoop("Previous Difference")),
                        "actPrevDiff");
    actPrevDiff->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    actNextDiff = Named(
        toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrNoop("Next Difference")),
        "actNextDiff");
    actNextDiff->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    lblPosition = Named(new QLabel(toolBar), "lblPosition");
    lblPosition->setContentsMargins(12, 0, 0, 0);
    // A widget on a tool bar shows and hides through its action.
    actPosition = toolBar->addWidget(lblPosition);
    toolBar->addSeparator();
    actBlame = Named(toolBar->addAction(TrNoop("Blame")), "actBlame");
    actBlame->setToolTip(TrNoop("Who last changed each line of this file, when and why"));
    connect(actBlame, &QAction::triggered, this, [this] {
        // Tested when the action fires, so OnBlame may be set after construction; calling an empty
        // std::function would throw.
        if (OnBlame) {
            OnBlame();
        }
    });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    lblMessage = Named(new QLabel(Tr(Comparison.Note), central), "lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage->setFrameShape(QFrame::StyledPanel);
    lblMessage->setMargin(6);
    lblMessage->setVisible(!Comparison.Note.empty());
    Splitter1 = Named(new QSplitter(Qt::Horizontal, central), "Splitter1");
    BasePane = Named(new TDiffPane(TDiffPane::TSide::sdBase), "BasePane");
    WorkingPane = Named(new TDiffPane(TDiffPane::TSide::sdWorking), "WorkingPane");
    Splitter1->addWidget(BuildPane(BasePane, left));
    Splitter1->addWidget(BuildPane(WorkingPane, right));
    Splitter1->setVisible(!Comparison.Aligned.Rows.empty());
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(lblMessage);
    layout->addWidget(Splitter1, 1);
    // isHidden and not isVisible: the window itself is not shown yet, so isVisible would be false
    // for the splitter in either case. The stretch then keeps the message at the top.
    if (Splitter1->isHidden()) {
        layout->addStretch(1);
    }

    BasePane->Show(Comparison.Base, Comparison.Aligned);
    WorkingPane->Show(Comparison.Working, Comparison.Aligned);
    // Must come before the first GoToDifference, which scrolls only BasePane and needs the link to
    // bring WorkingPane along.
    LinkPanes();
    connect(actPrevDiff, &QAction::triggered, this,
            [this] { GoToDifference(PreviousBlock(Blocks, Row)); });
    connect(actNextDiff, &QAction::triggered, this,
            [this] { GoToDifference(NextBlock(Blocks, Row)); });
    if (!Blocks.empty()) {
        GoToDifference(0);
    }
    // Without the two versions side by side, the message says all there is.
    actPosition->setVisible(!Comparison.Aligned.Rows.empty());
    // Needed when there are no blocks, because GoToDifference was not called then and the step
    // buttons would still be enabled.
    UpdatePosition();
    for (const QKeySequence& keys : CloseKeys()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    }
}

QList<QKeySequence> TComparerForm::CloseKeys() {
    // Two shortcuts on one key make Qt fire neither, and the platform's Close
    // keys often include Ctrl+W already.
    QList<QKeySequence> keys = {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& platform : QKeySequence::keyBindings(QKeySequence::Close)) {
        if (!keys.contains(platform)) {
            keys << platform;
        }
    }
    return keys;
}

// Example: bounds of 1200 x 800 at (1000, 500), offset 32, a 1920 x 1080 screen at (0, 0) and a
// frame of 4, 32, 4, 4. The room is 1912 x 1044 at (4, 32). The size fits, but the moved corner
// (1032, 532) would push the window out, so it is pulled back to (716, 276).
QRect PlaceOnScreen(const QRect& bounds, int offset, const QRect& screen, const QMargins& frame) {
    QRect room = screen.marginsRemoved(frame);
    QRect placed(bounds.topLeft() + QPoint(offset, offset), bounds.size());
    // The offset is taken off the room so that even a main window filling the screen leaves space
    // for the shift: 1912 becomes 1880, and the left edge can still go from 4 to 36. It also keeps
    // the lower bound of the clamps below from passing the upper one, which std::clamp does not
    // allow.
    placed.setWidth(std::min(placed.width(), std::max(1, room.width() - offset)));
    placed.setHeight(std::min(placed.height(), std::max(1, room.height() - offset)));
    // QRect::right() is left + width - 1, so the 1 is added back to get the true edge; the same
    // goes for bottom().
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() + 1 - placed.height()));
    return placed;
}

void TComparerForm::PlaceAt(const std::optional<QRect>& bounds) {
    if (!bounds) {
        resize(1000, 600);
        return;
    }
    // Offset from the main window, so both stay in sight and the user sees a new
    // window open; kept whole on the screen that holds the main window.
    QScreen* screen = QGuiApplication::screenAt(bounds->center());
    // screenAt gives null when the centre of the main window lies on no screen, for example when
    // it is dragged mostly out of sight.
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    // The bounds name the frame's corner and the size inside the frame.
    const QPoint inside(FrameAllowance.left(), FrameAllowance.top());
    const QRect client(bounds->topLeft() + inside, bounds->size());
    QRect placed = client.translated(PlacementOffset, PlacementOffset);
    if (screen != nullptr) {
        placed =
            PlaceOnScreen(client, PlacementOffset, screen->availableGeometry(), FrameAllowance);
    }
    // move() sets the corner of the frame while resize() sets the area inside it, so the allowance
    // added above is taken off again for the position only.
    move(placed.topLeft() - inside);
    resize(placed.size());
}

QWidget* TComparerForm::BuildPane(TDiffPane* pane, const QString& caption) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(pane, 1);
    return box;
}

// Both panes hold the same rows, so their scroll positions are the same numbers.
void TComparerForm::LinkPanes() {
    // Linking both ways does not loop: a scroll bar emits valueChanged only when its value really
    // changes, so the echo stops at the first pane.
    for (auto [from, to] : {std::pair{BasePane, WorkingPane}, std::pair{WorkingPane, BasePane}}) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(from->horizontalScrollBar(), &QScrollBar::valueChanged, to->horizontalScrollBar(),
                &QScrollBar::setValue);
        connect(from, &TDiffPane::CurrentRowChanged, this, &TComparerForm::SetRow);
    }
}

void TComparerForm::GoToDifference(int index) {
    // Also takes the negative index PreviousBlock and NextBlock give when there is no further
    // difference, so the actions can pass their result on unchecked.
    if (index < 0 || index >= int(Blocks.size())) {
        return;
    }
    int row = Blocks[index];
    for (TDiffPane* pane : {BasePane, WorkingPane}) {
        pane->SetCurrentRow(row);
    }
    BasePane->verticalScrollBar()->setValue(std::max(0, row - ContextRows));
    // Called directly, so that Row and the buttons are right even if the panes' cursors were
    // already on this row.
    SetRow(row);
}

void TComparerForm::SetRow(int row) {
    Row = row;
    UpdatePosition();
}

void TComparerForm::UpdatePosition() {
    actPrevDiff->setEnabled(PreviousBlock(Blocks, Row) >= 0);
    actNextDiff->setEnabled(NextBlock(Blocks, Row) >= 0);
    int count = int(Blocks.size());
    int at = NextBlock(Blocks, Row);  // the difference after the cursor's
    // The current difference is the one before the next. With blocks at rows 10, 20 and 30, row 20
    // has index 2 next, so it shows "Difference 2 of 3"; row 35 has none next, so count stands in
    // and it shows 3 of 3; row 5 gives -1, above the first difference, and only the total is
    // shown.
    int current = (at < 0 ? count : at) - 1;
    if (count == 0) {
        lblPosition->setText(Tr("No differences"));
    } else if (current < 0) {
        lblPosition->setText(count == 1 ? Tr("1 difference") : Tr("%1 differences").arg(count));
    } else {
        lblPosition->setText(Tr("Difference %1 of %2").arg(current + 1).arg(count));
    }
}

}  // namespace brimlow
