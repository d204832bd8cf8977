// The lines of a blame as a table: line number, revision, author, date and
// text, each row shaded by the age of its revision.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <unordered_map>
#include <vector>

#include "svn/blameresult.h"

namespace brimlow {

class TBlameModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { bcLine, bcRevision, bcAuthor, bcDate, bcText, bcCount };

    explicit TBlameModel(QObject* parent = nullptr);

    // Shows `result`, which the model keeps from now on.
    void SetResult(TBlameResult result);
    const TBlameResult& Result() const { return Blame; }
    // The revision of `row`'s line; 0 for a line without one or outside the rows.
    std::int32_t RowRevision(int row) const;
    // Marks every row of `revision` (0: none) as the one under the mouse.
    void SetHoverRevision(std::int32_t revision);
    std::int32_t HoverRevision() const { return Hover; }
    // How dark `row`'s shade is: 0 for the oldest revision shown up to 100 for
    // the newest; lines not yet committed are the newest of all.
    int Age(int row) const;
    // The next row after `from` (before it when not `forward`), wrapping
    // around, whose text or author holds `text` ignoring letter case; -1 for
    // none. `from` may be -1 to start at the top.
    int FindRow(const QString& text, int from, bool forward) const;
    // The widest text of a line, in characters (tabs expanded).
    int WidestText() const { return Widest; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // What each revision shown has once, whatever the number of its lines.
    struct TRevisionLook {
        QString Author;
        QString Date;  // in the user's local time
        int Age = 0;
    };
    const TBlameLine* Line(int row) const;
    const TRevisionLook* Look(int row) const;
    QColor Background(int row) const;
    bool RowMatches(int row, const QString& text) const;
    void MeasureRevisions();

    TBlameResult Blame;
    std::unordered_map<std::int32_t, TRevisionLook> Looks;
    std::int32_t Hover = 0;
    int Widest = 0;
};

// `text` (UTF-8) with each tab as the blanks up to the next multiple of 8 columns.
QString ExpandTabs(const std::string& text);

}  // namespace brimlow
