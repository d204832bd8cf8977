// One side of the comparison: the lines of one version in the rows of the
// side-by-side alignment, with line numbers and marked differences. Only the
// rows in view are drawn, each from the version's text as it is drawn, so a
// file of any length costs the same to show.
#pragma once

#include <QAbstractScrollArea>
#include <cstdint>

#include "comparer/linediff.h"

namespace brimlow {

enum class TRowMark : std::uint8_t { rmNone, rmChanged, rmRemoved, rmAdded, rmFiller, rmConflict };

class TDiffPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class TSide { sdBase, sdWorking };
    explicit TDiffPane(TSide side, QWidget* parent = nullptr);

    // Shows `text` (this side's version) in the rows of `aligned`: this side's
    // line of each row, or an empty filler row where it has none. Both must
    // outlive the pane or the next Show.
    void Show(const TText& text, const TSideBySide& aligned);
    int RowCount() const { return Aligned ? int(Aligned->Rows.size()) : 0; }
    // The line number (from 1) beside row `row`; 0 for a filler row.
    int LineNumber(int row) const { return Line(row) + 1; }
    TRowMark Mark(int row) const;
    // The text of row `row` as shown (without a line end); empty for a filler.
    QString RowText(int row) const;

    // The row of the cursor; the rows from the selection's anchor to it are
    // selected (and copied with Ctrl+C).
    int CurrentRow() const { return Current; }
    // Moves the cursor (and the anchor, unless `extend`) to `row` and scrolls
    // it into view.
    void SetCurrentRow(int row, bool extend = false);
    // The selected rows' text, one line each, filler rows left out.
    QString SelectedText() const;

signals:
    void CurrentRowChanged(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class TLineNumberArea;
    int Line(int row) const;
    int RowHeight() const;
    int VisibleRows() const;
    int RowAt(int y) const;
    int LineNumberWidth() const;
    void UpdateScrollBars();
    void PaintRow(QPainter& painter, int row, int top) const;
    void PaintLineNumbers(QPaintEvent* event);
    void SelectAll();
    void CopySelection() const;

    TSide Side;
    QWidget* LineNumberArea;
    const TText* Text = nullptr;
    const TSideBySide* Aligned = nullptr;
    int Columns = 0;  // of the widest line, tabs expanded
    int Current = 0;
    int Anchor = 0;
};

}  // namespace brimlow
