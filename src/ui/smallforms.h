// The new-project dialog and the progress form: they exist and can be shown, but
// no operation uses them yet.
#pragma once

#include <QDialog>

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
};

class TProcessForm : public QDialog {
    Q_OBJECT
public:
    explicit TProcessForm(QWidget* parent = nullptr);
    QLabel* Label1;
};

}  // namespace brimlow
