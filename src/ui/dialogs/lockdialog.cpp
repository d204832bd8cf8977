/*
 * Asks the user the questions that come with locks and returns the answers; nothing here locks,
 * steals or updates. TLockDialog collects a comment, which Comment hands out, and
 * WithRecentComment works that text into the list that a later dialog can offer. The two yes/no
 * questions build their text, with names passed through ShownPath, and leave the asking to
 * AskWithCancelDefault, so both treat Cancel, Escape and closing the box alike.
 */
#include "ui/dialogs/lockdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"

namespace brimlow {

namespace {

// The list of files a question names: the first few, then how many more.
QString FileList(const QStringList& files) {
    constexpr int Shown = 8;
    QStringList names;
    for (const QString& file : files.mid(0, Shown)) {
        names << ShownPath(file);
    }
    QString text = names.join('\n');
    // With 11 files the text has eight names and "and 3 more"; with exactly eight there is no
    // extra line.
    if (files.size() > Shown) {
        text += "\n" + Tr("and %1 more").arg(files.size() - Shown);
    }
    return text;
}

// Asks `text` with Yes named `yes` and Cancel as the default; true for Yes.
bool AskWithCancelDefault(QWidget* parent, const QString& title, const QString& text,
                          const QString& yes) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Cancel, parent);
    QPushButton* go = box.addButton(yes, QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    // Escape and the window's close button count as Cancel, so leaving the box that way never
    // means yes.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // The button itself is compared, because the return value of exec is not a standard button
    // code for a button added with its own text.
    return box.clickedButton() == go;
}

}  // namespace

TLockDialog::TLockDialog(const QStringList& files, const QStringList& recent, QWidget* parent)
    : QDialog(parent) {
    Named(this, "LockDialog");
    setWindowTitle(Tr("Lock"));
    lblLockFiles =
        Named(new QLabel(Tr("Lock these files:") + "\n" + FileList(files), this), "lblLockFiles");
    lblLockFiles->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* commentLabel = new QLabel(Tr("Lock &comment (your colleagues see it):"), this);
    cmbLockComment = Named(new QComboBox(this), "cmbLockComment");
    cmbLockComment->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text to the list, which should hold
    // just what `recent` gave.
    cmbLockComment->setInsertPolicy(QComboBox::NoInsert);
    cmbLockComment->addItems(recent);
    // Filling the box selects the first item and puts its text in the edit field. Clearing it
    // makes the user start from an empty comment instead of reusing the last one unnoticed.
    cmbLockComment->setEditText(QString());
    cmbLockComment->setMinimumContentsLength(40);
    commentLabel->setBuddy(cmbLockComment);
    LockButtons = Named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                        "LockButtons");
    LockButtons->button(QDialogButtonBox::Ok)->setText(Tr("&Lock"));
    connect(LockButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(LockButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLockFiles);
    layout->addWidget(commentLabel);
    layout->addWidget(cmbLockComment);
    layout->addStretch(1);
    layout->addWidget(LockButtons);
    cmbLockComment->setFocus();
}

QString TLockDialog::Comment() const {
    return cmbLockComment->currentText();
}

QStringList WithRecentComment(const QStringList& recent, const QString& comment) {
    // A comment of spaces alone counts as empty here, but any other comment is stored as typed,
    // untrimmed.
    if (comment.trimmed().isEmpty()) {
        return recent;
    }
    QStringList list = recent;
    // Removing before prepending keeps a repeated comment single and moves it up: "a" added to b,
    // a gives a, b. The match is exact, including case and spaces.
    list.removeAll(comment);
    list.prepend(comment);
    // With ten comments stored, a new one makes eleven, and the last, the oldest, drops out.
    return list.mid(0, MaxRecentLockComments);
}

QString ShownPath(const QString& path) {
    return QString::fromStdString(ShownName(path.toStdString()));
}

bool AgreedToTakeOver(QWidget* parent, TLockTakeover takeover, const QString& path,
                      const TLockState& lock) {
    const bool steal = takeover == TLockTakeover::Steal;
    QString text =
        (steal ? Tr("Steal the lock of %1?") : Tr("Break the lock of %1?")).arg(ShownPath(path));
    text += "\n\n" + Tr("Locked by %1").arg(QString::fromStdString(lock.Owner));
    // The date line is left out when the lock has no date, while the comment line below stays and
    // says "(none)".
    if (!lock.Created.empty()) {
        text += "\n" + Tr("since %1").arg(QString::fromStdString(LockDateText(lock.Created)));
    }
    text +=
        "\n" + Tr("Comment: %1")
                   .arg(lock.Comment.empty() ? Tr("(none)") : QString::fromStdString(lock.Comment));
    text += "\n\n" + (steal ? Tr("Their next commit of this file will fail, and work they have "
                                 "not committed may be lost.")
                            : Tr("They lose the lock: anyone may then change the file."));
    return AskWithCancelDefault(parent, steal ? Tr("Steal lock") : Tr("Break lock"), text,
                                steal ? Tr("&Steal lock") : Tr("&Break lock"));
}

bool AgreedToUpdateBeforeLock(QWidget* parent, const QStringList& paths) {
    QString text = Tr("The repository holds a newer version of:") + "\n" + FileList(paths) +
                   "\n\n" + Tr("Update to the newest version first, then lock?");
    return AskWithCancelDefault(parent, Tr("Lock"), text, Tr("&Update and lock"));
}

}  // namespace brimlow
