// One side of the comparison: the lines of one version in the rows of the
// side-by-side alignment, with line numbers and marked differences.
#pragma once

#include <QPlainTextEdit>
#include <cstdint>
#include <string>
#include <vector>

#include "comparer/linediff.h"

namespace brimlow {

enum class TRowMark : std::uint8_t { rmNone, rmChanged, rmRemoved, rmAdded, rmFiller };

class TDiffPane : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class TSide { sdBase, sdWorking };
    explicit TDiffPane(TSide side, QWidget* parent = nullptr);

    // Shows `lines` (this side's version) in the rows of `aligned`: this side's
    // line of each row, or an empty filler row where it has none.
    void Show(const std::vector<std::string>& lines, const TSideBySide& aligned);
    // The line number (from 1) beside row `row`; 0 for a filler row.
    int LineNumber(int row) const { return Numbers.at(row); }
    TRowMark Mark(int row) const { return Marks.at(row); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class TLineNumberArea;
    int LineNumberWidth() const;
    void PaintLineNumbers(QPaintEvent* event);
    void MarkRows();

    TSide Side;
    QWidget* LineNumberArea;
    std::vector<int> Numbers;
    std::vector<TRowMark> Marks;
};

}  // namespace brimlow
