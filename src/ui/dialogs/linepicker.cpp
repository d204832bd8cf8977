/*
 * Lets the user name a line by clicking a row, typing or browsing, with all three ending in the
 * text of editLine. Word() reads that text trimmed, and each change of it emits WordChanged, which
 * EnableWhileChosen uses to keep a button in step. The owner sets OnBrowse after construction;
 * until then the browse button does nothing.
 */
#include "ui/dialogs/linepicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"

namespace brimlow {

TLinePicker::TLinePicker(const TLineChoices& choices, bool skipCurrent, QWidget* parent)
    : QWidget(parent), Root(choices.Place.Root) {
    listLines = Named(new QTreeWidget(this), "listLines");
    listLines->setHeaderLabels({Tr("Line of development"), Tr("Last change"), Tr("Author")});
    listLines->setRootIsDecorated(false);
    listLines->setUniformRowHeights(true);
    listLines->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    listLines->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    listLines->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Otherwise the last column would stretch too, instead of fitting its contents.
    listLines->header()->setStretchLastSection(false);
    for (const TLineEntry& line : choices.Lines) {
        if (skipCurrent && line.Current) {
            continue;
        }
        // Lines of the standard layout are named by their word, which keeps the
        // copy's folder below the line; others by their URL.
        // (svn reads the word: it is kept as svn gave it, only shown escaped).
        QString word = QString::fromStdString(line.Kind == TLineKind::Other ? line.Url : line.Text);
        auto* item =
            new QTreeWidgetItem(listLines, {ShownQName(line.Text) + (line.Current ? " *" : ""),
                                            "r" + QString::number(line.LastChange.Revision),
                                            ShownQName(line.LastChange.Author)});
        // The word is kept apart from the shown text, which may be escaped and carry a star.
        item->setData(0, Qt::UserRole, word);
    }
    editLine = Named(new QLineEdit(this), "editLine");
    editLine->setPlaceholderText(Tr("trunk, branches/NAME, tags/NAME, ^/path or URL"));
    btnBrowse = Named(new QPushButton(Tr("Browse…"), this), "btnBrowse");
    auto* row = new QHBoxLayout;
    auto* label = Named(new QLabel(Tr("&Line:"), this), "lblLine");
    label->setBuddy(editLine);
    row->addWidget(label);
    row->addWidget(editLine, 1);
    row->addWidget(btnBrowse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listLines, 1);
    layout->addLayout(row);
    connect(listLines, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Clearing the selection reports a null item, and the field keeps its text.
        if (item) {
            editLine->setText(item->data(0, Qt::UserRole).toString());
        }
    });
    connect(editLine, &QLineEdit::textChanged, this, &TLinePicker::WordChanged);
    connect(btnBrowse, &QPushButton::clicked, this, &TLinePicker::Browse);
}

QString TLinePicker::Word() const {
    return editLine->text().trimmed();
}

void TLinePicker::Browse() {
    if (!OnBrowse) {
        return;
    }
    QString start = Word().contains("://") ? Word() : QString();
    if (std::optional<QString> url = OnBrowse(start)) {
        // Without a current row, clicking the former one counts as a change and fills the field
        // again. No URL from OnBrowse leaves both row and text untouched.
        listLines->setCurrentItem(nullptr);
        editLine->setText(*url);
    }
}

void TLinePicker::EnableWhileChosen(QPushButton* button) {
    // Sets the state at once, since WordChanged reports only later changes; blanks alone count as
    // no choice.
    button->setEnabled(!Word().isEmpty());
    // With the button as context, the connection ends when the button is destroyed, so the lambda
    // cannot outlive it.
    connect(this, &TLinePicker::WordChanged, button,
            [this, button] { button->setEnabled(!Word().isEmpty()); });
}

}  // namespace brimlow
