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
    const std::vector<std::string> captions = CertificateButtons();
    auto caption = [&captions](TCertificateChoice choice) {
        return Tr(captions[static_cast<std::size_t>(choice)]);
    };
    btnReject =
        Named(buttons->addButton(caption(TCertificateChoice::Reject), QDialogButtonBox::RejectRole),
              "btnReject");
    btnAcceptOnce = Named(
        buttons->addButton(caption(TCertificateChoice::AcceptOnce), QDialogButtonBox::AcceptRole),
        "btnAcceptOnce");
    btnAcceptPermanently = Named(buttons->addButton(caption(TCertificateChoice::AcceptPermanently),
                                                    QDialogButtonBox::AcceptRole),
                                 "btnAcceptPermanently");
    btnAcceptOnce->setAutoDefault(false);
    btnAcceptPermanently->setAutoDefault(false);
    btnReject->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblServer);
    layout->addWidget(memoDetails, 1);
    layout->addWidget(buttons);
    for (auto [button, choice] :
         {std::pair{btnReject, TCertificateChoice::Reject},
          std::pair{btnAcceptOnce, TCertificateChoice::AcceptOnce},
          std::pair{btnAcceptPermanently, TCertificateChoice::AcceptPermanently}}) {
        connect(button, &QPushButton::clicked, this,
                [this, choice] { done(static_cast<int>(choice)); });
    }
    resize(560, 320);
}

void TCertificateDialog::SetQuestion(const QString& server, const QString& details) {
    lblServer->setText(Tr("svn could not verify the certificate of %1.").arg(server));
    memoDetails->setPlainText(details);
    btnReject->setFocus();
}

}  // namespace brimlow
