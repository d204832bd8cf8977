// The change log as a table of revisions.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "core/filestatus.h"

namespace brimlow {

// One row per TChangeLog record, which the model owns. Columns: revision,
// author, date in local time (the log's own text as its tooltip), message;
// headers from the UI text table.
class THistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit THistoryModel(QObject* parent = nullptr);
    ~THistoryModel() override;

    // Appends a row for each record, in order; the model owns them from now on.
    void Append(TChangeLogList records);
    // Destroys every record and removes every row.
    void Clear();
    // The record of `row`; none outside the rows.
    const TChangeLog* Record(int row) const;
    // Whether the record of `row` holds `text` in its revision, author, date,
    // message or changed paths, ignoring letter case.
    bool RowContains(int row, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TChangeLogList Records;
    std::vector<QString> SearchTexts;  // each record's fields, one per line
    QStringList Headers;
};

// A log date ("2024-01-02T03:04:05.000000Z", UTC) in the user's local time and
// short date format; the raw text when it is not such a date.
QString LocalDateText(const std::string& raw);

// The details of a log entry: the message, a line of eight hyphens and the
// changed paths, as lines (TextLines) each followed by a line feed.
QString ChangeLogDetails(const TChangeLog& record);

}  // namespace brimlow
