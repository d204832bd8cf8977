// The "Branch or Tag" dialog: which kind of line, its name, what to copy and
// the comment; the main window makes the copy in the background.
#pragma once

#include <QDialog>
#include <QString>

#include "ui/dialogs/linedialogparts.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brimlow {

class TBranchTagDialog : public QDialog {
    Q_OBJECT
public:
    // `localChanges` is the number of items the working copy changed.
    TBranchTagDialog(const TLineChoices& choices, int localChanges, QWidget* parent = nullptr);
    TLineKind Kind() const;
    QString Name() const;
    TCopySource Source() const;
    QString Comment() const;

    QLabel* lblCopyFrom;
    QRadioButton* rbBranch;
    QRadioButton* rbTag;
    QLineEdit* editName;
    QRadioButton* rbFromHead;
    QRadioButton* rbFromRevision;
    QRadioButton* rbFromWorkingCopy;
    QPlainTextEdit* editComment;
    QPushButton* btnCreate;

private:
    QWidget* BuildSource(const TLineChoices& choices, int localChanges);
};

}  // namespace brimlow
