// The commit comments dialog shown before local changes are committed.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QWidget;

namespace brimlow {

class TCommitForm : public QDialog {
    Q_OBJECT
public:
    explicit TCommitForm(QWidget* parent = nullptr);

    // Shows `files` and lets the user write a comment starting from `comment`.
    // True when confirmed with OK; `comment` then holds the text exactly as typed.
    // Without a file list nothing is shown and the result is false.
    bool ShowCommitDialog(const std::vector<std::string>* files, std::string& comment,
                          bool allowEmpty);

    void done(int result) override;  // the close check

    QPlainTextEdit* Memo2;
    QSplitter* Splitter1;
    QWidget* Panel2;
    QLabel* Label1;
    QPlainTextEdit* Memo1;
    // "Keep my locks": the commit leaves the user's locks on what it commits in
    // place; otherwise it releases them.
    QCheckBox* chkKeepLocks;
    QWidget* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    bool AllowEmpty = false;
};

// Shows the program's commit dialog (the one created last) as
// TCommitForm::ShowCommitDialog does; false, showing nothing, once that dialog is
// destroyed.
bool ShowCommitDialog(const std::vector<std::string>* files, std::string& comment, bool allowEmpty);

// "Keep my locks" of that dialog: set before it is shown, read after it closed.
// Without the dialog nothing is set and the answer is false.
void SetCommitKeepLocks(bool keep);
bool CommitKeepLocks();

}  // namespace brimlow
