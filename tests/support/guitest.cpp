/*
 * Opens the main window with its dialogs and lets a test drive it. Waiting means running the Qt
 * event loop until a condition holds, so timers, repaints and background results keep arriving
 * meanwhile. Modal dialogs are answered the same way, by a timer that fires inside the dialog's
 * own loop.
 */
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>

namespace brimlow::test {

TWindowFixture::TWindowFixture() {
    Open();
}

TWindowFixture::~TWindowFixture() {
    Close();
}

void TWindowFixture::Open() {
    // The form and the commit dialog use the settings object, so it is created first here and
    // destroyed last in Close.
    Settings = std::make_unique<TSettingsIni>(SettingsFile());
    Form = std::make_unique<TBrimlowMainForm>(*Settings);
    ProcessForm = new TProcessForm(Form.get());
    CommitForm = new TCommitForm(Form.get(), Settings.get());
    PrefForm = new TPrefForm(Form.get());
    NewProjectDialog = new TNewProjectDialog(Form.get());
    Form->SetNewProjectDialog(NewProjectDialog);
}

// Lets a running operation finish, but closes anyway once WaitFor gives up after 60 seconds. A
// second call, such as the destructor's after an explicit Close, finds no form and does nothing.
void TWindowFixture::Close() {
    if (Form) {
        WaitFor([this] { return !Form->IsBusy(); });
    }
    Form.reset();
    Settings.reset();
}

bool WaitFor(const std::function<bool()>& done, int seconds) {
    QDeadlineTimer deadline(seconds * 1000);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // 0 seconds.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The work list points at StatusList's own items rather than copies. It is replaced even when the
// result is false, so a missing path leaves it empty.
bool MarkForUpload(TBrimlowMainForm& form, const std::string& path) {
    auto items = std::make_unique<TFileStatusRefs>();
    for (const auto& item : form.StatusList) {
        if (item->Path == path) {
            item->Action = TFileAction::faUpload;
            items->push_back(item.get());
        }
    }
    form.WorkItems = std::move(items);
    return form.WorkItems->size() == 1;
}

QString ConsoleText(TBrimlowMainForm& form) {
    form.Notebook1->setCurrentWidget(form.Page2);
    return form.Memo2->toPlainText();
}

bool WaitIdle(TBrimlowMainForm& form) {
    return WaitFor([&form] { return !form.IsBusy(); });
}

bool RefreshAndWait(TBrimlowMainForm& form, const std::string& folder) {
    form.editProjectPath->setEditText(QString::fromStdString(folder));
    form.RefreshProject();
    return WaitFor([&form] { return !form.IsBusy(); });
}

// The newest visible modal window other than `before`.
QWidget* NewModal(QWidget* before) {
    // The active modal window can still be the one open before; the visible top-level windows are
    // then searched for another.
    QWidget* active = QApplication::activeModalWidget();
    if (active && active != before) {
        return active;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != before && widget->isVisible() && widget->isModal()) {
            return widget;
        }
    }
    return nullptr;
}

// A modal dialog blocks `action` until it closes, so the answer has to come from a timer set up
// beforehand. If no dialog opens, `answer` is never called.
void WithModal(const std::function<void(QWidget*)>& answer, const std::function<void()>& action) {
    QWidget* before = QApplication::activeModalWidget();
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer, before] {
        if (QWidget* modal = NewModal(before)) {
            // Stops before answering: `answer` may run an event loop itself, and another tick
            // would then answer the same dialog again.
            poll->stop();
            answer(modal);
        }
    });
    poll->start();
    action();
    delete poll;
}

void PressButton(QWidget* dialog, const QString& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        // Qt's standard buttons carry an access key ("&Cancel").
        if (button->text() == text || QString(button->text()).remove('&') == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

}  // namespace brimlow::test
