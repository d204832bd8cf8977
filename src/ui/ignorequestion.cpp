/*
 * Asks the user before a change of ignore masks is carried into subfolders. AskIgnoreChange builds
 * a modal box from the texts of the other two functions and turns the button pressed and the check
 * box into one TIgnoreAnswer. It changes no masks itself; acting on the answer is left to the
 * caller.
 */
#include "ui/ignorequestion.h"

#include <QCheckBox>
#include <QMessageBox>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"

namespace brimlow {

namespace {

constexpr std::size_t ShownSkipped = 10;

void AppendSection(QString& text, const QString& heading, const QStringList& masks) {
    // A change that only adds masks therefore shows no heading for removed ones.
    if (masks.isEmpty()) {
        return;
    }
    text += heading + "\n";
    for (const QString& mask : masks) {
        text += "  " + mask + "\n";
    }
}

}  // namespace

QString IgnoreChangeQuestion(const TIgnoreChange& change) {
    QString text = Tr("The following changes are to be made\n");
    AppendSection(text, Tr("masks to be removed: "), change.Remove);
    AppendSection(text, Tr("masks to be added: "), change.Add);
    return text + Tr("Would you like to make changes?");
}

QString SkippedFoldersNote(const std::vector<std::string>& skipped) {
    if (skipped.empty()) {
        return {};
    }
    QString text =
        Tr("These folders are left alone: they are no versioned folders of this "
           "working copy (links, unversioned or external folders):");
    // Of 13 folders the first ten are named, followed by a line for 3 more; with exactly ten that
    // line is absent.
    for (std::size_t i = 0; i < skipped.size() && i < ShownSkipped; ++i) {
        text += "\n  " + QString::fromStdString(skipped[i]);
    }
    if (skipped.size() > ShownSkipped) {
        text += "\n  " + Tr("and %1 more").arg(skipped.size() - ShownSkipped);
    }
    return text;
}

TIgnoreAnswer AskIgnoreChange(QWidget* parent, const TIgnoreChange& change, bool offerAllMasks,
                              const std::vector<std::string>& skipped) {
    QMessageBox box(QMessageBox::Question, Tr("Change property recursevly"),
                    change.Empty() ? Tr("The masks of this folder do not change.\nCarry them "
                                        "into every folder below it that lacks one?")
                                   : IgnoreChangeQuestion(change),
                    QMessageBox::Yes | QMessageBox::No, parent);
    Named(&box, "IgnoreQuestion");
    box.setDefaultButton(QMessageBox::Yes);
    // Makes the Escape key and closing the box count as No.
    box.setEscapeButton(QMessageBox::No);
    box.setInformativeText(SkippedFoldersNote(skipped));
    // For an empty change the box would be pointless, since Yes already means carrying every mask
    // down.
    if (offerAllMasks && !change.Empty()) {
        auto* all = new QCheckBox(Tr("Also carry the folder's other masks into the folders below"));
        Named(all, "chkAllMasks");
        // The message box takes ownership of the check box, which was made without a parent.
        box.setCheckBox(all);
    }
    if (box.exec() != QMessageBox::Yes) {
        return TIgnoreAnswer::iaNo;
    }
    // checkBox() is null when none was offered, so it is tested before its state is read.
    if (change.Empty() || (box.checkBox() && box.checkBox()->isChecked())) {
        return TIgnoreAnswer::iaAllMasks;
    }
    return TIgnoreAnswer::iaChanges;
}

}  // namespace brimlow
