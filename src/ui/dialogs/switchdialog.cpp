/*
 * Builds a dialog that tells where the working copy is and offers a picker for the line to switch
 * to. It performs no switch itself: the choice stays in Picker for the caller to read once the
 * dialog is accepted.
 */
#include "ui/dialogs/switchdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "ui/dialogs/linepicker.h"

namespace brimlow {

TSwitchDialog::TSwitchDialog(const TLineChoices& choices, QWidget* parent) : QDialog(parent) {
    setObjectName("SwitchDialog");
    setWindowTitle(Tr("Switch"));
    lblSwitchHere = LineNote(PlaceText(TrNoop("The working copy is on %1 at revision %2. Its local "
                                              "changes are carried over to the line you choose."),
                                       choices.Place),
                             "lblSwitchHere", this);
    Picker = Named(new TLinePicker(choices, true, this), "pickSwitchLine");
    Picker->editLine->setFocus();  // the list would choose its first line on focus
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSwitchHere);
    layout->addWidget(Picker, 1);
    btnSwitch = AddLineButtons(this, layout, Tr("Switch"), "btnSwitch");
    // Needs the button that AddLineButtons has just made, and ties its enabled state to the picker
    // having a choice.
    Picker->EnableWhileChosen(btnSwitch);
    resize(560, 400);
}

}  // namespace brimlow
