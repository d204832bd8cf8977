#include "ui/dialogs/certificatedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/named.h"

namespace brimlow {

TCertificateDialog::TCertificateDialog(QWidget* parent) : QDialog(parent) {
    Named(this, "CertificateDialog");
    setWindowTitle("Server certificate");
    lblServer = Named(new QLabel(this), "lblServer");
    lblServer->setTextFormat(Qt::PlainText);
    lblServer->setWordWrap(true);
    memoDetails = Named(new QPlainTextEdit(this), "memoDetails");
    memoDetails->setReadOnly(true);
    btnReject = Named(new QPushButton("Reject", this), "btnReject");
    btnAcceptOnce = Named(new QPushButton("Accept once", this), "btnAcceptOnce");
    btnAcceptPermanently =
        Named(new QPushButton("Accept permanently", this), "btnAcceptPermanently");
    btnReject->setDefault(true);
    btnAcceptOnce->setAutoDefault(false);
    btnAcceptPermanently->setAutoDefault(false);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(btnReject);
    buttons->addWidget(btnAcceptOnce);
    buttons->addWidget(btnAcceptPermanently);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblServer);
    layout->addWidget(memoDetails, 1);
    layout->addLayout(buttons);
    connect(btnReject, &QPushButton::clicked, this, [this] { done(0); });
    connect(btnAcceptOnce, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnAcceptPermanently, &QPushButton::clicked, this, [this] { done(2); });
    resize(560, 320);
}

void TCertificateDialog::SetQuestion(const QString& server, const QString& details) {
    lblServer->setText("svn could not verify the certificate of " + server + ".");
    memoDetails->setPlainText(details);
    btnReject->setFocus();
}

}  // namespace brimlow
