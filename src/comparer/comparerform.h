// The window of the comparison program: a working file beside its base
// version, scrolling together, with a way from one difference to the next.
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "comparer/basecomparison.h"

class QAction;
class QLabel;
class QSplitter;

namespace brimlow {

class TDiffPane;

// The window bounds in the program's arguments (PATH PROJECT LEFT TOP WIDTH
// HEIGHT): left, top (of the frame), width and height (inside it), when all
// four are whole numbers.
std::optional<QRect> BoundsFromArguments(const QStringList& args);

// Where a window goes whose client area would be `client` moved `offset` pixels
// right and down: as large as that, but no larger than the room `screen` leaves
// for a client area inside a frame of `frame`, and moved to lie wholly in it.
QRect PlaceOnScreen(const QRect& client, int offset, const QRect& screen, const QMargins& frame);

class TComparerForm : public QMainWindow {
    Q_OBJECT
public:
    // Shows `comparison` of the file `path` (relative to its project folder);
    // the cursor starts on the first difference.
    TComparerForm(const QString& path, TComparison comparison, QWidget* parent = nullptr);

    // Gives the window the size of `bounds` at PlacementOffset pixels right of and
    // below their corner (the main window's), or a default size without them.
    void PlaceAt(const std::optional<QRect>& bounds);
    static constexpr int PlacementOffset = 32;
    // The window frame's size as the placement allows for it before the window
    // has one: borders and a title bar.
    static constexpr QMargins FrameAllowance{4, 32, 4, 4};
    // The keys that close the window, each once.
    static QList<QKeySequence> CloseKeys();
    // Puts the cursor of both panes on the first row of difference `index` and
    // scrolls it into view.
    void GoToDifference(int index);
    // The row of the cursor in the pane the user last moved it in.
    int CurrentRow() const { return Row; }

    QLabel* lblMessage;
    QLabel* lblPosition;
    QAction* actPosition;  // shows and hides lblPosition on the tool bar
    QAction* actPrevDiff;
    QAction* actNextDiff;
    QAction* actBlame;  // opens Brimlow's blame of the file
    std::function<void()> OnBlame;
    QSplitter* Splitter1;
    TDiffPane* BasePane;
    TDiffPane* WorkingPane;

private:
    QWidget* BuildPane(TDiffPane* pane, const QString& caption);
    void LinkPanes();
    void SetRow(int row);
    void UpdatePosition();

    const TComparison Comparison;  // what the panes show
    const std::vector<int>& Blocks;
    int Row = 0;
};

}  // namespace brimlow
