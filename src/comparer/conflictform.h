// The conflict view of the comparison program: a file svn could not merge,
// the user's version and the incoming one each beside their common base, the
// conflicting pieces marked; for each the user takes one side, both, or writes
// the result, which is saved to the working file without svn's markers.
// Conflicted properties and tree conflicts of the item are shown below.
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comparer/threewaymerge.h"
#include "svn/svnconflict.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace brimlow {

class TDiffPane;

class TConflictForm : public QMainWindow {
    Q_OBJECT
public:
    // Shows `conflict` of `path` (relative to `projectFolder`); svn runs as
    // `svnProgram` for the property and tree choices.
    TConflictForm(const QString& path, const QString& projectFolder, TItemConflict conflict,
                  std::string svnProgram, QWidget* parent = nullptr);
    ~TConflictForm() override;

    // Settles the current text conflict by `choice` (not bcOpen or bcEdited).
    void Choose(TBlockChoice choice);
    // Makes conflict `index` (from 0) the current one and scrolls to it.
    void GoToConflict(int index);
    int CurrentConflict() const { return Current; }
    int ConflictCount() const { return int(Settled.size()); }
    // The working file as the choices so far make it (open conflicts empty).
    std::string ResultText() const;
    // Writes the result to the working file; false (with a message) when it
    // was not written.
    bool SaveResult();

    QLabel* lblMessage;
    QLabel* lblPosition;
    QAction* actPrevConflict;
    QAction* actNextConflict;
    QAction* actTakeMine;
    QAction* actTakeTheirs;
    QAction* actMineThenTheirs;
    QAction* actTheirsThenMine;
    QAction* actSave;
    TDiffPane* MinePane = nullptr;
    TDiffPane* BasePane = nullptr;
    TDiffPane* TheirsPane = nullptr;
    QPlainTextEdit* editResult = nullptr;
    QComboBox* cmbProperty = nullptr;
    QPlainTextEdit* editPropMine = nullptr;
    QPlainTextEdit* editPropBase = nullptr;
    QPlainTextEdit* editPropTheirs = nullptr;
    QPlainTextEdit* editPropResult = nullptr;
    QPushButton* btnPropMine = nullptr;
    QPushButton* btnPropTheirs = nullptr;
    QPushButton* btnPropBoth = nullptr;
    QPushButton* btnPropSet = nullptr;
    QLabel* lblTree = nullptr;
    std::vector<QPushButton*> TreeButtons;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildTextView();
    QWidget* BuildPane(TDiffPane* pane, const QString& caption);
    QGroupBox* BuildPropertyBox();
    QGroupBox* BuildTreeBox();
    void LinkPanes();
    void ShowCurrent();
    void ResultEdited();
    void ShowProperty(int index);
    void TakePropertyValue(const std::optional<std::string>& value);
    void SetProperty();
    void ResolveTree(TConflictAccept accept);
    void Say(const QString& text);
    std::unique_ptr<TSVNVersionControl> Svn() const;

    const QString Path;
    const QString ProjectFolder;
    const TItemConflict Conflict;
    const std::string SvnProgram;
    std::unique_ptr<TThreeWayMerge> Merge;
    TMergeRows Rows;
    std::vector<TText> Texts;  // mine, base, theirs as the panes show them
    std::vector<int> ConflictChunks;
    std::vector<TBlockChoice> Choices;
    std::vector<std::string> Settled;
    int Current = 0;
    bool Showing = false;  // while the result box is filled by the program
    bool Unsaved = false;
    bool PropertyRemoved = false;  // the property result is "remove it"
};

}  // namespace brimlow
