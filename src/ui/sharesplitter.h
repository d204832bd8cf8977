// A two-pane splitter whose first pane gets the size its owner decides each time
// the splitter is laid out at a new size: the size is applied once the splitter
// has its real size, never to the guess it has before it is shown.
#pragma once

#include <QSplitter>
#include <functional>

namespace brimlow {

class TShareSplitter : public QSplitter {
    Q_OBJECT
public:
    TShareSplitter(Qt::Orientation orientation, QWidget* parent);

    // Asked for the first pane's size after every size change; none keeps
    // QSplitter's own distribution.
    void SetFirstPaneRule(std::function<int()> rule) { FirstPaneRule = std::move(rule); }
    // Gives the first pane `size` pixels (as far as the panes' minimum sizes allow)
    // and the second one the rest. Emits no splitterMoved.
    void SetFirstPaneSize(int size);
    // The first pane's size.
    int FirstPaneSize() const { return sizes().value(0); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<int()> FirstPaneRule;
};

}  // namespace brimlow
