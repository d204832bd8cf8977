// The server certificate dialog: svn could not verify a server's certificate;
// the user rejects it, accepts it for this session, or accepts it for good.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brimlow {

class TCertificateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCertificateDialog(QWidget* parent = nullptr);

    // `details` is svn's description: reasons, host name, validity, issuer and
    // fingerprint.
    void SetQuestion(const QString& server, const QString& details);
    // exec() returns the index of the chosen button: 0 Reject (also when the
    // dialog is closed), 1 Accept once, 2 Accept permanently.

    QLabel* lblServer;
    QPlainTextEdit* memoDetails;
    QPushButton* btnReject;
    QPushButton* btnAcceptOnce;
    QPushButton* btnAcceptPermanently;
};

}  // namespace brimlow
