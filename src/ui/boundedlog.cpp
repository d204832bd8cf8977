/*
 * Trims a text document from its front in a single cursor edit, so that an overgrown log keeps its
 * newest blocks below one note line.
 */
#include "ui/boundedlog.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "desktop/desktopsupport.h"

namespace brimlow {

QString DroppedLinesNote() {
    return Tr("(earlier lines of this log were dropped)");
}

void KeepLastLines(QPlainTextEdit& log, int lines) {
    QTextDocument& document = *log.document();
    document.setUndoRedoEnabled(false);
    const int count = document.blockCount();
    // With `lines` 3000, up to 3301 blocks are left alone; at 3302 the log is cut to the note and
    // the last 3000.
    if (lines < 1 || count <= lines + lines / 10 + 1) {
        return;
    }
    const bool noted = document.firstBlock().text() == DroppedLinesNote();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.setPosition(noted ? document.firstBlock().next().position() : 0);
    cursor.setPosition(document.findBlockByNumber(count - lines).position(),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!noted) {
        cursor.insertText(DroppedLinesNote() + '\n');
    }
    cursor.endEditBlock();
}

}  // namespace brimlow
