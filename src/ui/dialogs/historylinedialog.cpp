/*
 * Builds the dialog that picks a line by joining a note, a TLinePicker and an OK button that the
 * picker enables only while its field holds a word.
 */
#include "ui/dialogs/historylinedialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "ui/dialogs/linepicker.h"

namespace brimlow {

THistoryLineDialog::THistoryLineDialog(const TLineChoices& choices, QWidget* parent)
    : QDialog(parent) {
    setObjectName("HistoryLineDialog");
    setWindowTitle(Tr("History of a Line"));
    lblHistoryLine = LineNote(Tr("Choose the line whose history to show. Revisions selected there "
                                 "can be merged into the working copy."),
                              "lblHistoryLine", this);
    Picker = Named(new TLinePicker(choices, false, this), "pickHistoryLine");
    // Given focus with no current row, the tree would make its first row current, which fills the
    // field and enables the button before the user has chosen.
    Picker->editLine->setFocus();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHistoryLine);
    layout->addWidget(Picker, 1);
    btnShowHistory = AddLineButtons(this, layout, Tr("Show History"), "btnShowHistory");
    Picker->EnableWhileChosen(btnShowHistory);
    resize(560, 400);
}

}  // namespace brimlow
