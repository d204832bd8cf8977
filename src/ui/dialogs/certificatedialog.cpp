#include "ui/dialogs/certificatedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"

namespace brimlow {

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
    btnReject = Named(buttons->addButton(Tr("Reject"), QDialogButtonBox::RejectRole), "btnReject");
    btnAcceptOnce =
        Named(buttons->addButton(Tr("Accept once"), QDialogButtonBox::AcceptRole), "btnAcceptOnce");
    btnAcceptPermanently =
        Named(buttons->addButton(Tr("Accept permanently"), QDialogButtonBox::AcceptRole),
              "btnAcceptPermanently");
    btnAcceptOnce->setAutoDefault(false);
    btnAcceptPermanently->setAutoDefault(false);
    btnReject->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblServer);
    layout->addWidget(memoDetails, 1);
    layout->addWidget(buttons);
    connect(btnReject, &QPushButton::clicked, this, [this] { done(0); });
    connect(btnAcceptOnce, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnAcceptPermanently, &QPushButton::clicked, this, [this] { done(2); });
    resize(560, 320);
}

void TCertificateDialog::SetQuestion(const QString& server, const QString& details) {
    lblServer->setText(Tr("svn could not verify the certificate of %1.").arg(server));
    memoDetails->setPlainText(details);
    btnReject->setFocus();
}

}  // namespace brimlow
