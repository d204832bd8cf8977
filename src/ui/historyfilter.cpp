/*
 * Passes the rows whose text the source model's RowContains finds; setting a new text invalidates
 * the filter, so the rows are tested again.
 */
#include "ui/historyfilter.h"

#include "ui/historymodel.h"

namespace brimlow {

THistoryFilter::THistoryFilter(THistoryModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), Source(source) {
    setSourceModel(source);
}

void THistoryFilter::SetText(const QString& text) {
    Text = text;
    invalidateFilter();
}

bool THistoryFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return Text.isEmpty() || Source->RowContains(sourceRow, Text);
}

}  // namespace brimlow
