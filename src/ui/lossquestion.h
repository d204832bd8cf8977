// The one question before a "Do It!" that would lose work: the items that
// would lose something, grouped by what they lose, with Cancel as the default.
#pragma once

#include <QDialog>
#include <vector>

#include "core/filestatus.h"
#include "svn/batchlosses.h"

class QPushButton;
class QTreeWidget;

namespace brimlow {

class TLossQuestion : public QDialog {
    Q_OBJECT
public:
    TLossQuestion(const std::vector<TItemLoss>& losses, QWidget* parent);

    QTreeWidget* listLosses;  // one row per kind of loss, its files below it
    QPushButton* btnGoAhead;
    QPushButton* btnCancel;
};

// True when the batch of `items` loses nothing, or when the user answered the
// question with "Go ahead"; false when the batch must not run.
bool AgreedToLosses(QWidget* parent, const TFileStatusRefs& items);

}  // namespace brimlow
