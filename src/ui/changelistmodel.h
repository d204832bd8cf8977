// One change list of the changes page: a table of rows that refer to status
// records. Each row keeps what it shows (path, state, action, image) in the
// model, so drawing never reads a record: a refresh destroys the records while
// the rows of the previous scan are still on screen.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/filestatus.h"
#include "core/itemlock.h"
#include "ui/conflicttext.h"
#include "ui/images.h"

namespace brimlow {

// What svn says of an item beyond its state, shown with the state: "moved from
// X", "moved to Y", a lock, a changelist, a switch; empty when nothing.
std::string FactsNote(const TItemFacts& facts);

// Rows being put together for a list: no per-row allocation, the paths of all
// rows share one buffer.
class TChangeRows {
public:
    struct TRow {
        TFileStatus* Record;
        // 32 bytes a row, as a list may hold a million of them.
        std::uint32_t PathStart;
        std::uint32_t PathSize;
        TFileState State;
        TFileAction Action;
        bool IsDirectory : 1;
        // The parts of the item in conflict (ConflictFactsOf).
        bool TextConflict : 1;
        bool PropertyConflict : 1;
        bool TreeConflict : 1;
        std::uint8_t Image;
        std::int32_t Lock;       // index in Locks; -1 when the row shows no lock
        std::uint32_t NoteSize;  // the note follows the path in the buffer
    };

    // Makes room for `rows` rows whose paths take `pathBytes` bytes, so that
    // adding them copies nothing.
    void Reserve(std::size_t rows, std::size_t pathBytes);
    // Appends a row for `record` showing image `image` (an index of BrimlowImage).
    void Add(TFileStatus* record, int image);
    bool Empty() const { return Rows.empty(); }

private:
    friend class TChangeListModel;
    std::vector<TRow> Rows;
    std::string Paths;
    // The locks of the rows that show one: few rows have one, so no row pays for it.
    std::vector<TLockState> Locks;
};

class TChangeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn {
        colImage,
        colFileName,
        colExtension,
        colAction,
        colDirectory,
        colStatus,
        colLock
    };
    static constexpr int ColumnCount = 7;
    // data() with this role gives the row's image index.
    static constexpr int ImageIndexRole = Qt::UserRole;

    explicit TChangeListModel(QObject* parent = nullptr);

    // Replaces every row (a model reset).
    void Assign(TChangeRows rows);
    // Appends `rows` after the last row.
    void Append(const TChangeRows& rows);
    // Removes the given rows, which must be ascending and distinct.
    void Remove(const std::vector<int>& rows);
    // Re-reads the action of each given row from its record and gives it the
    // image of `baseImage` (DirImageIndex). The order of the rows is kept.
    void UpdateActions(const std::vector<int>& rows, int baseImage);

    // The record of a row; it must still exist to be read.
    TFileStatus* Record(int row) const { return Rows.Rows.at(row).Record; }
    // What the row shows of its record, readable after the record is gone.
    QString Path(int row) const;
    bool IsDirectory(int row) const { return Rows.Rows.at(row).IsDirectory; }
    TFileState State(int row) const { return Rows.Rows.at(row).State; }
    // The lock the row shows; "no lock" for most rows.
    TLockState Lock(int row) const;
    // The text row `row` shows in `column` (empty in the image column).
    // The parts of the row's item in conflict, as the scan found them.
    TConflictFacts Conflict(int row) const;
    // The text row `row` shows in `column` (empty in the image column). The
    // Status of a conflict names its kinds (ConflictText) instead of the state.
    QString Text(int row, int column) const;
    // The note of what svn says of the row's item beyond its state (FactsNote).
    QString Note(int row) const;
    // The cell's whole text, which a narrow column cuts off, the row's note, and
    // for a conflict which kinds it is (which the Status text says itself).
    QString ToolTip(int row, int column) const;
    // The widest text the Action and Status columns can show, for sizing them.
    QString LongestText(int column) const;

    // The sort column (-1 until one is chosen). Once chosen, Assign, Append and
    // KeepSorted sort the rows by its text, ascending, letter case ignored,
    // equal texts in their order.
    int SortColumn() const { return SortedBy; }
    void SortBy(int column);
    void KeepSorted();

    void SetHeaders(const QStringList& headers);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TChangeRows Rows;
    int SortedBy = -1;
    QStringList Headers;
    // drawn when a row first shows them: the lists are empty at start-up
    mutable std::array<QIcon, ImageCount> Icons;
    // The state and action names in the user's language, looked up once: the
    // lists read them for every row they show or sort.
    std::array<QString, FileStateCount> StateTexts;
    std::array<QString, FileActionCount> ActionTexts;
    // ConflictText of each set of conflict kinds, by ConflictIndex.
    std::array<QString, 8> ConflictTexts;
    static std::size_t ConflictIndex(const TChangeRows::TRow& row);
};

}  // namespace brimlow
