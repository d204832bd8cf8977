// The operation log of a long session: it keeps its last lines, so a window
// left open all day does not grow with every refresh.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace brimlow {

// How many lines the main window's operation log keeps: about 1,000 refreshes
// or apply batches. Each line costs its text document up to about 1 KB.
inline constexpr int OperationLogLines = 3000;

// The first line of a log that has dropped its oldest lines, in the user's language.
QString DroppedLinesNote();

// Keeps about the last `lines` lines of `log`. Once it holds a tenth more than
// that, its oldest lines are removed in one step (not one line per append) and
// DroppedLinesNote() becomes its first line; the lines kept are unchanged.
// `log` keeps no undo history: nobody types into it, and the history would hold
// every piece ever appended.
void KeepLastLines(QPlainTextEdit& log, int lines);

}  // namespace brimlow
