// The windows in German: the shipped translation read at start-up reaches the
// text table's captions, the other window texts as the widgets appear, message
// boxes, the dialogs and the state names of the change lists.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

#include "app/settingslocation.h"
#include "app/translation.h"
#include "app/uitexttable.h"
#include "base/processrunner.h"
#include "desktop/desktopsupport.h"
#include "desktop/widgettranslator.h"
#include "support/guitest.h"
#include "svn/svnaccess.h"
#include "ui/changelistmodel.h"
#include "ui/dialogs/branchtagdialog.h"
#include "ui/dialogs/certificatedialog.h"
#include "ui/dialogs/linepicker.h"
#include "ui/dialogs/mergedialog.h"
#include "ui/dialogs/repositorybrowser.h"
#include "ui/dialogs/signindialog.h"
#include "ui/dialogs/switchdialog.h"

namespace brimlow {
namespace {

// Reads the German translation as the start-up hook does for LANG=de_DE.UTF-8
// and puts everything back to English afterwards, for the other tests.
class TGermanLoaded {
public:
    // The filter sits on the application object, so it sees the events of every widget, including
    // dialogs made later.
    TGermanLoaded() {
        TranslateUIText(TranslationFolderFor(ExecutableFolder()) + "/de.po");
        qApp->installEventFilter(&Translator);
    }
    ~TGermanLoaded() {
        // The filter goes first, then the table and the translator are reset. EnglishWindowTest
        // relies on this, as all tests share one process-wide table and translator.
        qApp->removeEventFilter(&Translator);
        UITexts() = TUITextTable();
        SetTextTranslator({}, "");
    }

private:
    TWidgetTranslator Translator;
};

class GermanWindowTest : public ::testing::Test {
protected:
    // Runs after all members are made, so the translation is loaded and the filter installed
    // before the first show event.
    GermanWindowTest() { Form.show(); }

    TGermanLoaded German;  // made first, gone last: the windows come and go in German
    test::TWindowFixture Fixture;
    // Bound once to the window the fixture opened, so a test here must not close and reopen that
    // window.
    TBrimlowMainForm& Form = *Fixture.Form;
};

TEST_F(GermanWindowTest, MainWindowShowsGermanCaptions) {
    // Stops here if the translation was not loaded, instead of failing on each caption below.
    ASSERT_EQ(CurrentLanguage(), "de");
    EXPECT_EQ(Form.Notebook2->tabText(0), "Aktuelle Änderungen");
    EXPECT_EQ(Form.Notebook2->tabText(2), "Verlauf");
    EXPECT_EQ(Form.Notebook1->tabText(0), "Vorgangsprotokoll");
    EXPECT_EQ(Form.Notebook1->tabText(1), "Konsole");
    EXPECT_EQ(Form.btnDoIt->text(), "Ausführen!");
    EXPECT_EQ(Form.btnRefresh->text(), "Aktualisieren");
    EXPECT_EQ(Form.chkHideNewDirs->text(), "Unversionierte Ordner ausblenden");
    // The longer caption fits.
    EXPECT_GE(Form.chkHideNewFiles->width(), Form.chkHideNewFiles->sizeHint().width());
    EXPECT_EQ(Form.Label3->text(), "Aktuelles Projekt:");
    // translated captions keep an access key
    EXPECT_EQ(Form.mnuFile->title(), "&Datei");
    EXPECT_EQ(Form.mnuAction->title(), "&Aktion");
    Form.pnlInfo->show();  // its texts are translated when it appears
    EXPECT_EQ(Form.btnCancelWork->text(), "Abbrechen");
    Form.pnlInfo->hide();
    // Header captions come from the model and not from a widget, so the event filter alone would
    // not reach them.
    EXPECT_EQ(Form.remoteView->model()->headerData(4, Qt::Horizontal).toString(), "Ordner");
    // popup() returns at once, unlike exec(), so the action's text can be read while the menu is
    // open.
    Form.PopupMenu1->popup(Form.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(Form.MenuItem7->text(), "Unterschiede anzeigen");
    Form.PopupMenu1->hide();
    // Shown again, a translated text stays as it is.
    Form.hide();
    // Showing the window again sends the widgets through the filter a second time, now with German
    // texts as input.
    Form.show();
    EXPECT_EQ(Form.Notebook1->tabText(0), "Vorgangsprotokoll");
}

TEST_F(GermanWindowTest, MessageBoxesAndDialogsAreGerman) {
    QString title;
    QString text;
    // The second function opens the modal window and blocks; the first gets that window, reads it
    // and must close it, or the call would not return.
    test::WithModal(
        [&](QWidget* box) {
            // Copied into locals of the test, because a box made by QMessageBox::warning() is gone
            // once the call returns.
            title = box->windowTitle();
            // Qt itself gives the label with the message this object name.
            text = box->findChild<QLabel*>("qt_msgbox_label")->text();
            static_cast<QMessageBox*>(box)->accept();
        },
        [&] {
            QMessageBox::warning(&Form, "No comparer",
                                 "Sorry. Comparer tool not found! /opt/x/filecomparer");
        });
    EXPECT_EQ(title, "Kein Vergleichsprogramm");
    // The path was part of the English text when the box was made, so the translation has to match
    // the sentence around it and carry the path over.
    EXPECT_EQ(text, "Das Vergleichsprogramm wurde leider nicht gefunden: /opt/x/filecomparer");

    // Two files, so the title must show the number 2 in the German sentence.
    std::vector<std::string> files = {"a.txt", "b.txt"};
    std::string comment;
    test::WithModal(
        [&](QWidget*) {
            title = Fixture.CommitForm->windowTitle();
            text = Fixture.CommitForm->Button2->text();
            // Cancel closes the dialog, so nothing is committed.
            Fixture.CommitForm->Button2->click();
        },
        [&] { ShowCommitDialog(&files, comment, false); });
    EXPECT_EQ(title, "Commit von 2 Datei(en)");
    EXPECT_EQ(text, "Abbrechen");
}

// The dialogs of line work over a copy on trunk with one branch beside it.
TEST_F(GermanWindowTest, LineDialogsAreGermanAndKeepTheirTextsWhole) {
    TLineChoices choices;
    // Made up by hand: the dialogs are filled from these choices, and no repository stands behind
    // the address.
    choices.Place = {.Url = "file:///r/trunk", .Root = "file:///r", .Revision = 7};
    // The line is worked out from the address and the root, so both must be set before this call.
    choices.Place.Line = LocateLine(choices.Place.Url, choices.Place.Root);
    // Just one entry is marked as current, the trunk that Place points to.
    choices.Lines = {{.Kind = TLineKind::Trunk, .Text = "trunk", .Current = true},
                     {.Kind = TLineKind::Branch, .Name = "b1", .Text = "branches/b1"}};
    Form.mnuAction->popup(Form.mapToGlobal(QPoint(10, 10)));
    // The access key may sit on another letter than in English, even inside the word as in
    // "Zusa&mmenführen…".
    EXPECT_EQ(Form.mnuBranchTag->text(), "&Zweig oder Tag…");
    EXPECT_EQ(Form.mnuMerge->text(), "Zusa&mmenführen…");
    Form.mnuAction->hide();
    // The 2 is the number of local changes, which comes back in the caption "(2 lokale
    // Änderungen)" below.
    TBranchTagDialog branch(choices, 2, &Form);
    TSwitchDialog switcher(choices, &Form);
    TMergeDialog merge(choices, &Form);
    TRepositoryBrowser browser(&Form);
    // The element type is written out because the four addresses have different types, from which
    // a list type cannot be deduced.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&branch, &switcher, &merge, &browser}) {
        dialog->show();
        QApplication::processEvents();
        // Checked after the events have run, because the layout takes in the German texts only
        // then. A dialog narrower than its minimum hint would cut them off.
        EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width())
            << dialog->objectName().toStdString();
        EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height())
            << dialog->objectName().toStdString();
        // Pictures are saved only when the variable names a folder, for example as "de-" plus the
        // object name plus ".png". Without it the test writes nothing.
        if (const char* folder = getenv("BRIMLOW_SCREENSHOTS")) {
            dialog->grab().save(QString(folder) + "/de-" + dialog->objectName() + ".png");
        }
    }
    EXPECT_EQ(branch.windowTitle(), "Zweig oder Tag");
    EXPECT_EQ(branch.btnCreate->text(), "Anlegen");
    EXPECT_EQ(branch.rbFromWorkingCopy->text(),
              "Der Arbeitskopie, mit ihren lokalen Änderungen (2 lokale Änderungen)");
    // Put together from the choices above: the text "trunk" of the current line and the revision
    // 7.
    EXPECT_EQ(branch.lblCopyFrom->text(), "Kopie von trunk in Revision 7");
    EXPECT_EQ(switcher.windowTitle(), "Wechseln");
    EXPECT_EQ(switcher.Picker->listLines->headerItem()->text(0), "Entwicklungslinie");
    EXPECT_EQ(merge.btnPreview->text(), "Vorschau");
    EXPECT_EQ(merge.rbChosenRevisions->text(), "Nur die unten angehakten Revisionen");
    EXPECT_EQ(browser.windowTitle(), "Repository-Browser");
}

// The history note, sign-in and the server certificate: whole German sentences,
// Reject the certificate dialog's default.
TEST_F(GermanWindowTest, HistoryNoteSignInAndCertificateAreGerman) {
    // No project has been read, so the count in the sentence is 0.
    EXPECT_EQ(Form.lblLogStatus->text(), "0 Revisionen geladen");
    EXPECT_EQ(Form.btnLogMore->text(), "Mehr laden");
    TSignInDialog signIn(&Form);
    // The refusal is handed over already translated, while the dialog builds the sentence with the
    // server's address itself.
    signIn.SetQuestion("https://svn.example.org", Tr(SignInRefusedMessage), "anna");
    signIn.show();
    EXPECT_EQ(signIn.windowTitle(), "Anmelden");
    EXPECT_EQ(signIn.lblServer->text(), "Bei https://svn.example.org anmelden");
    EXPECT_EQ(signIn.lblRefused->text(), "Anmeldung abgelehnt");
    EXPECT_EQ(signIn.chkRemember->text(), "Merken");
    TCertificateDialog certificate(&Form);
    certificate.SetQuestion("https://svn.example.org", "Issuer: Example CA");
    certificate.show();
    EXPECT_EQ(certificate.lblServer->text(),
              "svn konnte das Zertifikat von https://svn.example.org nicht prüfen.");
    EXPECT_EQ(certificate.btnReject->text(), "Ablehnen");
    EXPECT_EQ(certificate.btnAcceptPermanently->text(), "Dauerhaft annehmen");
    // The default button is the one Enter presses, so a certificate is not accepted by a careless
    // key.
    EXPECT_TRUE(certificate.btnReject->isDefault());
}

// Reasons made below the window (a program that cannot start, an operation
// that stopped, a sign-in no one could give) reach the status bar in German,
// with the parts they name kept as they are.
TEST_F(GermanWindowTest, ReasonsFromBelowTheWindowAreGerman) {
    std::string cannotStart;
    try {
        // The message is taken from a real failed start, so the test follows its wording. If
        // nothing were thrown, cannotStart would stay empty and the first case below would fail.
        RunProcess({.Program = "/no/such/svn"});
    } catch (const EProcessError& error) {
        cannotStart = error.what();
    }
    struct TCase {
        std::string Reason;
        // Only the start is compared, because the first case goes on with the system's own reason,
        // which can differ between machines.
        const char* Shown;  // the start of the status bar's text
    };
    const TCase cases[] = {
        {cannotStart,
         "Eigenschaft ändern fehlgeschlagen: \"/no/such/svn\" kann nicht gestartet werden: "},
        {TrNoop("the operation stopped"),
         "Eigenschaft ändern fehlgeschlagen: der Vorgang wurde unterbrochen"},
        {FillText(TrNoop("sign-in needed for %1"), {"https://svn.example.org"}),
         "Eigenschaft ändern fehlgeschlagen: Anmeldung bei https://svn.example.org nötig"},
    };
    for (const TCase& c : cases) {
        TOperationOutcome outcome;
        // A new outcome for each case, so one reason does not mix with the last.
        outcome.Fail(c.Reason);
        Form.ReportOutcome(Tr("Change property"), outcome, {}, false);
        EXPECT_TRUE(Form.lblStatus->text().startsWith(QString::fromUtf8(c.Shown)))
            << Form.lblStatus->text().toStdString();
    }
}

// Needs no window: the model gives out the state and action names as text, so loading the
// translation is enough.
TEST(GermanChangeListTest, StatesAndActionsAreGerman) {
    TGermanLoaded german;
    TFileStatus record;
    record.Path = "src/main.c";
    record.State = TFileState::fsChangedLocally;
    record.Action = TFileAction::faUpload;
    TChangeRows rows;
    // The rows get the record's address, so the record is declared first and outlives both rows
    // and model.
    rows.Add(&record, 0);
    TChangeListModel model;
    model.Assign(std::move(rows));
    EXPECT_EQ(model.Text(0, TChangeListModel::colStatus), "Lokal geändert");
    EXPECT_EQ(model.Text(0, TChangeListModel::colAction), "Ins Repository übertragen");
}

TEST(EnglishWindowTest, WithoutATranslationTheWindowsKeepTheirEnglishTexts) {
    // Holds only if the tests before it put English back, which the destructor of TGermanLoaded
    // does.
    ASSERT_EQ(CurrentLanguage(), "");
    test::TWindowFixture fixture;
    fixture.Form->show();
    EXPECT_EQ(fixture.Form->Notebook1->tabText(0), "Operation Log");
    EXPECT_EQ(fixture.Form->Notebook2->tabText(0), "Current Changes");
    EXPECT_EQ(fixture.Form->btnCancelWork->text(), "Cancel");
    // Without a translator the text comes back exactly as given, its spelling included.
    EXPECT_EQ(Tr("Changed localy"), "Changed localy");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

}  // namespace
}  // namespace brimlow
