/*
 * Supplies the sentence, note and button row shared by the line dialogs; the widgets belong to the
 * given parent or dialog.
 */
#include "ui/dialogs/linedialogparts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"

namespace brimlow {

QString PlaceText(const char* pattern, const TCopyPlace& place) {
    return Tr(pattern).arg(ShownQName(place.Line.Text())).arg(place.Revision);
}

QLabel* LineNote(const QString& text, const char* name, QWidget* parent) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    // Left to guess the format, QLabel would render text that looks like HTML as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* AddLineButtons(QDialog* dialog, QVBoxLayout* layout, const QString& caption,
                            const char* name) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = Named(buttons->addButton(caption, QDialogButtonBox::AcceptRole), name);
    // Enter presses this button, and it comes back enabled; a dialog that needs a choice first has
    // to disable it itself.
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return ok;
}

}  // namespace brimlow
