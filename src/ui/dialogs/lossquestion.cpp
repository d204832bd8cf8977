/*
 * Shows what a batch would destroy and asks for consent before it runs. AgreedToLosses gets the
 * losses from BatchLosses and opens a TLossQuestion only when there are some. The constructor
 * turns them into a two-level tree with FillGroups; FitWidthToText measures the finished rows, so
 * it has to come after the filling. No file is touched here: the accepted or rejected dialog is
 * the whole answer.
 */
#include "ui/dialogs/lossquestion.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include <map>

#include "core/showntext.h"
#include "desktop/named.h"
#include "svn/localdeletion.h"

namespace brimlow {

namespace {

QString Utf8(std::string_view text) {
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The heading of the group that lists `loss` of `kind`: a local deletion says
// whether the file goes to the trash or is deleted for good.
std::string_view GroupHeading(const TLossKind& kind, const TItemLoss& loss,
                              const std::string& projectPath) {
    return kind.Loss == lossDeletedFromDisk ? DeletionWords(projectPath, loss.Item->Path).Heading
                                            : kind.Heading;
}

// One row per kind of loss that occurs, in the fixed order, its files below it
// (their names shown escaped).
void FillGroups(QTreeWidget& list, const std::vector<TItemLoss>& losses,
                const std::string& projectPath) {
    for (const TLossKind& kind : LossKinds()) {
        // A new map for each kind keeps the order of LossKinds, yet lets one kind split into
        // several headings, as local deletions do when their headings differ.
        std::map<std::string_view, QTreeWidgetItem*> groups;
        for (const TItemLoss& loss : losses) {
            // Loss is tested as a set of bits, so a file that loses in two ways is listed under
            // both kinds.
            if ((loss.Loss & kind.Loss) == 0) {
                continue;
            }
            QTreeWidgetItem*& group = groups[GroupHeading(kind, loss, projectPath)];
            // The map gives a null pointer for a heading not met before. The row is made only
            // then, so a kind without files gets no heading. The tree owns the rows.
            if (group == nullptr) {
                group = new QTreeWidgetItem(&list, {Utf8(GroupHeading(kind, loss, projectPath))});
            }
            new QTreeWidgetItem(group, {Utf8(ShownName(loss.Item->Path))});
        }
    }
}

// Makes the list wide enough for its longest heading or path (up to most of the
// screen), so that nothing is cut off at the question's first size.
void FitWidthToText(QTreeWidget& list) {
    list.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list.header()->setStretchLastSection(false);
    int text = 0;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = list.topLevelItem(i);
        text = std::max(text, list.fontMetrics().horizontalAdvance(group->text(0)));
        for (int j = 0; j < group->childCount(); ++j) {
            // A file's row starts one indentation further right than its heading, so that step
            // counts towards its width.
            text = std::max(text, list.indentation() + list.fontMetrics().horizontalAdvance(
                                                           group->child(j)->text(0)));
        }
    }
    text += 2 * list.indentation();
    int chrome = 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    int most = 1000;
    if (QScreen* screen = list.screen()) {
        // On a screen with 1920 usable pixels the limit is 1728 - 40 = 1688; the 1000 above serves
        // when no screen is known.
        most = screen->availableGeometry().width() * 9 / 10 - 40;
    }
    list.setMinimumWidth(std::min(text + chrome, most));
}

}  // namespace

TLossQuestion::TLossQuestion(const std::vector<TItemLoss>& losses, const std::string& projectPath,
                             QWidget* parent)
    : QDialog(parent) {
    Named(this, "LossQuestion");
    setWindowTitle("Work would be lost");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("Please look before going on: this Do It! would lose work.", this));
    listLosses = Named(new QTreeWidget(this), "listLosses");
    listLosses->setHeaderHidden(true);
    listLosses->setSelectionMode(QAbstractItemView::NoSelection);
    FillGroups(*listLosses, losses, projectPath);
    listLosses->expandAll();
    FitWidthToText(*listLosses);
    layout->addWidget(listLosses);
    auto* buttons = new QDialogButtonBox(this);
    btnGoAhead = Named(buttons->addButton("Go ahead", QDialogButtonBox::AcceptRole), "btnGoAhead");
    btnCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "btnCancel");
    // An auto-default button would become the default on getting the focus. With this off, Enter
    // keeps meaning Cancel even after tabbing to "Go ahead".
    btnGoAhead->setAutoDefault(false);
    btnCancel->setDefault(true);
    btnCancel->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool AgreedToLosses(QWidget* parent, const std::string& projectPath, const TFileStatusRefs& items) {
    std::vector<TItemLoss> losses = BatchLosses(items);
    if (losses.empty()) {
        return true;
    }
    TLossQuestion question(losses, projectPath, parent);
    // Escape and closing the window reject the dialog, so they return false just as Cancel does.
    return question.exec() == QDialog::Accepted;
}

}  // namespace brimlow
