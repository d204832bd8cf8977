/*
 * Tests and trims text with one shared rule, IsBlankOrControl, so that what counts as blank and
 * what gets trimmed agree. A no-break space (code 160) counts as text.
 */
#include "masks/blanktext.h"

namespace brimlow {

bool IsBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}

bool IsBlankText(const QString& text) {
    for (QChar c : text) {
        if (!IsBlankOrControl(c)) {
            return false;
        }
    }
    return true;
}

QString TrimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlankOrControl(text[first])) {
        ++first;
    }
    // In an all-blank text `first` has already reached `last`, so this loop is skipped and the
    // result is empty.
    while (last > first && IsBlankOrControl(text[last - 1])) {
        --last;
    }
    return text.mid(first, last - first);
}

}  // namespace brimlow
