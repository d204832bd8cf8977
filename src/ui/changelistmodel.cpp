/*
 * Presents changed items as table rows that are cheap to hold in large numbers. TChangeRows packs
 * each item into a small row, with its path and note in one shared byte string and its lock in a
 * side list, both reached by position. The model takes such a batch whole in Assign or joins it to
 * its own in Append, and both then restore the chosen sort order. Cell texts are cut from the
 * shared string on demand. Rows also point to their records, which must still exist when
 * UpdateActions reads them.
 */
#include "ui/changelistmodel.h"

#include <algorithm>
#include <numeric>

#include "app/translation.h"
#include "base/pathtext.h"
#include "core/hugepages.h"
#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "ui/conflicttext.h"
#include "ui/images.h"
#include "ui/locktext.h"

namespace brimlow {

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A name as the lists show it (ShownName).
QString ShownUtf8(std::string_view text) {
    return ShowsAsIs(text) ? Utf8(text) : Utf8(ShownName(text));
}

// Where the folder part of `path` ends: one past its last separator, 0 at the root.
std::size_t NameStart(std::string_view path) {
    return path.size() - LastPathPart(path).size();
}

// The user's language's names of `texts`.
template <std::size_t N>
std::array<QString, N> Translated(const std::array<std::string_view, N>& texts) {
    std::array<QString, N> translated;
    for (std::size_t i = 0; i < N; ++i) {
        translated[i] = Tr(texts[i]);
    }
    return translated;
}

// `pattern` in the user's language with %1 filled by `part`.
std::string Translated(const char* pattern, std::string_view part) {
    return FillText(TranslateText(pattern), {part});
}

}  // namespace

void TChangeRows::Reserve(std::size_t rows, std::size_t pathBytes) {
    Rows.reserve(rows);
    Paths.reserve(pathBytes);
    // The advice covers the buffers as reserved here. Growing beyond them moves the data to other
    // memory, so the sizes should cover all rows to be added.
    AdviseHugePages(Rows.data(), Rows.capacity() * sizeof(TRow));
    AdviseHugePages(Paths.data(), Paths.capacity());
}

// Copies what the cells need out of `record`, so later changes to it do not show by themselves.
// The note goes directly behind the path: with 100 bytes in Paths, a path of 12 and a note of 8,
// the path starts at 100, the note at 112 and the next row at 120. Positions are stored because
// the string may move as it grows; being 32 bits wide, they limit Paths to 4 GiB.
void TChangeRows::Add(TFileStatus* record, int image) {
    // -1 marks a row without a lock; other values are positions in Locks.
    std::int32_t lock = -1;
    if (TLockState found = ItemLockOf(*record); found.Shown()) {
        lock = std::int32_t(Locks.size());
        Locks.push_back(std::move(found));
    }
    std::string note = FactsNote(record->Facts);
    const TConflictFacts conflict = ConflictFactsOf(record->Facts);
    Rows.push_back({record, std::uint32_t(Paths.size()), std::uint32_t(record->Path.size()),
                    record->State, record->Action, record->IsDirectory, conflict.Text,
                    conflict.Properties, conflict.Tree, std::uint8_t(image), lock,
                    std::uint32_t(note.size())});
    Paths += record->Path;
    Paths += note;
}

TChangeListModel::TChangeListModel(QObject* parent)
    : QAbstractTableModel(parent),
      StateTexts(Translated(FileStateTexts)),
      ActionTexts(Translated(FileActionTexts)) {
    // Builds the text of each combination of conflict kinds once. The bits must agree with
    // ConflictIndex: 1 for text, 2 for properties, 4 for tree, so 5 is a text and a tree conflict.
    for (std::size_t index = 0; index < ConflictTexts.size(); ++index) {
        ConflictTexts[index] = ConflictText(
            {.Text = (index & 1) != 0, .Properties = (index & 2) != 0, .Tree = (index & 4) != 0});
    }
}

std::size_t TChangeListModel::ConflictIndex(const TChangeRows::TRow& row) {
    return (row.TextConflict ? 1 : 0) | (row.PropertyConflict ? 2 : 0) | (row.TreeConflict ? 4 : 0);
}

void TChangeListModel::Assign(TChangeRows rows) {
    beginResetModel();
    Rows = std::move(rows);
    endResetModel();
    // Sorting sends its own layout signals and so has to wait until the reset has ended.
    KeepSorted();
}

void TChangeListModel::Append(const TChangeRows& rows) {
    // An empty batch would announce a range whose last row lies before its first, which Qt does
    // not allow.
    if (rows.Rows.empty()) {
        return;
    }
    int first = int(Rows.Rows.size());
    beginInsertRows({}, first, first + int(rows.Rows.size()) - 1);
    // Both offsets must be taken before the batch is joined on. With 120 bytes already in Paths, a
    // row whose path started at 12 now starts at 132.
    const auto offset = std::uint32_t(Rows.Paths.size());
    const auto lockOffset = std::int32_t(Rows.Locks.size());
    Rows.Paths += rows.Paths;
    Rows.Locks.insert(Rows.Locks.end(), rows.Locks.begin(), rows.Locks.end());
    for (TChangeRows::TRow row : rows.Rows) {
        row.PathStart += offset;
        row.Lock = row.Lock < 0 ? -1 : row.Lock + lockOffset;
        Rows.Rows.push_back(row);
    }
    endInsertRows();
    KeepSorted();
}

// `rows` must be ascending and without duplicates. For 2, 3, 4, 7 it removes row 7 first and then
// 2 to 4, so the numbers still to be handled stay valid. The removed rows' bytes in Paths and
// entries in Locks remain, which keeps the positions held by other rows right.
void TChangeListModel::Remove(const std::vector<int>& rows) {
    // One removal per run of adjacent rows, from the last run to the first.
    std::size_t end = rows.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1) {
            --begin;
        }
        beginRemoveRows({}, rows[begin], rows[end - 1]);
        Rows.Rows.erase(Rows.Rows.begin() + rows[begin], Rows.Rows.begin() + rows[end - 1] + 1);
        endRemoveRows();
        end = begin;
    }
}

// Fetches the action anew from each record and picks the matching image; the other copied fields
// stay as they were. Rows keep their places, as nothing is sorted here.
void TChangeListModel::UpdateActions(const std::vector<int>& rows, int baseImage) {
    if (rows.empty()) {
        return;
    }
    for (int row : rows) {
        TChangeRows::TRow& item = Rows.Rows.at(row);
        item.Action = item.Record->Action;
        item.Image = std::uint8_t(DirImageIndex(baseImage, item.IsDirectory));
    }
    // One signal spans the lowest to the highest row, which need not be adjacent: rows 2 and 9
    // announce 2 to 9.
    auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    emit dataChanged(index(*first, 0), index(*last, ColumnCount - 1));
}

QString TChangeListModel::Path(int row) const {
    const TChangeRows::TRow& item = Rows.Rows.at(row);
    return Utf8(std::string_view(Rows.Paths.data() + item.PathStart, item.PathSize));
}

TLockState TChangeListModel::Lock(int row) const {
    std::int32_t lock = Rows.Rows.at(row).Lock;
    return lock < 0 ? TLockState() : Rows.Locks.at(std::size_t(lock));
}

QString TChangeListModel::Text(int row, int column) const {
    const TChangeRows::TRow& item = Rows.Rows.at(row);
    std::string_view path(Rows.Paths.data() + item.PathStart, item.PathSize);
    std::string_view name = path.substr(NameStart(path));
    switch (column) {
        case colFileName:
            return ShownUtf8(name);
        case colExtension: {
            // Looks only in the name, so a dot in a folder's name does not count. The last dot
            // decides: "a.tar.gz" gives ".gz", and ".profile" counts as an extension as a whole.
            std::size_t dot = name.rfind('.');
            return item.IsDirectory || dot == std::string_view::npos ? QString()
                                                                     : ShownUtf8(name.substr(dot));
        }
        case colAction:
            return ActionTexts.at(static_cast<std::size_t>(item.Action));
        case colDirectory:
            return ShownUtf8(path.substr(0, NameStart(path)));
        case colStatus: {
            // A conflict says its kinds in place of the bare state.
            const QString& conflict = ConflictTexts.at(ConflictIndex(item));
            const QString& state =
                conflict.isEmpty() ? StateTexts.at(static_cast<std::size_t>(item.State)) : conflict;
            return item.NoteSize == 0 ? state : state + " (" + Note(row) + ")";
        }
        case colLock:
            return item.Lock < 0 ? QString()
                                 : LockColumnText(Rows.Locks.at(std::size_t(item.Lock)));
        default:
            return {};
    }
}

// The column is remembered, so rows assigned or appended later are sorted by it too. A negative
// column stops the sorting and leaves the rows as they stand.
void TChangeListModel::SortBy(int column) {
    SortedBy = column;
    KeepSorted();
}

void TChangeListModel::KeepSorted() {
    const int count = int(Rows.Rows.size());
    if (SortedBy < 0 || count < 2) {
        return;
    }
    // Each key is built once per row, since building a cell's text inside the comparison would
    // repeat it many times. Case folding makes the order ignore letter case.
    std::vector<QString> keys(count);
    for (int row = 0; row < count; ++row) {
        keys[row] = Text(row, SortedBy).toCaseFolded();
    }
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // `order` gives the old row for each new place. The stable sort leaves rows with equal keys in
    // their present order, so an ascending `order` means nothing has to move and no signal is
    // sent.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[a] < keys[b]; });
    if (std::is_sorted(order.begin(), order.end())) {
        return;
    }
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    std::vector<TChangeRows::TRow> sorted(count);
    std::vector<int> newRow(count);
    for (int row = 0; row < count; ++row) {
        sorted[row] = Rows.Rows[order[row]];
        // The inverse of `order`, needed to move indexes. Keys c, a, b give the order 1, 2, 0 and
        // the new rows 2, 0, 1.
        newRow[order[row]] = row;
    }
    Rows.Rows = std::move(sorted);
    // Read only after layoutAboutToBeChanged, because views and selections may create persistent
    // indexes in answer to it. Mapping them keeps a selection on its items instead of its row
    // numbers.
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from) {
        to << index(newRow[old.row()], old.column());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, VerticalSortHint);
}

void TChangeListModel::SetHeaders(const QStringList& headers) {
    Headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int TChangeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Rows.Rows.size());
}

int TChangeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Joins the remarks that apply with "; ", as in "moved from a.txt; switched", or returns an empty
// text. Add stores the result, so a row keeps the language in use when it was added.
std::string FactsNote(const TItemFacts& facts) {
    if (!facts.Rare && !facts.Switched) {
        return {};
    }
    std::vector<std::string> notes;
    if (!facts.MovedFrom().empty()) {
        notes.push_back(Translated(TrNoop("moved from %1"), facts.MovedFrom()));
    }
    if (!facts.MovedTo().empty()) {
        notes.push_back(Translated(TrNoop("moved to %1"), facts.MovedTo()));
    }
    // A lock reported by ReposLock goes before one from HereLock, so at most one lock is noted.
    if (const TItemLock* lock = facts.ReposLock() ? facts.ReposLock() : facts.HereLock()) {
        notes.push_back(Translated(
            facts.LockedElsewhere() ? TrNoop("locked by %1") : TrNoop("locked here by %1"),
            lock->Owner));
    }
    if (!facts.ChangeList().empty()) {
        notes.push_back(Translated(TrNoop("changelist %1"), facts.ChangeList()));
    }
    if (facts.Switched) {
        notes.push_back(TranslateText(TrNoop("switched")));
    }
    std::string joined;
    for (const std::string& note : notes) {
        joined += (joined.empty() ? "" : "; ") + note;
    }
    return joined;
}

QString TChangeListModel::Note(int row) const {
    const TChangeRows::TRow& item = Rows.Rows.at(row);
    return Utf8(
        std::string_view(Rows.Paths.data() + item.PathStart + item.PathSize, item.NoteSize));
}

QVariant TChangeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(Rows.Rows.size())) {
        return {};
    }
    int image = Rows.Rows[index.row()].Image;
    if (role == Qt::DisplayRole && index.column() != colImage) {
        return Text(index.row(), index.column());
    }
    if (role == Qt::DecorationRole && index.column() == colImage) {
        // Icons are loaded on first use and kept, so repainting does not load them again.
        QIcon& icon = Icons.at(image);
        if (icon.isNull()) {
            icon = BrimlowImage(image);
        }
        return icon;
    }
    if (role == ImageIndexRole) {
        return image;
    }
    // Has to come before the general tooltip test below, which would otherwise answer for the lock
    // column too.
    if (role == Qt::ToolTipRole && index.column() == colLock) {
        QString tip = LockToolTip(Lock(index.row()));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (role == Qt::ToolTipRole) {
        return ToolTip(index.row(), index.column());
    }
    return {};
}

// Covers only the columns with a fixed set of texts, so it needs no rows; other columns give an
// empty text. Length is counted in characters, not pixels, and notes are left out.
QString TChangeListModel::LongestText(int column) const {
    QString longest;
    auto consider = [&longest](const QString& text) {
        if (text.size() > longest.size()) {
            longest = text;
        }
    };
    if (column == colAction) {
        std::for_each(ActionTexts.begin(), ActionTexts.end(), consider);
    } else if (column == colStatus) {
        std::for_each(StateTexts.begin(), StateTexts.end(), consider);
        std::for_each(ConflictTexts.begin(), ConflictTexts.end(), consider);
    }
    return longest;
}

TConflictFacts TChangeListModel::Conflict(int row) const {
    const TChangeRows::TRow& item = Rows.Rows.at(row);
    return {
        .Text = item.TextConflict, .Properties = item.PropertyConflict, .Tree = item.TreeConflict};
}

QString TChangeListModel::ToolTip(int row, int column) const {
    QStringList lines;
    // The status text already names the conflict, so the status column does not repeat it.
    const QString conflict =
        column == colStatus ? QString() : ConflictTexts.at(ConflictIndex(Rows.Rows.at(row)));
    for (const QString& line :
         {column == colImage ? QString() : Text(row, column), Note(row), conflict}) {
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines.join('\n');
}

QVariant TChangeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        // value() gives an empty text for a section beyond the list, so headers not yet set show
        // as blank.
        return Headers.value(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace brimlow
