// The window signs in through its dialogs: on the worker (refresh, Do It!) and
// on the main thread (history), with "Remember" in a keyring and server
// certificates decided by the user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <deque>
#include <map>

#include "base/processrunner.h"
#include "support/guitest.h"
#include "support/svnservers.h"
#include "svn/svnaccesssession.h"
#include "ui/dialogs/branchtagdialog.h"
#include "ui/dialogs/certificatedialog.h"
#include "ui/dialogs/signindialog.h"
#include "ui/passwordvault.h"

namespace brimlow {
namespace {

using test::ServerPassword;
using test::ServerUser;
using ::testing::HasSubstr;
using ::testing::Not;

// A keyring in memory that outlives the windows, as the desktop's does.
class TMemoryVault : public TPasswordVault {
public:
    // The vault keeps only a reference, so the map has to outlive each vault made on it.
    explicit TMemoryVault(std::map<std::string, std::string>& store) : Store(store) {}
    // The key joins user and server, so the same user on two servers has two entries. A missing
    // entry gives nullopt, which a stored empty password would not.
    std::optional<std::string> Read(const std::string& server, const std::string& user) override {
        auto found = Store.find(user + "@" + server);
        return found == Store.end() ? std::nullopt : std::optional(found->second);
    }
    bool Write(const std::string& server, const std::string& user,
               const std::string& password) override {
        // An existing entry is overwritten, so signing in again with another password leaves one
        // entry for that user and server.
        Store[user + "@" + server] = password;
        return true;
    }
    void Erase(const std::string& server, const std::string& user) override {
        Store.erase(user + "@" + server);
    }

private:
    std::map<std::string, std::string>& Store;
};

// Answers every sign-in or certificate dialog that opens while it lives, in
// order, and keeps the dialogs' states for the test.
class TDialogAnswerer {
public:
    using TAnswer = std::function<void(QDialog*)>;
    // A modal dialog runs its own event loop, and the timer goes on firing inside it. That is how
    // a test blocked in the opening call still gets its dialog answered, so the answerer must be
    // made before the action that opens one. The connection ends with Poll, so nothing calls
    // Look() on an answerer that is gone.
    explicit TDialogAnswerer(std::deque<TAnswer> answers) : Answers(std::move(answers)) {
        QObject::connect(&Poll, &QTimer::timeout, [this] { Look(); });
        Poll.start(20);
    }
    // Counts dialogs of every kind, also those turned away because no answer was left.
    int Shown = 0;
    std::vector<QString> Refusals;   // per sign-in dialog: the refusal it shows, or ""
    std::vector<QString> UserNames;  // per sign-in dialog: the user name it started with

private:
    void Look() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Dialogs are made anew for every question, often at the same address.
        if (!dialog || dialog->property("answered").toBool() || !dialog->isVisible()) {
            // Nothing to answer on this tick; a dialog not yet visible is picked up by a later
            // one.
            return;
        }
        // Set before the answer runs, because a tick can come while the dialog is still open and
        // would then use up a second answer on it.
        dialog->setProperty("answered", true);
        ++Shown;
        if (auto* signIn = qobject_cast<TSignInDialog*>(dialog)) {
            // Both values are read before the answer runs, since SignIn() overwrites the user name
            // and its click can close the dialog.
            Refusals.push_back(signIn->lblRefused->isVisible() ? signIn->lblRefused->text() : "");
            UserNames.push_back(signIn->editUserName->text());
        }
        // An unexpected dialog is rejected instead of left open, so the test goes on and fails on
        // its count rather than hanging.
        if (Answers.empty()) {
            dialog->reject();
            return;
        }
        // Taken off the queue before it is called: the click may open the next dialog in a nested
        // loop, and that one must find its own answer at the front.
        TAnswer answer = Answers.front();
        Answers.pop_front();
        answer(dialog);
    }
    QTimer Poll;
    std::deque<TAnswer> Answers;
};

// The answer types the same user name each time, so only the password decides whether the server
// accepts it.
TDialogAnswerer::TAnswer SignIn(const std::string& password, bool remember) {
    return [password, remember](QDialog* dialog) {
        auto* signIn = qobject_cast<TSignInDialog*>(dialog);
        ASSERT_NE(signIn, nullptr);
        signIn->editUserName->setText(ServerUser);
        signIn->editPassword->setText(QString::fromStdString(password));
        signIn->chkRemember->setChecked(remember);
        signIn->btnOk->click();
    };
}

// The button is found by object name, so this works for any dialog that has such a child. Only the
// pointer is captured, so the name must live as long as the answer, as a string literal does.
TDialogAnswerer::TAnswer Press(const char* buttonName) {
    return [buttonName](QDialog* dialog) {
        auto* button = dialog->findChild<QPushButton*>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        button->click();
    };
}

std::string Text(QPlainTextEdit* memo) {
    return memo->toPlainText().toStdString();
}

// The access session is one object for the whole process. It is cleared before and after each
// test, so no test starts signed in because of an earlier one.
class WindowSignInTest : public testing::Test {
protected:
    void SetUp() override { TSvnAccessSession::Instance().Clear(); }
    void TearDown() override { TSvnAccessSession::Instance().Clear(); }
    // Opens the window (again) over the same settings and keyring, as after a restart.
    void Restart() {
        // The session is cleared between close and open, as a new process would start without one.
        // The new form then needs a vault of its own, made over the same Keyring.
        Window.Close();
        TSvnAccessSession::Instance().Clear();
        Window.Open();
        Window.Form->SetPasswordVault(std::make_unique<TMemoryVault>(Keyring));
    }
    // The fixture has already opened the window; this only gives it the keyring in memory.
    void OpenWindow() { Window.Form->SetPasswordVault(std::make_unique<TMemoryVault>(Keyring)); }

    // Declared before Window and so destroyed after it, because the window's vault refers to this
    // map.
    std::map<std::string, std::string> Keyring;
    test::TWindowFixture Window;
};

TEST_F(WindowSignInTest, RefreshSignsInThroughTheDialogAndTheSessionKeepsIt) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    OpenWindow();
    TBrimlowMainForm& form = *Window.Form;
    {
        // The first password is wrong, so a second dialog must open and show the refusal, while
        // the first shows none. The block ends this answerer before the next one starts polling.
        TDialogAnswerer answerer({SignIn("wrong", false), SignIn(ServerPassword, false)});
        ASSERT_TRUE(test::RefreshAndWait(form, wc));
        EXPECT_EQ(answerer.Shown, 2);
        EXPECT_EQ(answerer.Refusals, (std::vector<QString>{"", "Sign-in refused"}));
    }
    std::string log = Text(form.Memo1);
    EXPECT_THAT(log, HasSubstr("Svn reading list. done"));
    EXPECT_THAT(log, Not(HasSubstr("not reachable")));
    {
        // With no answers queued, a dialog would be rejected and counted, so a count of 0 proves
        // that the session was used.
        TDialogAnswerer answerer({});
        form.RefreshHistory();  // signed in already
        ASSERT_TRUE(test::WaitIdle(form));
        EXPECT_EQ(answerer.Shown, 0);
    }
    EXPECT_EQ(form.listviewLog->model()->rowCount(), 1);
    std::string console = test::ConsoleText(form).toStdString();
    // The log and console texts are copied before the window closes; the settings file is read
    // after it, when the window has written it.
    Window.Close();
    std::string settings = test::ReadFile(Window.SettingsFile());
    EXPECT_THAT(settings, HasSubstr("[SignIn]"));
    // The user name is kept in the settings even without "Remember"; the password must be in none
    // of the three texts.
    EXPECT_THAT(settings, HasSubstr(std::string("=") + ServerUser));
    for (const std::string& text : {log, console, settings}) {
        EXPECT_THAT(text, Not(HasSubstr(ServerPassword)));
    }
    EXPECT_TRUE(Keyring.empty());
}

TEST_F(WindowSignInTest, CancelEndsTheRefreshWithALogLine) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    OpenWindow();
    TDialogAnswerer answerer({Press("btnCancel")});
    ASSERT_TRUE(test::RefreshAndWait(*Window.Form, wc));
    EXPECT_EQ(answerer.Shown, 1);
    std::string log = Text(Window.Form->Memo1);
    // A cancel is reported with the server's name and is not taken for a server that cannot be
    // reached.
    EXPECT_THAT(log, HasSubstr("sign-in to " + server.Server + " cancelled"));
    EXPECT_THAT(log, Not(HasSubstr("not reachable")));
}

TEST_F(WindowSignInTest, RememberDecidesWhetherARestartAsksAgain) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    OpenWindow();
    {
        TDialogAnswerer answerer({SignIn(ServerPassword, true)});
        ASSERT_TRUE(test::RefreshAndWait(*Window.Form, wc));
    }
    EXPECT_EQ(Keyring.size(), 1u);
    // The restart empties the session, so the next refresh can only get the password from the
    // keyring.
    Restart();
    {
        TDialogAnswerer answerer({});
        ASSERT_TRUE(test::RefreshAndWait(*Window.Form, wc));
        EXPECT_EQ(answerer.Shown, 0);
    }
    EXPECT_THAT(Text(Window.Form->Memo1), HasSubstr("Svn reading list. done"));

    Restart();
    TSvnAccessSession::Instance().Clear();
    {
        // The history asks on the main thread; the user name is the last one used.
        Keyring.clear();
        TDialogAnswerer answerer({SignIn(ServerPassword, false)});
        // RefreshHistory() takes no path, so the working copy is entered in the window first.
        Window.Form->editProjectPath->setEditText(QString::fromStdString(wc));
        Window.Form->RefreshHistory();
        ASSERT_TRUE(test::WaitIdle(*Window.Form));
        EXPECT_EQ(answerer.Shown, 1);
        EXPECT_EQ(answerer.UserNames, (std::vector<QString>{ServerUser}));
    }
    EXPECT_EQ(Window.Form->listviewLog->model()->rowCount(), 1);
    // The last sign-in was made without "Remember" and the restart drops the session, so the
    // password is now held nowhere.
    Restart();
    {
        TDialogAnswerer answerer({Press("btnCancel")});
        ASSERT_TRUE(test::RefreshAndWait(*Window.Form, wc));
        EXPECT_EQ(answerer.Shown, 1);  // not remembered: asked again
    }
}

TEST_F(WindowSignInTest, CertificateRejectedOrAcceptedInTheDialog) {
    if (!test::TApacheServer::Available()) {
        GTEST_SKIP() << "Apache with mod_dav_svn is not installed (scripts/deps.sh)";
    }
    test::TApacheServer server;
    std::string wc = server.CheckOut("wc");
    OpenWindow();
    {
        // One answer is enough: the certificate is decided before any sign-in, so a rejection ends
        // the refresh without a password dialog.
        TDialogAnswerer answerer({Press("btnReject")});
        ASSERT_TRUE(test::RefreshAndWait(*Window.Form, wc));
        EXPECT_EQ(answerer.Shown, 1);
    }
    EXPECT_THAT(Text(Window.Form->Memo1), HasSubstr("was rejected"));
    {
        // The earlier rejection is not remembered: the certificate is asked about again, and the
        // sign-in follows it.
        TDialogAnswerer answerer({Press("btnAcceptOnce"), SignIn(ServerPassword, false)});
        ASSERT_TRUE(test::RefreshAndWait(*Window.Form, wc));
        EXPECT_EQ(answerer.Shown, 2);
    }
    EXPECT_THAT(Text(Window.Form->Memo1), HasSubstr("Svn reading list. done"));
}

// Line work signs in like every other operation: "Branch or Tag" against a
// server that wants a password asks for it, and the copy is made. The password
// is in no argument list svn got, no log and no settings.
TEST_F(WindowSignInTest, BranchOrTagSignsInThroughTheDialog) {
    test::TSvnServeServer server;
    std::string wc = server.CheckOut("wc");
    OpenWindow();
    TBrimlowMainForm& form = *Window.Form;
    const std::string argsLog = server.Temp() + "/args.log";
    form.Options.SvnExe = test::WriteRecordingSvn(server.Temp(), argsLog);
    form.editProjectPath->setEditText(QString::fromStdString(wc));
    std::string debug;
    // The sink holds a reference to the local `debug`, so it is taken out again before the test
    // ends.
    SetProcessDebugSink([&debug](const std::string& output) { debug += output; });
    auto branch = [](QDialog* dialog) {
        auto* lineDialog = qobject_cast<TBranchTagDialog*>(dialog);
        ASSERT_NE(lineDialog, nullptr);
        // In svn "^/" means the repository root, so the branch is made at RepoUrl + "/b1", where
        // the log is read below.
        lineDialog->editName->setText("^/b1");
        lineDialog->editComment->setPlainText("signed in");
        lineDialog->btnCreate->click();
    };
    {
        // the branch, the sign-in, then "Switch to it?", which is declined
        TDialogAnswerer answerer({branch, SignIn(ServerPassword, false)});
        form.mnuBranchTag->trigger();
        // Both conditions are needed: the third dialog is counted before it is rejected, and the
        // window may still be working then. The queue holds two answers, so the third dialog gets
        // the rejection that declines the switch.
        ASSERT_TRUE(test::WaitFor([&] { return answerer.Shown == 3 && !form.IsBusy(); }));
        EXPECT_EQ(answerer.UserNames.size(), 1u);
    }
    SetProcessDebugSink({});
    EXPECT_THAT(server.SignedInSvn(server.Temp(), {"log", "-l1", server.RepoUrl + "/b1"}),
                HasSubstr("signed in"));
    // The line label would name b1 if the working copy had been switched.
    EXPECT_THAT(form.lblLine->text().toStdString(), Not(HasSubstr("b1")));
    const std::string arguments = test::ReadFile(argsLog);
    EXPECT_THAT(arguments, HasSubstr("copy"));
    EXPECT_THAT(arguments, HasSubstr("--password-from-stdin"));
    const std::string log = Text(form.Memo1);
    EXPECT_THAT(log, HasSubstr("Svn copying"));
    const std::string console = test::ConsoleText(form).toStdString();
    Window.Close();
    const std::string settings = test::ReadFile(Window.SettingsFile());
    for (const std::string& text : {arguments, log, console, debug, settings}) {
        EXPECT_THAT(text, Not(HasSubstr(ServerPassword)));
    }
}

}  // namespace
}  // namespace brimlow
