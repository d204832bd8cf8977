// The commit comments dialog shown before local changes are committed.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QWidget;

namespace brimlow {

class TSettingsIni;

// Shows the changes of one file of the list (its path as listed).
using TShowFileChanges = std::function<void(const std::string& path)>;

class TCommitForm : public QDialog {
    Q_OBJECT
public:
    // With `settings`, the dialog offers the comments confirmed last and keeps
    // each confirmed one there.
    explicit TCommitForm(QWidget* parent = nullptr, TSettingsIni* settings = nullptr);

    // Shows `files` and lets the user write a comment starting from `comment`.
    // True when confirmed with OK; `comment` then holds the text exactly as typed.
    // Without a file list nothing is shown and the result is false. A double
    // click on a file of the list hands it to `showChanges`, when given.
    bool ShowCommitDialog(const std::vector<std::string>* files, std::string& comment,
                          bool allowEmpty, const TShowFileChanges& showChanges = {});

    void done(int result) override;  // the close check

    QPlainTextEdit* Memo2;
    QSplitter* Splitter1;
    QWidget* Panel2;
    QLabel* Label1;
    QComboBox* cbRecentComments;  // the comments confirmed last, newest first
    QPlainTextEdit* Memo1;
    // "Keep my locks": the commit leaves the user's locks on what it commits in
    // place; otherwise it releases them.
    QCheckBox* chkKeepLocks;
    QWidget* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;  // double clicks on the list

private:
    void FillRecentComments();

    bool AllowEmpty = false;
    TSettingsIni* Settings;
    TShowFileChanges ShowChanges;
    std::vector<std::string> Files;  // the files listed, one a line, while the dialog is open
};

// Shows the program's commit dialog (the one created last) as
// TCommitForm::ShowCommitDialog does; false, showing nothing, once that dialog is
// destroyed.
bool ShowCommitDialog(const std::vector<std::string>* files, std::string& comment, bool allowEmpty,
                      const TShowFileChanges& showChanges = {});

// "Keep my locks" of that dialog: set before it is shown, read after it closed.
// Without the dialog nothing is set and the answer is false.
void SetCommitKeepLocks(bool keep);
bool CommitKeepLocks();

}  // namespace brimlow
