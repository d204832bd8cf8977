// Blame windows opened from the main window's lists, tree and history.
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "ui/blameform.h"
#include "ui/mainform.h"

namespace brimlow {

TBlameForm* TBrimlowMainForm::OpenBlame(const TBlameQuery& query) {
    auto* window = new TBlameForm(this);
    window->OnBlame = [this, window](const TBlameQuery& asked) {
        return LaunchBlame(asked, window);
    };
    window->OnCancel = [this] { CancelWork(); };
    // Over the main window, a step down and right, inside the screen.
    const QRect screen = this->screen()->availableGeometry();
    window->resize(window->size().boundedTo(screen.size() * 9 / 10));
    QPoint at = frameGeometry().topLeft() + QPoint(32, 32);
    at.setX(std::clamp(at.x(), screen.left(), screen.right() - window->width()));
    at.setY(std::clamp(at.y(), screen.top(), screen.bottom() - window->height()));
    window->move(at);
    window->show();
    window->Request(query);
    return window;
}

}  // namespace brimlow
