/*
 * Paints the rows of one side of an alignment and handles the cursor, selection and scrolling.
 * Show keeps pointers to the caller's text and alignment, measures the widest line and sets the
 * scroll ranges; painting and copying then read through those pointers. The vertical scroll bar
 * counts rows and the horizontal one pixels, and text and line numbers are both placed from the
 * same vertical value. Keys and mouse actions that move the cursor go through SetCurrentRow, which
 * clamps the row, scrolls, repaints and emits CurrentRowChanged. The selection is the span of rows
 * between Anchor and Current.
 */
#include "comparer/diffpane.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstring>

#include "desktop/desktopsupport.h"

namespace brimlow {

namespace {

// ColumnsOf and ColumnsText must use the same width, or the scroll range would not fit the drawn
// text.
constexpr int TabWidth = 4;
constexpr int TextMargin = 4;  // pixels left of the text
// Longer lines are drawn only where they are in view.
constexpr std::size_t LongLine = 4096;

// An unmarked row gets no brush, so the background that paintEvent filled in stays visible.
QBrush BrushOf(TRowMark mark) {
    switch (mark) {
        case TRowMark::rmChanged:
            return QColor(255, 236, 179);
        case TRowMark::rmRemoved:
            return QColor(255, 205, 205);
        case TRowMark::rmAdded:
            return QColor(200, 240, 200);
        case TRowMark::rmFiller:
            return QBrush(QColor(200, 200, 200), Qt::BDiagPattern);
        case TRowMark::rmConflict:
            return QColor(255, 176, 130);
        default:
            return Qt::NoBrush;
    }
}

// The line without the "\r" of a CR LF ending.
std::string_view WithoutCr(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. For "é", bytes C3 A9, the
// first counts and the second does not.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The columns `line` takes, each UTF-8 character one, a tab up to the next
// stop; for a long line, about as many (its bytes, and 3 more for each tab).
int ColumnsOf(std::string_view line) {
    long long columns = 0;
    if (line.size() > LongLine) {
        // This count is never too small, as a byte takes at most one column and a tab at most
        // four. The scroll range therefore still reaches the line's end.
        columns = (long long)line.size();
        for (const char* at = line.data();
             (at = static_cast<const char*>(std::memchr(at, '\t', line.data() + line.size() - at)));
             ++at) {
            columns += TabWidth - 1;
        }
        return int(std::min<long long>(columns, INT_MAX / 64));
    }
    for (char byte : line) {
        if (byte == '\t') {
            // At column 5 a tab takes 4 - 1 = 3 columns, up to 8; at column 4 it takes the full 4.
            columns += TabWidth - columns % TabWidth;
        } else if (StartsCharacter(byte)) {
            ++columns;
        }
    }
    return int(std::min<long long>(columns, INT_MAX / 64));
}

// The part of `line` from column `first` on, for `count` columns, as text with
// its tabs made blanks; `start` receives the column it begins at.
QString ColumnsText(std::string_view line, int first, int count, int& start) {
    // The walk starts at the line's beginning even for a far column, since earlier tabs and
    // multi-byte characters decide where a column lies.
    std::string part;
    int column = 0;
    start = -1;
    for (std::size_t i = 0; i < line.size() && column < first + count; ++i) {
        char byte = line[i];
        // A continuation byte takes no column. It is dropped until the part has begun, so the part
        // does not open in the middle of a character.
        if (byte != '\t' && !StartsCharacter(byte)) {
            if (start >= 0) {
                part += byte;
            }
            continue;
        }
        int width = byte == '\t' ? TabWidth - column % TabWidth : 1;
        // A tab that reaches across `first` is taken whole, so `start` can lie left of `first`.
        // For a line of a tab and "ab", first 2 and count 3 give four blanks and "a", with start
        // 0.
        if (start < 0 && column + width > first) {
            start = column;
        }
        if (start >= 0) {
            part.append(byte == '\t' ? std::size_t(width) : 1, byte == '\t' ? ' ' : byte);
        }
        column += width;
    }
    // A line that ends before `first` leaves an empty part; the caller still gets a column it can
    // calculate with.
    start = std::max(start, 0);
    return QString::fromUtf8(part.data(), qsizetype(part.size()));
}

}  // namespace

// A child widget in the pane's left margin. It passes its painting back to the pane, which knows
// the rows and the scroll position.
class TDiffPane::TLineNumberArea : public QWidget {
public:
    explicit TLineNumberArea(TDiffPane* pane) : QWidget(pane), Pane(pane) {}

protected:
    void paintEvent(QPaintEvent* event) override { Pane->PaintLineNumbers(event); }

private:
    TDiffPane* Pane;
};

TDiffPane::TDiffPane(TSide side, QWidget* parent)
    : QAbstractScrollArea(parent), Side(side), LineNumberArea(new TLineNumberArea(this)) {
    setFocusPolicy(Qt::StrongFocus);
    // both panes keep the same height, so their rows scroll together
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // PaintRow turns columns into pixels by the width of a blank, which needs a font with equal
    // widths.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setCursor(Qt::IBeamCursor);
    // The number area is a widget of its own beside the viewport, so scrolling does not repaint it
    // without this connection.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, LineNumberArea,
            qOverload<>(&QWidget::update));
}

// Reads every line once to find the widest. The cursor goes back to row 0 without emitting
// CurrentRowChanged.
void TDiffPane::Show(const TText& text, const TSideBySide& aligned) {
    Text = &text;
    Aligned = &aligned;
    Columns = 0;
    for (int line = 0; line < text.Count(); ++line) {
        Columns = std::max(Columns, ColumnsOf(WithoutCr(text.Line(line))));
    }
    Current = Anchor = 0;
    // The margin comes first because it narrows the viewport whose width UpdateScrollBars
    // measures.
    setViewportMargins(LineNumberWidth(), 0, 0, 0);
    UpdateScrollBars();
    viewport()->update();
    LineNumberArea->update();
}

// The line's index from 0, or -1 where this side has no line in the row.
int TDiffPane::Line(int row) const {
    const TDiffRow& at = Aligned->Rows.at(row);
    return Side == TSide::sdBase ? at.Left : at.Right;
}

TRowMark TDiffPane::Mark(int row) const {
    // Tested before the kind of change, because a one-sided row carries the same change for both
    // panes. A row with Left 5, Right -1 and lcRemoved is rmRemoved in the base pane and rmFiller
    // in the other.
    if (Line(row) < 0) {
        return TRowMark::rmFiller;
    }
    switch (Aligned->Rows[row].Change) {
        case TLineChange::lcChanged:
            return TRowMark::rmChanged;
        case TLineChange::lcRemoved:
            return TRowMark::rmRemoved;
        case TLineChange::lcAdded:
            return TRowMark::rmAdded;
        case TLineChange::lcConflict:
            return TRowMark::rmConflict;
        default:
            return TRowMark::rmNone;
    }
}

QString TDiffPane::RowText(int row) const {
    int line = Line(row);
    if (line < 0) {
        return {};
    }
    std::string_view text = WithoutCr(Text->Line(line));
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Callers may pass a row outside the range, as the page keys and a mouse drag do; it is clamped
// here. An empty pane ignores the call. The signal is emitted even when the row stays the same.
void TDiffPane::SetCurrentRow(int row, bool extend) {
    if (RowCount() == 0) {
        return;
    }
    Current = std::clamp(row, 0, RowCount() - 1);
    if (!extend) {
        Anchor = Current;
    }
    int top = verticalScrollBar()->value();
    if (Current < top) {
        verticalScrollBar()->setValue(Current);
    } else if (Current >= top + VisibleRows()) {
        // Scrolls just far enough to make the row the last whole one: with 10 visible rows, row 25
        // puts row 16 at the top.
        verticalScrollBar()->setValue(Current - VisibleRows() + 1);
    }
    viewport()->update();
    emit CurrentRowChanged(Current);
}

// With Anchor equal to Current this still yields the cursor's row, though no selection is painted
// then. The RowCount test matters for an empty pane, where both are 0.
QString TDiffPane::SelectedText() const {
    QStringList lines;
    for (int row = std::min(Anchor, Current); row <= std::max(Anchor, Current) && row < RowCount();
         ++row) {
        if (Line(row) >= 0) {
            lines << RowText(row);
        }
    }
    return lines.join('\n');
}

// Anchor is set first, as extending leaves it alone. The cursor ends on the last row, so the view
// scrolls there.
void TDiffPane::SelectAll() {
    Anchor = 0;
    SetCurrentRow(RowCount() - 1, true);
}

void TDiffPane::CopySelection() const {
    QApplication::clipboard()->setText(SelectedText());
}

// At least 1, because other methods divide by it.
int TDiffPane::RowHeight() const {
    return std::max(1, fontMetrics().lineSpacing());
}

// Counts whole rows only, so SetCurrentRow does not take a row cut off at the bottom for visible.
int TDiffPane::VisibleRows() const {
    return std::max(1, viewport()->height() / RowHeight());
}

// A negative y needs its own case because integer division would round -3 / 20 to 0. The row above
// the top lets a drag past the upper edge scroll up. The result can lie outside the rows.
int TDiffPane::RowAt(int y) const {
    return verticalScrollBar()->value() + (y < 0 ? -1 : y / RowHeight());
}

// Of the 8 extra pixels, 4 stay free at the right of the numbers when PaintLineNumbers draws them.
// Text is null until Show is called.
int TDiffPane::LineNumberWidth() const {
    int largest = Text ? std::max(1, Text->Count()) : 1;
    return 8 + fontMetrics().horizontalAdvance(QString::number(largest));
}

void TDiffPane::UpdateScrollBars() {
    // With 100 rows and 30 visible the largest value is 70, which puts the last row at the bottom.
    verticalScrollBar()->setRange(0, std::max(0, RowCount() - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
    verticalScrollBar()->setSingleStep(1);
    int advance = std::max(1, fontMetrics().horizontalAdvance(' '));
    // Calculated in long long because a very wide line times the advance can exceed an int. For
    // 100 columns of 8 pixels the width is 808, so a viewport of 600 scrolls by up to 208.
    long long width = (long long)Columns * advance + 2 * TextMargin;
    int excess = int(std::min<long long>(INT_MAX / 2, width)) - viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, excess));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(advance);
}

// The number area is not in a layout, so it is placed by hand. The ranges depend on the viewport's
// size and are renewed too.
void TDiffPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    QRect area = contentsRect();
    LineNumberArea->setGeometry(area.left(), area.top(), LineNumberWidth(), area.height());
    UpdateScrollBars();
}

void TDiffPane::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().base());
    if (RowCount() == 0) {
        return;
    }
    const int height = RowHeight();
    // Only rows touching the area to be repainted are drawn, which keeps the cost independent of
    // the file's length.
    const int first = RowAt(event->rect().top());
    const int last = std::min(RowCount() - 1, RowAt(event->rect().bottom()));
    for (int row = first; row <= last; ++row) {
        PaintRow(painter, row, (row - verticalScrollBar()->value()) * height);
    }
}

void TDiffPane::PaintRow(QPainter& painter, int row, int top) const {
    const QRect rect(0, top, viewport()->width(), RowHeight());
    // A single row is not painted as selected; the cursor's row has an outline instead, while the
    // pane has the focus.
    const bool selected =
        Anchor != Current && row >= std::min(Anchor, Current) && row <= std::max(Anchor, Current);
    painter.fillRect(rect, selected ? palette().highlight() : BrushOf(Mark(row)));
    if (row == Current && hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        // One pixel less in each direction, since drawRect draws its right and lower edges just
        // outside the given size.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    if (Line(row) < 0) {
        return;
    }
    std::string_view line = WithoutCr(Text->Line(Line(row)));
    const int offset = horizontalScrollBar()->value();
    const int advance = std::max(1, fontMetrics().horizontalAdvance(' '));
    int start = 0;
    // A short line is converted whole and clipped by the painter. A long one is cut to the columns
    // in view, with 2 more for columns partly visible at the edges.
    QString text = line.size() <= LongLine
                       ? ColumnsText(line, 0, INT_MAX / 2, start)
                       : ColumnsText(line, offset / advance, rect.width() / advance + 2, start);
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    // With offset 803 and advance 8 a long line starts at column 100, so its text is drawn at 4 +
    // 800 - 803 = 1. The y given to drawText is the baseline, hence the ascent.
    painter.drawText(TextMargin + start * advance - offset, top + fontMetrics().ascent(), text);
}

void TDiffPane::PaintLineNumbers(QPaintEvent* event) {
    QPainter painter(LineNumberArea);
    painter.fillRect(event->rect(), palette().window());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    const int height = RowHeight();
    const int top = verticalScrollBar()->value();
    const int last = std::min(RowCount() - 1, top + event->rect().bottom() / height);
    // Uses the same row height and top row as paintEvent, so each number stays beside its line.
    // Filler rows get none.
    for (int row = top + event->rect().top() / height; row <= last; ++row) {
        if (Line(row) >= 0) {
            painter.drawText(0, (row - top) * height, LineNumberArea->width() - 4, height,
                             Qt::AlignRight, QString::number(LineNumber(row)));
        }
    }
}

// Copy and Select All are matched first, as the switch looks at the bare key. Home and End move
// the cursor only with Ctrl; otherwise they scroll sideways, like Left and Right.
void TDiffPane::keyPressEvent(QKeyEvent* event) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    QScrollBar* across = horizontalScrollBar();
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            return SetCurrentRow(Current - 1, extend);
        case Qt::Key_Down:
            return SetCurrentRow(Current + 1, extend);
        case Qt::Key_PageUp:
            return SetCurrentRow(Current - VisibleRows(), extend);
        case Qt::Key_PageDown:
            return SetCurrentRow(Current + VisibleRows(), extend);
        case Qt::Key_Home:
            return control ? SetCurrentRow(0, extend) : across->setValue(across->minimum());
        case Qt::Key_End:
            return control ? SetCurrentRow(RowCount() - 1, extend)
                           : across->setValue(across->maximum());
        case Qt::Key_Left:
            return across->triggerAction(QAbstractSlider::SliderSingleStepSub);
        case Qt::Key_Right:
            return across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void TDiffPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetCurrentRow(RowAt(event->position().toPoint().y()),
                      event->modifiers() & Qt::ShiftModifier);
    }
}

void TDiffPane::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // Extends from the anchor that the press set. A drag beyond the upper or lower edge gives
        // rows out of view, which SetCurrentRow scrolls to.
        SetCurrentRow(RowAt(event->position().toPoint().y()), true);
    }
}

void TDiffPane::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(Tr("Copy"), QKeySequence::Copy, this, [this] { CopySelection(); })
        ->setEnabled(RowCount() > 0);
    menu.addAction(Tr("Select All"), QKeySequence::SelectAll, this, [this] { SelectAll(); });
    menu.exec(event->globalPos());
}

// Gaining or losing the focus changes the outline of the cursor's row, so both events repaint the
// viewport.
void TDiffPane::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TDiffPane::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace brimlow
