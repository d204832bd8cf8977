/*
 * Asks for consent before a batch that would lose work. AgreedToLosses collects the losses and
 * returns true at once when there are none; otherwise it runs a modal dialog that lists the
 * affected paths by kind of loss. Only accepting the dialog gives true, so Cancel, Escape and
 * closing the window all stop the batch.
 */
#include "ui/lossquestion.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/named.h"

namespace brimlow {

namespace {

// One row per kind of loss that occurs, in the fixed order, its files below it.
void FillGroups(QTreeWidget& list, const std::vector<TItemLoss>& losses) {
    // Going through the kinds first fixes the order of the groups. Loss is a bit mask, so an item
    // can appear in several groups: with kinds 1 and 2, a Loss of 3 is listed under both.
    for (const TLossKind& kind : LossKinds()) {
        QTreeWidgetItem* group = nullptr;
        for (const TItemLoss& loss : losses) {
            if ((loss.Loss & kind.Loss) == 0) {
                continue;
            }
            // Made at the first match, so a kind without files leaves no empty heading.
            if (group == nullptr) {
                group = new QTreeWidgetItem(
                    &list, {QString::fromUtf8(kind.Heading.data(),
                                              static_cast<int>(kind.Heading.size()))});
            }
            new QTreeWidgetItem(group, {QString::fromStdString(loss.Item->Path)});
        }
    }
}

}  // namespace

TLossQuestion::TLossQuestion(const std::vector<TItemLoss>& losses, QWidget* parent)
    : QDialog(parent) {
    Named(this, "LossQuestion");
    setWindowTitle("Work would be lost");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("Please look before going on: this Do It! would lose work.", this));
    listLosses = Named(new QTreeWidget(this), "listLosses");
    listLosses->setHeaderHidden(true);
    listLosses->setSelectionMode(QAbstractItemView::NoSelection);
    FillGroups(*listLosses, losses);
    listLosses->expandAll();
    layout->addWidget(listLosses);
    auto* buttons = new QDialogButtonBox(this);
    btnGoAhead = Named(buttons->addButton("Go ahead", QDialogButtonBox::AcceptRole), "btnGoAhead");
    btnCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "btnCancel");
    // Buttons in a dialog take Enter when focused unless this is off; with Cancel as default and
    // focused, a hasty Enter cancels.
    btnGoAhead->setAutoDefault(false);
    btnCancel->setDefault(true);
    btnCancel->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool AgreedToLosses(QWidget* parent, const TFileStatusRefs& items) {
    std::vector<TItemLoss> losses = BatchLosses(items);
    if (losses.empty()) {
        return true;
    }
    TLossQuestion question(losses, parent);
    return question.exec() == QDialog::Accepted;
}

}  // namespace brimlow
