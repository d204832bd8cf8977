// The one question before a "Do It!" that would lose work: the items that
// would lose something, grouped by what they lose, with Cancel as the default.
// A local deletion is listed as "moved to the trash" or, where no trash can
// take the file, "deleted for good".
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/filestatus.h"
#include "svn/batchlosses.h"

class QPushButton;
class QTreeWidget;

namespace brimlow {

class TLossQuestion : public QDialog {
    Q_OBJECT
public:
    // `projectPath` is the folder the items' paths are relative to.
    TLossQuestion(const std::vector<TItemLoss>& losses, const std::string& projectPath,
                  QWidget* parent);

    QTreeWidget* listLosses;  // one row per kind of loss, its files below it
    QPushButton* btnGoAhead;
    QPushButton* btnCancel;
};

// True when the batch of `items` (paths relative to `projectPath`) loses
// nothing, or when the user answered the question with "Go ahead"; false when
// the batch must not run.
bool AgreedToLosses(QWidget* parent, const std::string& projectPath, const TFileStatusRefs& items);

}  // namespace brimlow
