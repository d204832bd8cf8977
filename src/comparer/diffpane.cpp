#include "comparer/diffpane.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

namespace brimlow {

namespace {

TRowMark MarkOf(const TDiffRow& row, TDiffPane::TSide side) {
    int line = side == TDiffPane::TSide::sdBase ? row.Left : row.Right;
    if (line < 0) {
        return TRowMark::rmFiller;
    }
    switch (row.Change) {
        case TLineChange::lcChanged:
            return TRowMark::rmChanged;
        case TLineChange::lcRemoved:
            return TRowMark::rmRemoved;
        case TLineChange::lcAdded:
            return TRowMark::rmAdded;
        default:
            return TRowMark::rmNone;
    }
}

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
        default:
            return Qt::NoBrush;
    }
}

// The line as text: UTF-8, without the "\r" of a CR LF ending.
QString LineText(const std::string& line) {
    std::size_t size = line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0);
    return QString::fromUtf8(line.data(), qsizetype(size));
}

}  // namespace

class TDiffPane::TLineNumberArea : public QWidget {
public:
    explicit TLineNumberArea(TDiffPane* pane) : QWidget(pane), Pane(pane) {}
    QSize sizeHint() const override { return {Pane->LineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { Pane->PaintLineNumbers(event); }

private:
    TDiffPane* Pane;
};

TDiffPane::TDiffPane(TSide side, QWidget* parent)
    : QPlainTextEdit(parent), Side(side), LineNumberArea(new TLineNumberArea(this)) {
    setReadOnly(true);
    document()->setUndoRedoEnabled(false);
    setLineWrapMode(NoWrap);
    // both panes keep the same height, so their rows scroll together
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(' '));
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            LineNumberArea->scroll(0, dy);
        } else {
            LineNumberArea->update(0, rect.y(), LineNumberArea->width(), rect.height());
        }
    });
}

void TDiffPane::Show(const std::vector<std::string>& lines, const TSideBySide& aligned) {
    Numbers.clear();
    Marks.clear();
    QStringList rows;
    for (const TDiffRow& row : aligned.Rows) {
        int line = Side == TSide::sdBase ? row.Left : row.Right;
        rows << (line < 0 ? QString() : LineText(lines.at(line)));
        Numbers.push_back(line + 1);
        Marks.push_back(MarkOf(row, Side));
    }
    setPlainText(rows.join('\n'));
    MarkRows();
    setViewportMargins(LineNumberWidth(), 0, 0, 0);
}

void TDiffPane::MarkRows() {
    int row = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && row < int(Marks.size());
         block = block.next(), ++row) {
        if (Marks[row] != TRowMark::rmNone) {
            QTextBlockFormat format = block.blockFormat();
            format.setBackground(BrushOf(Marks[row]));
            QTextCursor(block).setBlockFormat(format);
        }
    }
}

int TDiffPane::LineNumberWidth() const {
    int largest = Numbers.empty() ? 1 : *std::max_element(Numbers.begin(), Numbers.end());
    return 8 + fontMetrics().horizontalAdvance(QString::number(largest));
}

void TDiffPane::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    QRect area = contentsRect();
    LineNumberArea->setGeometry(area.left(), area.top(), LineNumberWidth(), area.height());
}

void TDiffPane::PaintLineNumbers(QPaintEvent* event) {
    QPainter painter(LineNumberArea);
    painter.fillRect(event->rect(), palette().window());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        int height = qRound(blockBoundingRect(block).height());
        int row = block.blockNumber();
        if (row < int(Numbers.size()) && Numbers[row] > 0 && top + height >= event->rect().top()) {
            painter.drawText(0, top, LineNumberArea->width() - 4, height, Qt::AlignRight,
                             QString::number(Numbers[row]));
        }
        top += height;
        block = block.next();
    }
}

}  // namespace brimlow
