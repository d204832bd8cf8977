#include "ui/dialogs/commitform.h"

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "masks/blanktext.h"
#include "ui/centredpair.h"
#include "ui/recentcomments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace brimlow {

namespace {
// The newest commit dialog; empty once it is destroyed.
QPointer<TCommitForm> TheCommitForm;
}  // namespace

TCommitForm::TCommitForm(QWidget* parent, TSettingsIni* settings)
    : QDialog(parent), Settings(settings) {
    Named(this, "CommitForm");
    resize(400, 300);
    Splitter1 = Named(new QSplitter(Qt::Vertical, this), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    Memo2 = Named(new QPlainTextEdit(Splitter1), "Memo2");
    // What is committed is the list the window passed: the shown copy is not edited.
    Memo2->setReadOnly(true);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Panel2 = Named(new QWidget(Splitter1), "Panel2");
    auto* commentLayout = new QVBoxLayout(Panel2);
    commentLayout->setContentsMargins(4, 4, 4, 4);
    Label1 = Named(new QLabel("Commit comments:", Panel2), "Label1");
    cbRecentComments = Named(new QComboBox(Panel2), "cbRecentComments");
    cbRecentComments->setPlaceholderText(Tr("Recent comments"));
    cbRecentComments->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbRecentComments->setMinimumContentsLength(16);
    Memo1 = Named(new QPlainTextEdit(Panel2), "Memo1");
    Memo1->setTabChangesFocus(true);
    // At the dialog's smallest size both lists still show a few lines.
    const int line = Memo1->fontMetrics().lineSpacing();
    Memo1->setMinimumHeight(3 * line + 2 * Memo1->frameWidth() + 8);
    Memo2->setMinimumHeight(3 * line + 2 * Memo2->frameWidth() + 8);
    Memo1->setMinimumWidth(240);
    chkKeepLocks = Named(new QCheckBox("&Keep my locks", Panel2), "chkKeepLocks");
    chkKeepLocks->setToolTip(
        "Keep your locks on the committed files; otherwise the commit "
        "releases them");
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(Label1);
    labelRow->addStretch(1);
    labelRow->addWidget(cbRecentComments, 2);
    commentLayout->addLayout(labelRow);
    commentLayout->addWidget(Memo1);
    commentLayout->addWidget(chkKeepLocks);
    connect(cbRecentComments, &QComboBox::activated, this, [this](int index) {
        Memo1->setPlainText(cbRecentComments->itemData(index).toString());
        Memo1->setFocus();
        Memo1->moveCursor(QTextCursor::End);
    });
    Memo2->viewport()->installEventFilter(this);
    Memo2->setToolTip(Tr("Double-click a file to see its changes"));
    // The splitter never makes the comment area smaller than 30 pixels, nor its
    // editor smaller than its few lines.
    Panel2->setMinimumHeight(std::max(30, Panel2->minimumSizeHint().height()));
    Splitter1->setSizes({300 - 107 - 44, 107});

    Panel1 = Named(new QWidget(this), "Panel1");
    Panel1->setMinimumHeight(44);
    Button1 = Named(new QPushButton("OK", Panel1), "Button1");
    Button2 = Named(new QPushButton("Cancel", Panel1), "Button2");
    for (QPushButton* button : {Button1, Button2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QHBoxLayout* buttons = CentredPair(Button1, Button2, 10);
    buttons->setContentsMargins(0, 4, 0, 4);
    Panel1->setLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter writes a line break in the comment; Ctrl+Enter confirms like OK.
    for (QKeyCombination keys : {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}) {
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, Button1,
                &QPushButton::click);
    }
    Button1->setToolTip("Commit with this comment (Ctrl+Enter)");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(Panel1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, cbRecentComments);
    setTabOrder(cbRecentComments, Memo1);
    setTabOrder(Memo1, chkKeepLocks);
    setTabOrder(chkKeepLocks, Memo2);
    TheCommitForm = this;
}

void TCommitForm::FillRecentComments() {
    cbRecentComments->clear();
    const QStringList comments = Settings ? ReadRecentComments(*Settings) : QStringList();
    for (const QString& comment : comments) {
        // One line stands for the comment; the whole text is its tooltip.
        QString line = comment.simplified();
        cbRecentComments->addItem(line.size() > 80 ? line.left(79) + QChar(u'\u2026') : line,
                                  comment);
        cbRecentComments->setItemData(cbRecentComments->count() - 1, comment, Qt::ToolTipRole);
    }
    cbRecentComments->setCurrentIndex(-1);
    cbRecentComments->setEnabled(!comments.isEmpty());
}

bool TCommitForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo2->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Lines show names escaped; the line's number finds the file itself.
        const int line =
            Memo2->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint())
                .blockNumber();
        if (ShowChanges && line >= 0 && static_cast<size_t>(line) < Files.size()) {
            ShowChanges(Files[static_cast<size_t>(line)]);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TCommitForm::ShowCommitDialog(const std::vector<std::string>* files, std::string& comment,
                                   bool allowEmpty, const TShowFileChanges& showChanges) {
    if (files == nullptr) {
        return false;
    }
    ShowChanges = showChanges;
    Files = *files;
    FillRecentComments();
    QStringList lines;
    for (const std::string& file : *files) {
        lines << QString::fromStdString(ShownName(file));
    }
    Memo2->setPlainText(lines.join('\n'));
    Memo1->setPlainText(QString::fromStdString(comment));
    AllowEmpty = allowEmpty;
    setWindowTitle(QString("Commiting %1 file(s)").arg(files->size()));
    if (parentWidget()) {
        move(parentWidget()->geometry().center() - rect().center());
    }
    // The comment is what the user came to write.
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::End);
    const bool accepted = exec() == QDialog::Accepted;
    ShowChanges = nullptr;
    Files.clear();
    if (!accepted) {
        return false;
    }
    comment = Memo1->toPlainText().toStdString();
    if (Settings) {
        RememberComment(*Settings, Memo1->toPlainText());
    }
    return true;
}

void TCommitForm::done(int result) {
    if (result == QDialog::Accepted && !AllowEmpty && IsBlankText(Memo1->toPlainText())) {
        QMessageBox::information(this, windowTitle(), "Sorry, you need to comment your changes");
        return;
    }
    QDialog::done(result);
}

bool ShowCommitDialog(const std::vector<std::string>* files, std::string& comment, bool allowEmpty,
                      const TShowFileChanges& showChanges) {
    return TheCommitForm &&
           TheCommitForm->ShowCommitDialog(files, comment, allowEmpty, showChanges);
}

void SetCommitKeepLocks(bool keep) {
    if (TheCommitForm) {
        TheCommitForm->chkKeepLocks->setChecked(keep);
    }
}

bool CommitKeepLocks() {
    return TheCommitForm && TheCommitForm->chkKeepLocks->isChecked();
}

}  // namespace brimlow
