// The history page's search: the rows of the change log that contain a text.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace brimlow {

class THistoryModel;

// Shows the rows of a THistoryModel that contain the search text; every row
// while the text is empty.
class THistoryFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit THistoryFilter(THistoryModel* source, QObject* parent = nullptr);
    void SetText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    THistoryModel* Source;
    QString Text;
};

}  // namespace brimlow
