/*
 * Holds the log records and serves them to views as a table. Append and Clear change Records and
 * SearchTexts together, so that the same index means the same revision in both: data reads the
 * records, RowContains the prepared texts. LocalDateText feeds both the date column and the search
 * text, so a date can be found the way it is displayed.
 */
#include "ui/historymodel.h"

#include <QDateTime>
#include <QLocale>

#include "masks/ignoremasks.h"
#include "ui/uitext.h"

namespace brimlow {

namespace {

// Must agree with the number of Headers and with the cases in data().
constexpr int ColumnCount = 4;

// The line feeds keep a match from running across two fields: revision 12 followed by author 3d is
// not found by 123. The date is included both raw and in local form.
QString SearchText(const TChangeLog& record) {
    return QString::fromStdString(record.Revision + "\n" + record.Author + "\n" + record.Date +
                                  "\n" + record.Message + "\n" + record.Paths) +
           "\n" + LocalDateText(record.Date);
}

}  // namespace

THistoryModel::THistoryModel(QObject* parent)
    : QAbstractTableModel(parent),
      Headers({UIText(TUIText::kHistoryFileVersion), UIText(TUIText::kStatusUserName),
               UIText(TUIText::kHistoryDate), UIText(TUIText::kHistoryMessage)}) {}

THistoryModel::~THistoryModel() = default;

void THistoryModel::Append(TChangeLogList records) {
    // An empty list has no last row to announce, and beginInsertRows() does not accept a range
    // that ends before it starts.
    if (records.empty()) {
        return;
    }
    int first = static_cast<int>(Records.size());
    // The range is inclusive: 50 records added to 100 are announced as rows 100 to 149.
    beginInsertRows({}, first, first + static_cast<int>(records.size()) - 1);
    for (auto& record : records) {
        // Must be built before the record is moved away. Building it once here spares the filter
        // from joining the fields at each search.
        SearchTexts.push_back(SearchText(*record));
        Records.push_back(std::move(record));
    }
    endInsertRows();
}

void THistoryModel::Clear() {
    beginResetModel();
    Records.clear();
    SearchTexts.clear();
    endResetModel();
}

// The pointer remains valid when more records are appended, but not after Clear or the end of the
// model.
const TChangeLog* THistoryModel::Record(int row) const {
    return row >= 0 && row < rowCount() ? Records[row].get() : nullptr;
}

bool THistoryModel::RowContains(int row, const QString& text) const {
    // The row must exist, as at() throws for one outside the range.
    return SearchTexts.at(row).contains(text, Qt::CaseInsensitive);
}

int THistoryModel::rowCount(const QModelIndex& parent) const {
    // The rows of a table have no children, so a valid parent has none to report.
    return parent.isValid() ? 0 : static_cast<int>(Records.size());
}

int THistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant THistoryModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which Record returns null, and the result is then an empty
    // value.
    const TChangeLog* record = Record(index.row());
    if (record != nullptr && role == Qt::ToolTipRole && index.column() == 2) {
        return QString::fromStdString(record->Date);
    }
    if (record == nullptr || role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case 0:
            return QString::fromStdString(record->Revision);
        case 1:
            return QString::fromStdString(record->Author);
        case 2:
            return LocalDateText(record->Date);
        case 3:
            // One text line per row; the details field shows the line breaks.
            return TextLines(QString::fromStdString(record->Message)).join(' ');
        default:
            return {};
    }
}

QVariant THistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    return Headers[section];
}

QString ChangeLogDetails(const TChangeLog& record) {
    // The separators are carriage returns, which TextLines takes as line ends, so the hyphens get
    // a line of their own.
    return JoinLines(
        TextLines(QString::fromStdString(record.Message + "\r--------\r" + record.Paths)));
}

QString LocalDateText(const std::string& raw) {
    // The trailing Z makes the parsed time UTC; for a user two hours ahead, 03:04 is shown as
    // 05:04. An empty text does not parse and comes back empty.
    QDateTime date = QDateTime::fromString(QString::fromStdString(raw), Qt::ISODateWithMs);
    if (!date.isValid()) {
        return QString::fromStdString(raw);
    }
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace brimlow
