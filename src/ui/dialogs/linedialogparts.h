// What the dialogs of line work share: where the working copy is and the
// lines beside it, the sentence that names that place, the note above a
// dialog and its OK and Cancel buttons.
#pragma once

#include <QString>
#include <vector>

#include "svn/svnbranches.h"

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace brimlow {

// Where the working copy is, and the lines beside it, as the dialogs show them.
struct TLineChoices {
    TCopyPlace Place;
    std::vector<TLineEntry> Lines;
};

// `pattern` in the user's language with %1 the copy's line and %2 its revision.
// Translated whole: the filled-in sentence could match a shorter pattern first.
QString PlaceText(const char* pattern, const TCopyPlace& place);

// A word-wrapped plain-text note named `name`.
QLabel* LineNote(const QString& text, const char* name, QWidget* parent);

// Adds the dialog's OK, captioned `caption` and named `name`, and Cancel below
// `layout`; the OK button, the dialog's default.
QPushButton* AddLineButtons(QDialog* dialog, QVBoxLayout* layout, const QString& caption,
                            const char* name);

}  // namespace brimlow
