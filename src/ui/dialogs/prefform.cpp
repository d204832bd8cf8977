/*
 * Edits the version control options in a modal dialog and writes them back only on OK. The free
 * function ShowPreferences reaches the dialog through ThePrefForm, which the constructor sets, so
 * a TPrefForm must have been created first. Each showing copies the options into the controls,
 * runs the dialog and, if accepted, copies them back. The two check boxes depend on each other
 * through UpdateCommitControls.
 */
#include "ui/dialogs/prefform.h"

#include "desktop/named.h"
#include "ui/centredpair.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "desktop/desktopsupport.h"

namespace brimlow {

namespace {
// The newest preferences dialog; empty once it is destroyed.
QPointer<TPrefForm> ThePrefForm;
}  // namespace

TPrefForm::TPrefForm(QWidget* parent) : QDialog(parent) {
    Named(this, "PrefForm");
    setWindowTitle("Preferences");
    resize(452, 242);
    CheckBox1 =
        Named(new QCheckBox("Show commit dialog on commiting file(s) (Local to Remote)", this),
              "CheckBox1");
    CheckBox2 = Named(new QCheckBox("Allow empty commit comments", this), "CheckBox2");
    Label1 = Named(new QLabel("SVN exec:", this), "Label1");
    svnExeEdit = Named(new QLineEdit(this), "svnExeEdit");
    svnExeEdit->setMinimumWidth(160);
    Button1 = Named(new QPushButton("...", this), "Button1");
    Button1->setFixedWidth(30);
    btnOk = Named(new QPushButton("OK", this), "btnOk");
    btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
    for (QPushButton* button : {Button1, btnOk, btnCancel}) {
        button->setAutoDefault(false);
    }
    // Enter in the program field or on a check box confirms, as in other dialogs.
    btnOk->setDefault(true);
    // Both buttons take the wider size hint: hints of 80 and 92 make both 92 wide.
    int width = std::max(btnOk->sizeHint().width(), btnCancel->sizeHint().width());
    btnOk->setFixedWidth(width);
    btnCancel->setFixedWidth(width);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBox1, 0, 0, 1, 3);
    grid->addWidget(CheckBox2, 1, 0, 1, 3);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(svnExeEdit, 2, 1);
    grid->addWidget(Button1, 2, 2);
    grid->setRowStretch(3, 1);
    grid->addLayout(CentredPair(btnOk, btnCancel, 6), 4, 0, 1, 3);

    connect(CheckBox1, &QCheckBox::stateChanged, this, &TPrefForm::CheckBox1Change);
    connect(Button1, &QPushButton::clicked, this, &TPrefForm::Button1Click);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(btnCancel, btnOk);
    setTabOrder(btnOk, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, svnExeEdit);
    setTabOrder(svnExeEdit, Button1);
    // The last form constructed wins. The QPointer turns null when that form is destroyed, even if
    // an older one still exists.
    ThePrefForm = this;
}

bool TPrefForm::ShowPreferences(TVersionControlUIOptions& options) {
    OptionsToControls(options);
    if (parentWidget()) {
        // Centres the dialog on its parent: with the parent's centre at 800, 500 and a size of 452
        // by 242, whose own centre is 225, 120, it moves to 575, 380.
        move(parentWidget()->geometry().center() - rect().center());
    }
    // After a cancel, `options` is untouched. The controls keep the rejected input, which does no
    // harm as the next showing loads them anew.
    if (exec() != QDialog::Accepted) {
        return false;
    }
    ControlsToOptions(options);
    return true;
}

void TPrefForm::OptionsToControls(const TVersionControlUIOptions& options) {
    CheckBox1->setChecked(options.ShowCommitForm);
    CheckBox2->setChecked(options.AllowEmptyComments);
    svnExeEdit->setText(QString::fromStdString(options.SvnExe));
    // Needed although CheckBox1 has a handler: setChecked emits nothing when the state stays the
    // same, and CheckBox2 has been set since. With both options false and CheckBox1 already off,
    // this call is what ticks CheckBox2 again.
    UpdateCommitControls();
}

void TPrefForm::ControlsToOptions(TVersionControlUIOptions& options) const {
    options.ShowCommitForm = CheckBox1->isChecked();
    options.AllowEmptyComments = CheckBox2->isChecked();
    options.SvnExe = svnExeEdit->text().toStdString();
}

// Without the commit dialog, empty comments are forced on and the box is locked. Options with both
// values false therefore come back from OK with AllowEmptyComments true. Ticking CheckBox1 again
// unlocks CheckBox2 but leaves it ticked, as its earlier value is not kept.
void TPrefForm::UpdateCommitControls() {
    QSignalBlocker block(CheckBox1);
    if (CheckBox1->isChecked()) {
        CheckBox2->setEnabled(true);
    } else {
        CheckBox2->setEnabled(false);
        CheckBox2->setChecked(true);
    }
}

void TPrefForm::CheckBox1Change() {
    UpdateCommitControls();
}

void TPrefForm::Button1Click() {
    if (!OpenDialog1) {  // made at first use: it reads its folder and icons
        OpenDialog1 = Named(new QFileDialog(this), "OpenDialog1");
        OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    }
    // The pattern * matches every name, so the filter hides no file.
    OpenDialog1->setNameFilter(Tr("executable file (*)"));
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty()) {
        // This changes just the edit field; the option follows in ControlsToOptions if the user
        // confirms with OK.
        svnExeEdit->setText(OpenDialog1->selectedFiles().first());
    }
}

bool ShowPreferences(TVersionControlUIOptions& options) {
    // False can mean that no form exists or that the user cancelled; `options` is unchanged in
    // both cases.
    return ThePrefForm && ThePrefForm->ShowPreferences(options);
}

}  // namespace brimlow
