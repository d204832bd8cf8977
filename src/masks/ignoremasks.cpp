/*
 * Turns an edited text of ignore masks into a list of additions and removals, and applies that to
 * a mask list. Working with differences keeps masks in the target list that the edit did not
 * touch. Masks are compared without regard to case throughout.
 */
#include "masks/ignoremasks.h"

namespace brimlow {

namespace {

qsizetype IndexOfMask(const QStringList& masks, const QString& mask) {
    for (qsizetype i = 0; i < masks.size(); ++i) {
        if (masks[i].compare(mask, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

QStringList TextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            continue;
        }
        lines << text.mid(start, i - start);
        // A CR LF pair is one line break: "a\r\nb" gives two lines, not three.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // A final line break opens no further line, so "a\n" gives just "a", while empty lines in
    // between are kept.
    if (start < text.size()) {
        lines << text.mid(start);
    }
    return lines;
}

QString JoinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line + "\n";
    }
    return text;
}

TIgnoreChange DiffIgnoreMasks(QStringList oldMasks, const QStringList& newLines) {
    TIgnoreChange change;
    for (const QString& line : newLines) {
        QString mask = TrimControls(line);
        if (mask.isEmpty()) {
            continue;
        }
        qsizetype index = IndexOfMask(oldMasks, mask);
        if (index >= 0) {
            // Each old mask is struck from this by-value copy once matched, so what remains was
            // deleted by the edit. From "*.o", "*.a" to "*.O", "*.so" the result is: add "*.so",
            // remove "*.a".
            oldMasks.removeAt(index);
        } else {
            change.Add << mask;
        }
    }
    for (const QString& old : oldMasks) {
        if (!old.isEmpty()) {
            change.Remove << old;
        }
    }
    return change;
}

bool ApplyIgnoreChange(QStringList& masks, const TIgnoreChange& change) {
    bool changed = false;
    for (const QString& mask : change.Remove) {
        qsizetype index = IndexOfMask(masks, mask);
        if (index >= 0) {
            masks.removeAt(index);
            changed = true;
        }
    }
    for (const QString& mask : change.Add) {
        // A mask already present is not doubled, and if nothing else changed the result stays
        // false.
        if (IndexOfMask(masks, mask) < 0) {
            masks << mask;
            changed = true;
        }
    }
    return changed;
}

}  // namespace brimlow
