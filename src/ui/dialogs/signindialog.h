// The sign-in dialog: user name and password for a repository's server.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brimlow {

class TSignInDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSignInDialog(QWidget* parent = nullptr);

    // Shows the server, the back end's message (why it asks again; none the
    // first time) and a user name to start with; the password starts empty.
    void SetQuestion(const QString& server, const QString& message, const QString& userName);
    QString UserName() const;
    QString Password() const;
    bool Remember() const;

    QLabel* lblServer;
    QLabel* lblRefused;
    QLineEdit* editUserName;
    QLineEdit* editPassword;
    QCheckBox* chkRemember;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

}  // namespace brimlow
