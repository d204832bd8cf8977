/*
 * Asks for a user name and password and whether to remember them. SetQuestion fills the dialog for
 * one request, and after it is accepted the caller reads the answers through the getters, which
 * take them straight from the widgets. The dialog itself stores and sends nothing.
 */
#include "ui/dialogs/signindialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/named.h"

namespace brimlow {

TSignInDialog::TSignInDialog(QWidget* parent) : QDialog(parent) {
    Named(this, "SignInDialog");
    setWindowTitle("Sign in");
    lblServer = Named(new QLabel(this), "lblServer");
    // Keeps a server text that contains markup from being rendered as rich text.
    lblServer->setTextFormat(Qt::PlainText);
    lblRefused = Named(new QLabel(this), "lblRefused");
    editUserName = Named(new QLineEdit(this), "editUserName");
    editPassword = Named(new QLineEdit(this), "editPassword");
    editPassword->setEchoMode(QLineEdit::Password);
    chkRemember = Named(new QCheckBox("Remember", this), "chkRemember");
    auto* buttons = new QDialogButtonBox(this);
    btnOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "btnOk");
    btnCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "btnCancel");
    btnOk->setDefault(true);
    // OK stays off while the user name is empty; an empty password is allowed.
    btnOk->setEnabled(false);
    connect(editUserName, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnOk->setEnabled(!text.isEmpty()); });

    auto* form = new QFormLayout();
    form->addRow("User name:", editUserName);
    form->addRow("Password:", editPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblServer);
    layout->addWidget(lblRefused);
    layout->addLayout(form);
    layout->addWidget(chkRemember);
    layout->addStretch(1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes after the layout is filled, since the height is taken from its size hint.
    resize(380, sizeHint().height());
}

// The remember box is not touched, so a repeated question keeps the user's earlier choice.
void TSignInDialog::SetQuestion(const QString& server, const QString& message,
                                const QString& userName) {
    lblServer->setText("Sign in to " + server);
    lblRefused->setText(message);
    // Hidden when there is no message, so that the empty label takes no room.
    lblRefused->setVisible(!message.isEmpty());
    editUserName->setText(userName);
    // The cursor then goes to the first field left to fill: the password when a user name was
    // given, otherwise the user name.
    editPassword->clear();
    (userName.isEmpty() ? editUserName : editPassword)->setFocus();
}

QString TSignInDialog::UserName() const {
    return editUserName->text();
}

QString TSignInDialog::Password() const {
    return editPassword->text();
}

bool TSignInDialog::Remember() const {
    return chkRemember->isChecked();
}

}  // namespace brimlow
