// The dialogs of line work: "Branch or Tag", "Switch", "Merge" and the choice
// of a line whose history to show. They show
// where the working copy is and what the user chose; the main window runs
// the work (and the merge preview) in the background.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "svn/svnbranches.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace brimlow {

// Where the working copy is, and the lines beside it, as the dialogs show them.
struct TLineChoices {
    TCopyPlace Place;
    std::vector<TLineEntry> Lines;
};

// The lines of the repository to pick one from, or any line named by its word
// or URL, typed or chosen in the repository browser.
class TLinePicker : public QWidget {
    Q_OBJECT
public:
    // `skipCurrent` leaves the copy's own line out of the list.
    TLinePicker(const TLineChoices& choices, bool skipCurrent, QWidget* parent = nullptr);
    // Opens the repository browser at `url`; the URL chosen there, if any.
    std::function<std::optional<QString>(const QString& url)> OnBrowse;
    // What the user chose: "trunk", "branches/NAME", "tags/NAME", "^/path" or a URL.
    QString Word() const;

    QTreeWidget* listLines;
    QLineEdit* editLine;
    QPushButton* btnBrowse;

signals:
    void WordChanged();

private:
    void Browse();
    std::string Root;
};

class TBranchTagDialog : public QDialog {
    Q_OBJECT
public:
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

class TSwitchDialog : public QDialog {
    Q_OBJECT
public:
    TSwitchDialog(const TLineChoices& choices, QWidget* parent = nullptr);
    QLabel* lblSwitchHere;
    TLinePicker* Picker;
    QPushButton* btnSwitch;
};

// Chooses the line whose history the history page shows.
class THistoryLineDialog : public QDialog {
    Q_OBJECT
public:
    THistoryLineDialog(const TLineChoices& choices, QWidget* parent = nullptr);
    QLabel* lblHistoryLine;
    TLinePicker* Picker;
    QPushButton* btnShowHistory;
};

class TMergeDialog : public QDialog {
    Q_OBJECT
public:
    TMergeDialog(const TLineChoices& choices, QWidget* parent = nullptr);
    // Starts the preview of merging `source` (all of it, or `revisions`); the
    // answer comes to ShowPreview. False when it could not start.
    std::function<bool(const QString& source, const std::vector<std::int32_t>& revisions)>
        OnPreview;
    void ShowPreview(const TMergePreview& preview);
    // Chooses `source` and, of it, the revisions `picked` (cherry-picking), and
    // starts their preview.
    void PickRevisions(const QString& source, const std::vector<TRevisionNote>& picked);
    // Shows the history of `source` on the main window's history page, where
    // revisions can be picked; the dialog is closed first.
    std::function<void(const QString& source)> OnShowHistory;
    QString Source() const;
    // The revisions checked, with "chosen revisions"; empty for a whole line.
    // Before the first preview of picked revisions, those.
    std::vector<std::int32_t> Revisions() const;

    QLabel* lblMergeHere;
    TLinePicker* Picker;
    QRadioButton* rbAllRevisions;
    QRadioButton* rbChosenRevisions;
    QListWidget* listRevisions;
    QPushButton* btnPreview;
    QPushButton* btnMergeHistory;  // "History…" of the chosen line
    QPlainTextEdit* memoPreview;
    QPushButton* btnMerge;

private:
    QWidget* BuildRevisions();
    void RequestPreview();
    void ChoiceChanged();
    void FillRevisions(const std::vector<TRevisionNote>& eligible);
    QString PreviewedSource;
    std::vector<TRevisionNote> Picked;  // chosen before the list was filled
};

}  // namespace brimlow
