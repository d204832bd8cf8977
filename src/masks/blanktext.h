// Blank text: a character of code 32 or below (the blank, line breaks, tabs and
// the other control characters) counts as blank. A commit comment or an ignore
// mask made only of such characters is empty.
#pragma once

#include <QString>

namespace brimlow {

// Whether `c` has code 32 or below.
bool IsBlankOrControl(QChar c);

// Whether every character of `text` is blank or a control character; true for "".
bool IsBlankText(const QString& text);

// `text` without blanks and control characters at either end.
QString TrimControls(const QString& text);

}  // namespace brimlow
