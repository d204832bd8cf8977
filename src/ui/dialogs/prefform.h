// The preferences dialog: commit dialog options and the svn program.
#pragma once

#include <QDialog>

#include "ui/uioptions.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brimlow {

class TPrefForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrefForm(QWidget* parent = nullptr);

    // Shows `options`; only when the user confirms with OK are they read back.
    bool ShowPreferences(TVersionControlUIOptions& options);
    void OptionsToControls(const TVersionControlUIOptions& options);
    void ControlsToOptions(TVersionControlUIOptions& options) const;
    // A greyed "allow empty comments" box is checked: without the dialog there is
    // nothing to refuse an empty comment.
    void UpdateCommitControls();

    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QLabel* Label1;
    QLineEdit* svnExeEdit;
    QPushButton* Button1;
    QFileDialog* OpenDialog1 = nullptr;  // made when first shown
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    void CheckBox1Change();
    void Button1Click();
};

// Shows the program's preferences dialog (the one created last) as
// TPrefForm::ShowPreferences does; false, showing nothing and leaving `options`
// as they are, once that dialog is destroyed.
bool ShowPreferences(TVersionControlUIOptions& options);

}  // namespace brimlow
