// Helpers for the window tests: a main window over settings in a temporary
// folder, waiting for background work, and answering modal dialogs.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/settingsini.h"
#include "support/svnsandbox.h"
#include "ui/dialogs/commitform.h"
#include "ui/dialogs/newprojectdialog.h"
#include "ui/dialogs/prefform.h"
#include "ui/dialogs/processform.h"
#include "ui/mainform.h"

class QWidget;

namespace brimlow::test {

// The main window and its dialogs, created in the program's order over a
// settings file in a temporary folder.
class TWindowFixture {
public:
    TWindowFixture();
    ~TWindowFixture();
    // Creates the windows (again, after Close, to see what a restart restores).
    void Open();
    // Destroys the windows; the main window writes its settings.
    void Close();
    std::string SettingsFile() const { return Dir.Path() + "/brimlow.cfg"; }

    TTempDir Dir;
    std::unique_ptr<TSettingsIni> Settings;
    std::unique_ptr<TBrimlowMainForm> Form;
    TProcessForm* ProcessForm = nullptr;
    TCommitForm* CommitForm = nullptr;
    TPrefForm* PrefForm = nullptr;
    TNewProjectDialog* NewProjectDialog = nullptr;
};

// Processes events until `done` holds; false after `seconds` without it.
bool WaitFor(const std::function<bool()>& done, int seconds = 60);

// Waits until the window's operation has ended; false after a minute.
bool WaitIdle(TBrimlowMainForm& form);

// Points the window at `folder` and presses Refresh; waits for the end.
bool RefreshAndWait(TBrimlowMainForm& form, const std::string& folder);

// Gives the scanned item `path` the action "Upload to remote" and makes it the
// window's work list; false unless exactly that one item was found.
bool MarkForUpload(TBrimlowMainForm& form, const std::string& path);

// Runs `answer` on the next modal dialog or message box that opens while
// `action` runs (for example, press a button of it).
void WithModal(const std::function<void(QWidget*)>& answer, const std::function<void()>& action);

// What the window's console shows once the user opens its page: a hidden
// console holds svn's output until then.
QString ConsoleText(TBrimlowMainForm& form);

// Presses the button of `dialog` whose caption is `text`, with or without its
// access-key marks ("&Yes" or "Yes").
void PressButton(QWidget* dialog, const QString& text);

}  // namespace brimlow::test
