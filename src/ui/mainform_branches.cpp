// Lines of development from the main window: branch or tag, switch, merge and
// the repository browser. Every svn command runs in the background through
// StartWork; the dialogs only show and choose.
#include <QAction>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "desktop/shownqname.h"
#include "ui/dialogs/branchtagdialog.h"
#include "ui/dialogs/historylinedialog.h"
#include "ui/dialogs/linepicker.h"
#include "ui/dialogs/mergedialog.h"
#include "ui/dialogs/repositorybrowser.h"
#include "ui/dialogs/switchdialog.h"
#include "ui/mainform.h"

namespace brimlow {

namespace {

// What the dialogs need, read on the worker.
struct TLineSnapshot {
    // Stays empty when the folder is no working copy. It may be dereferenced only after
    // Result.Ok() has been checked, as ReadLinesThen does.
    std::optional<TCopyPlace> Place;
    std::vector<TLineEntry> Lines;
    TLineWorkResult Result;
    // Filled only when the caller asked for changes, so an empty list can also mean that nobody
    // looked.
    std::vector<std::string> Changes;
};

// The first few of `paths`, one a line, and how many more there are.
QString PathList(const std::vector<std::string>& paths) {
    // Ten paths give ten lines and no trailer; thirteen give ten lines and "and 3 more". Each line
    // begins with its own line break, so the text can be put straight after a sentence, and an
    // empty list adds nothing.
    constexpr std::size_t shown = 10;
    QString text;
    for (std::size_t at = 0; at < paths.size() && at < shown; ++at) {
        text += "\n    " + ShownQName(paths[at]);
    }
    if (paths.size() > shown) {
        text += "\n    " + Tr("and %1 more").arg(paths.size() - shown);
    }
    return text;
}

// Yes or Cancel; Cancel is the default.
const char* const StillBusyMessage =
    TrNoop("Another operation is running; try again when it has ended.");

// Any way out of the box other than Yes counts as a no, so callers can simply return on false.
bool Confirm(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, "Brimlow", text, QMessageBox::Yes | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
}

// The word that names the new line `name` for a switch: the line's word keeps
// the copy's folder below the line.
QString NewLineWord(TLineKind kind, const QString& name) {
    // A name that is already a caret path or a full URL says where the line is and passes
    // unchanged. Otherwise the kind picks the folder: the branch "login" becomes "branches/login",
    // a tag of that name "tags/login".
    if (name.startsWith('^') || name.contains("://")) {
        return name;
    }
    return (kind == TLineKind::Tag ? "tags/" : "branches/") + name;
}

}  // namespace

// Call this once, after the actions exist: a second call would connect each action again, and one
// click would then run its handler twice.
void TBrimlowMainForm::ConnectLineMenu() {
    connect(mnuBranchTag, &QAction::triggered, this, &TBrimlowMainForm::BranchOrTag);
    connect(mnuSwitch, &QAction::triggered, this, &TBrimlowMainForm::SwitchLine);
    connect(mnuMerge, &QAction::triggered, this, &TBrimlowMainForm::MergeLine);
}

// Common first step of the line dialogs: the worker fills a snapshot, then the done callback hands
// it to `then`. With an empty path, a failed read or a cancel, `then` is not called, so it can
// count on a valid place and a complete list.
void TBrimlowMainForm::ReadLinesThen(bool withChanges, TLinesReady then) {
    if (editProjectPath->currentText().trimmed().isEmpty()) {
        ShowStatus(Tr(EmptyPathMessage), true);
        QMessageBox::information(this, "Brimlow", Tr(EmptyPathMessage));
        return;
    }
    // Shared by both lambdas, because this function returns while the work may still be running:
    // the worker writes the snapshot and the done callback reads it afterwards.
    auto snapshot = std::make_shared<TLineSnapshot>();
    StartWork(
        Tr("Reading the lines, please wait"),
        [snapshot, withChanges](TSVNVersionControl& vc) {
            TSvnBranches branches(vc);
            snapshot->Place = branches.Locate();
            if (!snapshot->Place) {
                // Only the reason is set here. The outcome keeps its initial value, and the
                // callback relies on that not being Ok(), or it would go on to dereference the
                // empty Place.
                snapshot->Result.Reason = TrNoop("This folder is not a working copy.");
                return;
            }
            snapshot->Result = branches.ListLines(snapshot->Lines);
            // Switch and history pass false and spare the working copy scan; branching and merging
            // need the paths for their warnings.
            if (snapshot->Result.Ok() && withChanges) {
                snapshot->Changes = branches.LocalChanges();
            }
        },
        [this, snapshot, then](const TOperationOutcome& outcome) {
            // Overrides even an Ok() result, so that a list cut short by the cancel never reaches
            // a dialog as if it were whole.
            if (outcome.Cancelled()) {
                snapshot->Result.Outcome = TLineWorkOutcome::Cancelled;  // what was read is partial
            }
            if (!snapshot->Result.Ok()) {
                ReportLineWork(Tr("Reading the lines"), outcome, snapshot->Result, {}, false);
                return;
            }
            ShowStatus(QString(), false);
            // The callbacks open modal dialogs from here, and those start further work for
            // browsing and previews. That depends on StartWork counting this operation as ended
            // before it calls back.
            then(TLineChoices{*snapshot->Place, snapshot->Lines}, snapshot->Changes);
        });
}

void TBrimlowMainForm::BranchOrTag() {
    ReadLinesThen(
        true, [this](const TLineChoices& choices, const std::vector<std::string>& changes) {
            TBranchTagDialog dialog(choices, int(changes.size()), this);
            if (dialog.exec() != QDialog::Accepted) {
                return;
            }
            // Only a copy of the working copy takes local changes along, so only that source needs
            // a second question.
            if (dialog.Source() == TCopySource::WorkingCopy &&
                !Confirm(this, Tr("The new line is copied from the working copy as it is now: its "
                                  "local changes go into the new line, and stay here as local "
                                  "changes too.") +
                                   (changes.empty() ? "\n\n" + Tr("The working copy has no local "
                                                                  "changes now.")
                                                    : "\n" + PathList(changes)) +
                                   "\n\n" + Tr("Copy the working copy?"))) {
                return;
            }
            LaunchCopy(dialog.Kind(), dialog.Name(), dialog.Comment(), dialog.Source());
        });
}

// Name and comment are turned into std::string copies owned by the worker's lambda, since the
// dialog they came from is gone once its callback returns.
void TBrimlowMainForm::LaunchCopy(TLineKind kind, const QString& name, const QString& comment,
                                  TCopySource source) {
    auto result = std::make_shared<TLineWorkResult>();
    const bool started = StartWork(
        kind == TLineKind::Tag ? Tr("Tagging, please wait") : Tr("Branching, please wait"),
        [result, kind, name = name.toStdString(), comment = comment.toStdString(),
         source](TSVNVersionControl& vc) {
            *result = TSvnBranches(vc).MakeCopy(kind, name, comment, source);
        },
        [this, result, kind, name](const TOperationOutcome& outcome) {
            const QString url = QString::fromStdString(ShownName(result->Url));
            ReportLineWork(Tr("Branch or Tag"), outcome, *result, Tr("Created %1").arg(url), false);
            // The result is asked again because ReportLineWork returns false for success as well
            // as failure here. A tag skips the question and the working copy stays on its line.
            if (result->Ok() && kind == TLineKind::Branch &&
                QMessageBox::question(
                    this, "Brimlow",
                    Tr("The branch %1 is made. Switch the working copy to it now?").arg(url),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes) {
                // Switches by word rather than by `url`, which has been through ShownName and is
                // meant for display.
                LaunchSwitch(NewLineWord(kind, name));
            }
        });
    // A start that is refused is reported here, as the done callback speaks only for work that
    // ran.
    if (!started) {
        ShowStatus(Tr(StillBusyMessage), true);
    }
}

// Root and first folder are copied into the hook, so it doesn't depend on `place` living on.
// `dialog` is kept as a plain pointer and must be the dialog that holds the picker.
void TBrimlowMainForm::ConnectBrowse(TLinePicker* picker, QWidget* dialog, const TCopyPlace& place,
                                     bool fromRoot) {
    picker->OnBrowse = [this, dialog, root = place.Root,
                        first = fromRoot ? place.Root : place.Url](const QString& start) {
        // A start given by the picker wins; an empty one falls back to the repository root or the
        // working copy's own URL, as `fromRoot` chose.
        return BrowseRepository(dialog, root, start.isEmpty() ? first : start.toStdString());
    };
}

void TBrimlowMainForm::SwitchLine() {
    ReadLinesThen(false, [this](const TLineChoices& choices, const std::vector<std::string>&) {
        TSwitchDialog dialog(choices, this);
        // Browsing begins at the working copy's own URL, while history and merge begin at the
        // repository root.
        ConnectBrowse(dialog.Picker, &dialog, choices.Place, false);
        if (dialog.exec() == QDialog::Accepted) {
            LaunchSwitch(dialog.Picker->Word());
        }
    });
}

void TBrimlowMainForm::ChooseHistoryLine() {
    ReadLinesThen(false, [this](const TLineChoices& choices, const std::vector<std::string>&) {
        THistoryLineDialog dialog(choices, this);
        ConnectBrowse(dialog.Picker, &dialog, choices.Place, true);
        if (dialog.exec() == QDialog::Accepted) {
            ShowLineHistory(dialog.Picker->Word());
        }
    });
}

// Works in two steps: the worker resolves the word to a URL, and only then does the callback open
// the history on it.
void TBrimlowMainForm::ShowLineHistory(const QString& word) {
    auto result = std::make_shared<TLineWorkResult>();
    auto url = std::make_shared<std::string>();
    const bool started = StartWork(
        Tr("Finding the line, please wait"),
        [result, url, word = word.toStdString()](TSVNVersionControl& vc) {
            // When nothing is found, *result keeps what ResolveLine put there for the report. When
            // a line is found, the whole result is replaced, so no earlier reason is left in it.
            if (std::optional<std::string> found = TSvnBranches(vc).ResolveLine(word, *result)) {
                *url = *found;
                *result = {.Outcome = TLineWorkOutcome::Done, .Url = *found};
            }
        },
        [this, result, url](const TOperationOutcome& outcome) {
            // A cancel counts even if the line had already been found: the history then doesn't
            // open.
            if (!result->Ok() || outcome.Cancelled()) {
                ReportLineWork("History", outcome, *result, {}, false);
                return;
            }
            ShowHistoryOfLine(*url);
        });
    if (!started) {
        ShowStatus(Tr(StillBusyMessage), true);
    }
}

// The word comes either from the picker or from NewLineWord after a branch was made; both are left
// for Switch to resolve on the worker.
void TBrimlowMainForm::LaunchSwitch(const QString& word) {
    auto result = std::make_shared<TLineWorkResult>();
    const bool started = StartWork(
        Tr("Switching, please wait"),
        [result, word = word.toStdString()](TSVNVersionControl& vc) {
            *result = TSvnBranches(vc).Switch(word);
        },
        [this, result](const TOperationOutcome& outcome) {
            ReportLineWork(Tr("Switch"), outcome, *result,
                           Tr("Switched to %1, refreshing").arg(ShownQName(result->Url)), false);
            // The switch replaces files on disk, so the project view has to be read again; the
            // status text just shown already announces it.
            if (result->Ok()) {
                RefreshProject();
            }
        });
    if (!started) {
        ShowStatus(Tr(StillBusyMessage), true);
    }
}

void TBrimlowMainForm::MergeLine() {
    ReadLinesThen(true,
                  [this](const TLineChoices& choices, const std::vector<std::string>& changes) {
                      RunMergeDialog(choices, changes, {});
                  });
}

// `preset` may be empty, as from MergeLine. The hooks capture the local dialog and `historyOf` by
// reference, which holds because they are used only while this function is running the dialog.
void TBrimlowMainForm::RunMergeDialog(const TLineChoices& choices,
                                      const std::vector<std::string>& changes,
                                      const std::function<void(TMergeDialog&)>& preset) {
    TMergeDialog dialog(choices, this);
    ConnectBrowse(dialog.Picker, &dialog, choices.Place, true);
    dialog.OnPreview = [this, &dialog](const QString& source,
                                       const std::vector<std::int32_t>& revisions) {
        return LaunchMergePreview(source, revisions, &dialog);
    };
    QString historyOf;
    // Rejecting the dialog ends exec(), and `historyOf` carries the request out of it, so the
    // history opens after the modal dialog has closed.
    dialog.OnShowHistory = [&dialog, &historyOf](const QString& source) {
        historyOf = source;
        dialog.reject();
    };
    if (preset) {
        preset(dialog);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Must come before the test of `accepted`: a history request also ends in a reject and would
    // otherwise be dropped as a plain cancel.
    if (!historyOf.isEmpty()) {
        ShowLineHistory(historyOf);
        return;
    }
    // The warning appears only for an accepted dialog with local changes present; a working copy
    // without changes goes straight to the merge.
    if (!accepted ||
        (!changes.empty() &&
         !Confirm(this, Tr("The working copy has local changes; the merge's changes mix "
                           "with them, and a revert then takes both away:") +
                            PathList(changes) + "\n\n" + Tr("Merge anyway?")))) {
        return;
    }
    LaunchMerge(dialog.Source(), dialog.Revisions());
}

// Returns whether the work started and shows no busy message itself, leaving that answer to the
// dialog.
bool TBrimlowMainForm::LaunchMergePreview(const QString& source,
                                          const std::vector<std::int32_t>& revisions,
                                          TMergeDialog* dialog) {
    auto preview = std::make_shared<TMergePreview>();
    return StartWork(
        Tr("Reading the merge preview, please wait"),
        [preview, source = source.toStdString(), revisions](TSVNVersionControl& vc) {
            *preview = TSvnBranches(vc).PreviewMerge(source, revisions);
        },
        [this, preview, target = QPointer<TMergeDialog>(dialog)](const TOperationOutcome&) {
            const bool ok = preview->Result.Ok();
            ShowStatus(ok ? Tr("Merge preview of %1").arg(ShownQName(preview->Result.Url))
                          : Tr("No merge preview: %1").arg(Tr(preview->Result.Reason)),
                       !ok);
            // The dialog can be closed while the preview is still being read. The QPointer is null
            // by then, and only the status line tells the result.
            if (target) {
                target->ShowPreview(*preview);
            }
        });
}

void TBrimlowMainForm::LaunchMerge(const QString& source,
                                   const std::vector<std::int32_t>& revisions) {
    auto result = std::make_shared<TLineWorkResult>();
    const bool started = StartWork(
        Tr("Merging, please wait"),
        [result, source = source.toStdString(), revisions](TSVNVersionControl& vc) {
            *result = TSvnBranches(vc).Merge(source, revisions);
        },
        [this, result](const TOperationOutcome& outcome) {
            const QString done =
                Tr("Merged %1 into the working copy, refreshing").arg(ShownQName(result->Url));
            // True means the user chose Update Project after a refused merge. A merge that went
            // through returns false with Ok() and refreshes; a failure that was just closed does
            // neither.
            if (ReportLineWork(Tr("Merge"), outcome, *result, done, true)) {
                LaunchUpdate();
            } else if (result->Ok()) {
                RefreshProject();
            }
        });
    if (!started) {
        ShowStatus(Tr(StillBusyMessage), true);
    }
}

// Gives no value both on cancel and when the browser is accepted without a chosen URL, so a caller
// never gets an empty URL.
std::optional<QString> TBrimlowMainForm::BrowseRepository(QWidget* parent,
                                                          const std::string& rootUrl,
                                                          const std::string& startUrl) {
    TRepositoryBrowser browser(parent);
    browser.OnList = [this, &browser](const std::string& url) {
        return LaunchListFolder(url, &browser);
    };
    browser.OnCancelList = [this] { CancelWork(); };
    // The hooks are set before this call, so that they are in place for a listing that opening may
    // request.
    browser.Open(rootUrl, startUrl);
    if (browser.exec() != QDialog::Accepted || browser.ChosenUrl().isEmpty()) {
        return std::nullopt;
    }
    return browser.ChosenUrl();
}

bool TBrimlowMainForm::LaunchListFolder(const std::string& url, TRepositoryBrowser* browser) {
    auto result = std::make_shared<TLineWorkResult>();
    auto entries = std::make_shared<std::vector<TRepositoryEntry>>();
    return StartWork(
        Tr("Listing the repository, please wait"),
        [result, entries, url](TSVNVersionControl& vc) {
            *result = TSvnBranches(vc).ListFolder(url, *entries);
        },
        [result, entries, url,
         target = QPointer<TRepositoryBrowser>(browser)](const TOperationOutcome& outcome) {
            // Entries read before a cancel may be incomplete, so an Ok() result is turned into a
            // cancelled one; a failure keeps its own outcome and reason.
            if (outcome.Cancelled() && result->Ok()) {
                result->Outcome = TLineWorkOutcome::Cancelled;
            }
            if (target) {
                // The URL goes back with the entries so that the browser can tell which folder the
                // answer belongs to.
                target->ShowListing(url, *result, *entries);
            }
        });
}

// Returns true only when the user clicked Update Project. False says nothing about success, so
// callers that need to know must ask result.Ok().
bool TBrimlowMainForm::ReportLineWork(const QString& name, const TOperationOutcome& outcome,
                                      const TLineWorkResult& result, const QString& doneText,
                                      bool offerUpdate) {
    // Work that finished before the cancel took hold is still Ok() and falls through to be
    // reported as done, since its effects are there.
    if (result.Outcome == TLineWorkOutcome::Cancelled || (outcome.Cancelled() && !result.Ok())) {
        ShowStatus(Tr("%1 cancelled").arg(name), false);
        return false;
    }
    if (result.Ok()) {
        // On success a reason is not an error but a remark, added after the done text with a
        // colon. Conflicts alone give the status its error look.
        const bool remark = !result.Reason.empty();
        ShowStatus(remark ? doneText + ": " + Tr(result.Reason) : doneText, result.Conflicts);
        return false;
    }
    const QString text = Tr("%1 failed: %2").arg(name, Tr(result.Reason));
    OnWindowLog((text + "\r\n").toStdString());
    ShowStatus(text, true);
    QMessageBox box(QMessageBox::Warning, "Brimlow", text, QMessageBox::Close, this);
    if (!result.SvnErrors.empty()) {
        box.setInformativeText(
            Tr("svn says: %1").arg(QString::fromStdString(ShownText(result.SvnErrors))));
    }
    QPushButton* update = nullptr;
    // Other failures get no update button, even when the caller offers one.
    if (offerUpdate && result.Outcome == TLineWorkOutcome::Refused) {
        update = box.addButton(Tr("Update Project"), QMessageBox::AcceptRole);
    }
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
    // The null test matters: without the button, `update` is null and would match a
    // clickedButton() that is null too.
    return update != nullptr && box.clickedButton() == update;
}

}  // namespace brimlow
