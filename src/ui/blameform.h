// The blame window: who last changed each line of one file, when and why.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "svn/blameresult.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeView;

namespace brimlow {

class TBlameModel;

// What "brimlow --blame PATH FOLDER [--revision=N]" asks for: PATH relative to
// the working copy FOLDER, or with --revision=N a repository path as the log
// names it, blamed in revision N.
struct TBlameLaunch {
    QString Folder;
    TBlameQuery Query;
};
// The request in the program's arguments (without the program name); none
// when they do not start with "--blame" or are not understood.
std::optional<TBlameLaunch> ParseBlameLaunch(const QStringList& args);

class TBlameForm : public QWidget {
    Q_OBJECT
public:
    explicit TBlameForm(QWidget* parent = nullptr);
    ~TBlameForm() override;

    // Starts a blame of `query` in the background and shows it when it ends;
    // false when nothing could be started (another operation runs).
    std::function<bool(const TBlameQuery& query)> OnBlame;
    // Stops the blame being read.
    std::function<void()> OnCancel;

    // Asks OnBlame for `query` and shows that it is being read.
    void Request(const TBlameQuery& query);
    // Shows what the blame came to.
    void ShowResult(TBlameResult result);
    // The blame of the state before the selected line's revision.
    void BlameRevisionBefore();
    // Selects the next row (the previous one when not `forward`) whose text or
    // author holds the search text.
    void FindNext(bool forward);
    // The query of the state before the selected line; none when there is none.
    std::optional<TBlameQuery> QueryBefore() const;

    TBlameModel* Model;
    QLabel* lblBlameFile;
    QPushButton* btnBlameBefore;
    QLineEdit* editBlameSearch;
    QLabel* lblBlameStatus;
    QPushButton* btnBlameCancel;
    QSplitter* splitBlame;
    QTreeView* viewBlame;
    QPlainTextEdit* memoBlameDetails;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTop();
    void BuildBody();
    void Connect();
    void ShowFailure(const TBlameResult& result);
    void ShowSelected();
    void SizeColumns();
    void FitTextColumn();
    void SetReading(bool reading);
    QString QueryCaption(const TBlameQuery& query) const;
    bool Reading = false;
    int TextWidth = 0;  // what the widest line needs
};

}  // namespace brimlow
