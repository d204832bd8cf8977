/*
 * Builds a small frameless dialog of fixed size whose one centred label tells the user to wait; it
 * shows no progress value and has no buttons.
 */
#include "ui/dialogs/processform.h"

#include <QLabel>
#include <QVBoxLayout>

#include "desktop/named.h"

namespace brimlow {

TProcessForm::TProcessForm(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    Named(this, "ProcessForm");
    setFixedSize(165, 52);
    Label1 = Named(new QLabel("Working, please wait...", this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}

}  // namespace brimlow
