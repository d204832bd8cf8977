#include "ui/dialogs/certificatedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "svn/svnaccess.h"

namespace brimlow {

namespace {

// Adds the button of `choice`, captioned in the svn layer's words, which ends
// `dialog` with that choice.
QPushButton* AddChoice(QDialog* dialog, QDialogButtonBox* buttons, TCertificateChoice choice,
                       QDialogButtonBox::ButtonRole role, const char* name) {
    const std::string caption = CertificateButtons()[static_cast<std::size_t>(choice)];
    QPushButton* button = Named(buttons->addButton(Tr(caption), role), name);
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [dialog, choice] { dialog->done(static_cast<int>(choice)); });
    return button;
}

}  // namespace

TCertificateDialog::TCertificateDialog(QWidget* parent) : QDialog(parent) {
    Named(this, "CertificateDialog");
    setWindowTitle(Tr("Server certificate"));
    lblServer = Named(new QLabel(this), "lblServer");
    lblServer->setTextFormat(Qt::PlainText);
    lblServer->setWordWrap(true);
    memoDetails = Named(new QPlainTextEdit(this), "memoDetails");
    memoDetails->setReadOnly(true);
    // The box orders the buttons by their roles as the desktop does; Reject stays
    // the default, so Enter trusts nothing.
    auto* buttons = new QDialogButtonBox(this);
    btnReject = AddChoice(this, buttons, TCertificateChoice::Reject, QDialogButtonBox::RejectRole,
                          "btnReject");
    btnAcceptOnce = AddChoice(this, buttons, TCertificateChoice::AcceptOnce,
                              QDialogButtonBox::AcceptRole, "btnAcceptOnce");
    btnAcceptPermanently = AddChoice(this, buttons, TCertificateChoice::AcceptPermanently,
                                     QDialogButtonBox::AcceptRole, "btnAcceptPermanently");
    btnAcceptOnce->setAutoDefault(false);
    btnAcceptPermanently->setAutoDefault(false);
    btnReject->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblServer);
    layout->addWidget(memoDetails, 1);
    layout->addWidget(buttons);
    resize(560, 320);
}

void TCertificateDialog::SetQuestion(const QString& server, const QString& details) {
    lblServer->setText(Tr("svn could not verify the certificate of %1.").arg(server));
    memoDetails->setPlainText(details);
    btnReject->setFocus();
}

}  // namespace brimlow
