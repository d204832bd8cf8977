// The new-project dialog, which checks a project out into a local folder.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brimlow {

class TNewProjectDialog : public QDialog {
    Q_OBJECT
public:
    explicit TNewProjectDialog(QWidget* parent = nullptr);
    // Shows the dialog without waiting and brings it to the front.
    void ShowNonModal();

    QLabel* Label3;
    QComboBox* ComboBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QPushButton* btnBrowse;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QLabel* lblCheckoutState;  // what the checkout is doing, or why it failed

    // Starts the checkout of `url` into `folder`; false when it cannot start now.
    std::function<bool(const QString& url, const QString& folder)> OnCheckout;
    // Stops the running checkout.
    std::function<void()> OnCancelCheckout;
    // The end of the checkout OnCheckout started: closes the dialog on success,
    // shows `message` otherwise.
    void CheckoutFinished(bool ok, const QString& message);

private:
    void btnOkClick();
    void btnBrowseClick();
    void ShowState(const QString& text, bool isError);
    bool Running = false;
};

}  // namespace brimlow
