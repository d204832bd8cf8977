/*
 * Collects a repository address and a local folder and starts a checkout through OnCheckout. The
 * dialog works in two ways: shown modally, Ok and Cancel just end it; shown with ShowNonModal, Ok
 * runs btnOkClick and Cancel asks OnCancelCheckout to stop. Running is true from a successful
 * start until CheckoutFinished, which must be called for every checkout that started. ShowState
 * displays progress and errors in the label under the fields.
 */
#include "ui/dialogs/newprojectdialog.h"
#include "desktop/named.h"
#include "ui/centredpair.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brimlow {

TNewProjectDialog::TNewProjectDialog(QWidget* parent) : QDialog(parent) {
    Named(this, "NewProjectDialog");
    setWindowTitle("New Project");
    resize(420, 170);
    Label3 = Named(new QLabel("Version Control", this), "Label3");
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItem("SVN");
    Label1 = Named(new QLabel("Remote Location", this), "Label1");
    Edit1 = Named(new QLineEdit("Edit1", this), "Edit1");
    Label2 = Named(new QLabel("Local Directory", this), "Label2");
    Edit2 = Named(new QLineEdit("Edit2", this), "Edit2");
    btnBrowse = Named(new QPushButton("...", this), "btnBrowse");
    btnBrowse->setFixedWidth(30);
    for (QWidget* field : std::initializer_list<QWidget*>{ComboBox1, Edit1, Edit2}) {
        field->setMinimumWidth(160);  // a path stays readable at the smallest size
    }
    btnOk = Named(new QPushButton("Ok", this), "btnOk");
    btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
    for (QPushButton* button : {btnBrowse, btnOk, btnCancel}) {
        // Dialog buttons are auto-default unless told otherwise, and Enter in a field would then
        // press one of them. Here Enter in a field starts nothing.
        button->setAutoDefault(false);
    }
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(btnBrowse, 2, 2);
    lblCheckoutState = Named(new QLabel(this), "lblCheckoutState");
    lblCheckoutState->setWordWrap(true);
    lblCheckoutState->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblCheckoutState->hide();
    grid->addWidget(lblCheckoutState, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->addLayout(CentredPair(btnOk, btnCancel, 4), 4, 0, 1, 3);
    // Ok and Cancel only end a modal showing; shown non-modally they leave it open.
    // Shown non-modally, Ok checks the project out and Cancel stops a running
    // checkout.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (isModal()) {
            accept();
        } else {
            btnOkClick();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // Cancelling only passes the request on. Running stays true and Ok disabled until
        // CheckoutFinished reports the end.
        if (isModal()) {
            reject();
        } else if (Running && OnCancelCheckout) {
            OnCancelCheckout();
        }
    });
    connect(btnBrowse, &QPushButton::clicked, this, &TNewProjectDialog::btnBrowseClick);
    // Each call puts the second widget right behind the first, so the pairs are given in the order
    // of the finished chain, from Edit1 to btnCancel.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, btnBrowse);
    setTabOrder(btnBrowse, btnOk);
    setTabOrder(btnOk, ComboBox1);
    setTabOrder(ComboBox1, btnCancel);
}

void TNewProjectDialog::btnOkClick() {
    const QString url = Edit1->text().trimmed();
    const QString folder = Edit2->text().trimmed();
    if (Running || !OnCheckout) {
        return;
    }
    // Only the form of the input is tested: "work/app" is refused as relative, as is the initial
    // text "Edit2", while "/home/me/app" passes. Whether the folder exists or is empty is not
    // looked at here.
    if (url.isEmpty() || folder.isEmpty() || QDir::isRelativePath(folder)) {
        ShowState(
            "Give the repository address under \"Remote Location\" and the full path of "
            "a new or empty folder under \"Local Directory\" (\"...\" chooses one).",
            true);
        return;
    }
    // False means that nothing was started, so Running stays false and Ok can be pressed again.
    if (!OnCheckout(url, folder)) {
        ShowState("Another operation is running. Try again when it has ended.", true);
        return;
    }
    // CheckoutFinished has to come after OnCheckout has returned; a finish reported from inside
    // that call would be overwritten here, leaving Ok disabled.
    Running = true;
    btnOk->setEnabled(false);
    ShowState("Checking out " + url + " into " + folder + " ...", false);
}

void TNewProjectDialog::CheckoutFinished(bool ok, const QString& message) {
    Running = false;
    btnOk->setEnabled(true);
    if (ok) {
        // The label is hidden along with the dialog, so the next showing does not begin with the
        // old progress text.
        lblCheckoutState->hide();
        hide();
        return;
    }
    ShowState(message, true);
}

void TNewProjectDialog::ShowState(const QString& text, bool isError) {
    lblCheckoutState->setText(text);
    lblCheckoutState->setStyleSheet(isError ? "color: #b00000;" : QString());
    lblCheckoutState->show();
    // the whole message is shown: the dialog grows downwards when it needs to
    layout()->activate();
    // At a height of 170, a message needing 210 makes the dialog 210 high, and one needing 150
    // leaves it at 170. The width is kept, since the wrapped text's height depends on it.
    resize(width(), std::max(height(), layout()->heightForWidth(width())));
}

void TNewProjectDialog::btnBrowseClick() {
    QFileDialog chooser(this, "Local Directory", Edit2->text());
    Named(&chooser, "SelectFolderDialog");
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling leaves Edit2 as it was; the test for an empty selection protects first(), which
    // needs an element.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        Edit2->setText(QDir::toNativeSeparators(chooser.selectedFiles().first()));
    }
}

void TNewProjectDialog::ShowNonModal() {
    // The handlers of Ok and Cancel ask isModal, so this decides what they do. It has to precede
    // show, as a change of modality has no effect on a visible window.
    setModal(false);
    show();
    raise();
    activateWindow();
}

}  // namespace brimlow
