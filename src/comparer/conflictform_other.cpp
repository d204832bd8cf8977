// The conflict view's property and tree-conflict parts.
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "comparer/conflictform.h"
#include "desktop/desktopsupport.h"
#include "desktop/named.h"
#include "desktop/shownqname.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

// Makes a plain text box without a parent; it gets one when BuildPropertyBox puts it into the
// grid. Wrapping is off, so a break seen in the box is a line end of the value itself.
QPlainTextEdit* PropertyBox(const char* name, bool readOnly) {
    auto* box = Named(new QPlainTextEdit, name);
    box->setReadOnly(readOnly);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    // a few lines each: the text conflict above keeps the room
    box->setMinimumHeight(3 * box->fontMetrics().lineSpacing());
    box->setMaximumHeight(6 * box->fontMetrics().lineSpacing());
    return box;
}

// An unset property and one set to an empty value both leave the box blank, and only the
// placeholder tells them apart. It is cleared for a set value, since the same box shows one
// property after another.
void ShowValue(QPlainTextEdit* box, const std::optional<std::string>& value) {
    box->setPlainText(value ? QString::fromStdString(*value) : QString());
    box->setPlaceholderText(value ? QString() : Tr("(not set)"));
}

// What a tree-conflict button says.
QString ChoiceCaption(TConflictAccept accept) {
    switch (accept) {
        case TConflictAccept::caMineConflict:
            return Tr("Keep the local move, apply the incoming change to it");
        case TConflictAccept::caTheirsConflict:
            return Tr("Break the local move, take the incoming change");
        // Any other choice gets this caption too, so a new kind of choice with a different effect
        // needs a case of its own.
        default:
            return Tr("Keep the working copy as it is (mark resolved)");
    }
}

}  // namespace

// Builds the property box. At least one conflicted property is required, because the button
// handlers index Conflict.Properties by the combo box's position without a check.
QGroupBox* TConflictForm::BuildPropertyBox() {
    auto* box = Named(new QGroupBox(Tr("Property conflicts")), "grpProperties");
    cmbProperty = Named(new QComboBox(box), "cmbProperty");
    // Names go in by the order of Conflict.Properties, so a combo box index is also an index into
    // that list. Sorting or filtering the names would make the buttons take another property's
    // values.
    for (const TPropertyConflict& property : Conflict.Properties) {
        cmbProperty->addItem(QString::fromStdString(property.Name));
    }
    editPropMine = PropertyBox("editPropMine", true);
    editPropBase = PropertyBox("editPropBase", true);
    editPropTheirs = PropertyBox("editPropTheirs", true);
    editPropResult = PropertyBox("editPropResult", false);
    btnPropMine = Named(new QPushButton(Tr("Take Mine"), box), "btnPropMine");
    btnPropTheirs = Named(new QPushButton(Tr("Take Theirs"), box), "btnPropTheirs");
    btnPropBoth = Named(new QPushButton(Tr("Both, Mine First"), box), "btnPropBoth");
    btnPropSet = Named(new QPushButton(Tr("Set Value"), box), "btnPropSet");
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(Tr("Property:"), box), 0, 0);
    grid->addWidget(cmbProperty, 0, 1, 1, 3);
    const std::pair<QString, QPlainTextEdit*> columns[] = {{Tr("Mine"), editPropMine},
                                                           {Tr("Base"), editPropBase},
                                                           {Tr("Theirs"), editPropTheirs},
                                                           {Tr("Result"), editPropResult}};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(columns[i].first, box), 1, i);
        grid->addWidget(columns[i].second, 2, i);
        grid->setColumnStretch(i, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {btnPropMine, btnPropTheirs, btnPropBoth, btnPropSet}) {
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 3, 0, 1, 4);
    // Connected only after the combo box is filled, so the index change caused by the first
    // addItem does not reach ShowProperty. The first property is therefore shown by the direct
    // call at the end.
    connect(cmbProperty, &QComboBox::currentIndexChanged, this, [this](int i) { ShowProperty(i); });
    connect(btnPropMine, &QPushButton::clicked, this, [this] {
        TakePropertyValue(Conflict.Properties[std::size_t(cmbProperty->currentIndex())].Mine);
    });
    connect(btnPropTheirs, &QPushButton::clicked, this, [this] {
        TakePropertyValue(Conflict.Properties[std::size_t(cmbProperty->currentIndex())].Theirs);
    });
    // Joins the two values with one line end between them where needed: "a" and "b" give "a\nb",
    // and so do "a\n" and "b". An unset side counts as empty. The result is always a set value, so
    // two unset sides give an empty property, not a removal.
    connect(btnPropBoth, &QPushButton::clicked, this, [this] {
        const TPropertyConflict& at = Conflict.Properties[std::size_t(cmbProperty->currentIndex())];
        std::string both = at.Mine.value_or("");
        if (!both.empty() && !both.ends_with('\n') && at.Theirs && !at.Theirs->empty()) {
            both += "\n";
        }
        TakePropertyValue(both + at.Theirs.value_or(""));
    });
    // Typing ends a pending removal. The flag can only go from true to false here, so typing a
    // letter and deleting it again leaves a property to be set empty, not removed.
    connect(editPropResult, &QPlainTextEdit::textChanged, this, [this] {
        PropertyRemoved = PropertyRemoved && editPropResult->toPlainText().isEmpty();
    });
    connect(btnPropSet, &QPushButton::clicked, this, [this] { SetProperty(); });
    ShowProperty(0);
    return box;
}

// The range check also covers the index -1 that a combo box reports when nothing is selected.
void TConflictForm::ShowProperty(int index) {
    if (index < 0 || index >= int(Conflict.Properties.size())) {
        return;
    }
    const TPropertyConflict& property = Conflict.Properties[std::size_t(index)];
    ShowValue(editPropMine, property.Mine);
    ShowValue(editPropBase, property.Base);
    ShowValue(editPropTheirs, property.Theirs);
    // The result starts out as the user's own value. Switching to another property and back thus
    // drops an edit that was not set.
    TakePropertyValue(property.Mine);
}

// Fills the result box; no value stands for removing the property. setPlainText runs the
// textChanged handler, which still sees the flag of the previous value, so the assignment after it
// has the last word.
void TConflictForm::TakePropertyValue(const std::optional<std::string>& value) {
    editPropResult->setPlainText(value ? QString::fromStdString(*value) : QString());
    PropertyRemoved = !value.has_value();
    editPropResult->setPlaceholderText(PropertyRemoved ? Tr("(the property will be removed)")
                                                       : QString());
}

// Sends the result for the property selected now. An empty box is ambiguous, so PropertyRemoved
// decides: when true, no value is passed on, otherwise the text is, even if empty.
void TConflictForm::SetProperty() {
    const std::string name = cmbProperty->currentText().toStdString();
    std::optional<std::string> value;
    if (!PropertyRemoved) {
        value = editPropResult->toPlainText().toStdString();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Kept until the end of the method, because the failure message reads ErrorOutput from this
    // object after the call.
    std::unique_ptr<TSVNVersionControl> vc = Svn();
    const bool done = SetConflictedProperty(*vc, Path.toStdString(), name, value);
    QApplication::restoreOverrideCursor();
    Say(done ? Tr("Property %1 set. Mark the conflict resolved in Brimlow, then upload.")
                   .arg(QString::fromStdString(name))
             : Tr("svn did not set property %1:\n%2")
                   .arg(QString::fromStdString(name), QString::fromStdString(vc->ErrorOutput)));
}

QGroupBox* TConflictForm::BuildTreeBox() {
    auto* box = Named(new QGroupBox(Tr("Tree conflict")), "grpTree");
    auto* layout = new QVBoxLayout(box);
    QStringList lines;
    // The description is split so that each line is translated by itself; a translation of the
    // whole text would not be found.
    for (const QString& line :
         QString::fromStdString(DescribeTreeConflict(Conflict.Record)).split('\n')) {
        lines << Tr(line.toStdString());
    }
    lblTree = Named(new QLabel(lines.join('\n'), box), "lblTree");
    lblTree->setWordWrap(true);
    layout->addWidget(lblTree);
    auto* buttons = new QHBoxLayout;
    // One button for each choice offered for this record. The accept word in the object name keeps
    // the buttons apart, and the handler captures the choice by value because the loop variable is
    // gone when a click comes.
    for (TConflictAccept accept : TreeConflictChoices(Conflict.Record)) {
        auto* button = Named(new QPushButton(ChoiceCaption(accept), box),
                             (std::string("btnTree-") + AcceptWord(accept)).c_str());
        connect(button, &QPushButton::clicked, this, [this, accept] { ResolveTree(accept); });
        buttons->addWidget(button);
        TreeButtons.push_back(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return box;
}

// Runs the chosen resolution and reports one of three outcomes. Only success disables the buttons;
// after the other two the user can try again.
void TConflictForm::ResolveTree(TConflictAccept accept) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<TSVNVersionControl> vc = Svn();
    TResolveOutcome outcome = ResolveConflict(*vc, Path.toStdString(), accept);
    QApplication::restoreOverrideCursor();
    if (outcome == TResolveOutcome::roMarkersLeft) {
        Say(Tr("%1 still holds svn's conflict markers: settle its text conflicts first.")
                .arg(ShownQName(Path.toStdString())));
    } else if (outcome == TResolveOutcome::roResolved) {
        Say(Tr("svn marked the conflict resolved."));
        // All choices go, not just the one clicked, since the conflict they would settle is now
        // resolved.
        for (QPushButton* button : TreeButtons) {
            button->setEnabled(false);
        }
    } else {
        Say(Tr("svn did not resolve the conflict:\n%1")
                .arg(QString::fromStdString(vc->ErrorOutput)));
    }
}

}  // namespace brimlow
