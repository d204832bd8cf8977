/*
 * Divides the space left by the handles between two panes, again after each resize when a rule is
 * set.
 */
#include "ui/sharesplitter.h"

#include <algorithm>

namespace brimlow {

TShareSplitter::TShareSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {}

void TShareSplitter::SetFirstPaneSize(int size) {
    const QRect area = contentsRect();
    // Two panes in a width of 400 with a 5 pixel handle share 395.
    int total = (orientation() == Qt::Horizontal ? area.width() : area.height()) -
                handleWidth() * std::max(count() - 1, 0);
    size = std::clamp(size, 0, std::max(total, 0));
    setSizes({size, std::max(total - size, 0)});
}

void TShareSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    if (FirstPaneRule) {
        SetFirstPaneSize(FirstPaneRule());
    }
}

}  // namespace brimlow
