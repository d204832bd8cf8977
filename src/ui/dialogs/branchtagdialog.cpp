#include "ui/dialogs/branchtagdialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/desktopsupport.h"
#include "desktop/named.h"

namespace brimlow {

TBranchTagDialog::TBranchTagDialog(const TLineChoices& choices, int localChanges, QWidget* parent)
    : QDialog(parent) {
    setObjectName("BranchTagDialog");
    setWindowTitle(Tr("Branch or Tag"));
    lblCopyFrom = LineNote(PlaceText(TrNoop("Copy of %1 at revision %2"), choices.Place),
                           "lblCopyFrom", this);
    rbBranch = Named(new QRadioButton(Tr("&Branch"), this), "rbBranch");
    rbTag = Named(new QRadioButton(Tr("&Tag"), this), "rbTag");
    rbBranch->setChecked(true);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(rbBranch);
    kindRow->addWidget(rbTag);
    kindRow->addStretch(1);
    editName = Named(new QLineEdit(this), "editName");
    editName->setPlaceholderText(Tr("NAME, ^/path or URL"));
    editComment = Named(new QPlainTextEdit(this), "editComment");
    editComment->setTabChangesFocus(true);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(Tr("Kind:"), kindRow);
    form->addRow(Tr("&Name:"), editName);
    form->addRow(Tr("Co&mment:"), editComment);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCopyFrom);
    layout->addLayout(form, 1);
    layout->addWidget(BuildSource(choices, localChanges));
    btnCreate = AddLineButtons(this, layout, Tr("Create"), "btnCreate");
    btnCreate->setEnabled(false);
    connect(editName, &QLineEdit::textChanged, this,
            [this] { btnCreate->setEnabled(!Name().isEmpty()); });
    resize(560, 420);
}

QWidget* TBranchTagDialog::BuildSource(const TLineChoices& choices, int localChanges) {
    auto* box = Named(new QGroupBox(Tr("Copy from"), this), "grpCopyFrom");
    rbFromHead = Named(new QRadioButton(Tr("The newest revision in the repository (HEAD)"), box),
                       "rbFromHead");
    rbFromRevision = Named(
        new QRadioButton(Tr("The working copy's revision (r%1)").arg(choices.Place.Revision), box),
        "rbFromRevision");
    QString changes =
        localChanges == 1
            ? Tr("The working copy, with its local changes (1 local change)")
            : Tr("The working copy, with its local changes (%1 local changes)").arg(localChanges);
    rbFromWorkingCopy = Named(new QRadioButton(changes, box), "rbFromWorkingCopy");
    rbFromHead->setChecked(true);
    auto* layout = new QVBoxLayout(box);
    for (QRadioButton* button : {rbFromHead, rbFromRevision, rbFromWorkingCopy}) {
        layout->addWidget(button);
    }
    return box;
}

TLineKind TBranchTagDialog::Kind() const {
    return rbTag->isChecked() ? TLineKind::Tag : TLineKind::Branch;
}

QString TBranchTagDialog::Name() const {
    return editName->text().trimmed();
}

TCopySource TBranchTagDialog::Source() const {
    return rbFromWorkingCopy->isChecked() ? TCopySource::WorkingCopy
           : rbFromRevision->isChecked()  ? TCopySource::WorkingRevision
                                          : TCopySource::Head;
}

QString TBranchTagDialog::Comment() const {
    return editComment->toPlainText().trimmed();
}

}  // namespace brimlow
