// The "Merge" dialog: the line to merge from, all of its revisions not merged
// yet or those checked, and a preview of what would change; the main window
// runs the preview and the merge in the background.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/dialogs/linedialogparts.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brimlow {

class TLinePicker;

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
