// Start-up of the desktop program: brimlow [-debug] [FOLDER]
#include <QComboBox>
#include <QTimer>
#include <iostream>

#include "app/applicationshell.h"
#include "app/debuglog.h"
#include "app/programinfo.h"
#include "ui/application.h"
#include "ui/blameform.h"
#include "ui/dialogs/commitform.h"
#include "ui/dialogs/newprojectdialog.h"
#include "ui/dialogs/prefform.h"
#include "ui/dialogs/processform.h"
#include "ui/mainform.h"

using namespace brimlow;

namespace {

constexpr const char* Help =
    "Usage: brimlow [-debug] [FOLDER]\n"
    "       brimlow [-debug] --blame PATH FOLDER [--revision=N]\n"
    "       brimlow --help | --version\n"
    "\n"
    "A desktop front end for the Subversion command-line client svn.\n"
    "\n"
    "  FOLDER     the working copy to open; it is refreshed at once\n"
    "  --blame    show who last changed each line of PATH (relative to the\n"
    "             working copy FOLDER); with --revision=N, PATH is a repository\n"
    "             path as the log names it, blamed in revision N\n"
    "  -debug     append the output of every svn command to debug.txt in the\n"
    "             settings folder (~/.config/brimlow)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the application and its windows are built, so help and version text cost no
    // start-up.
    if (AnswerInfoOption(argc, argv, "brimlow", Help, std::cout)) {
        return 0;
    }
    // Locals are destroyed in reverse order, so the shell, whose settings are handed to the forms,
    // outlives both them and the application.
    TApplicationShell shell(argc, argv);
    TBrimlowApplication app(argc, argv);
    TBrimlowMainForm mainForm(shell.Settings());
    // This form and the ones below are declared after mainForm because they receive its address
    // and must be destroyed before it.
    TProcessForm processForm(&mainForm);
    TCommitForm commitForm(&mainForm, &shell.Settings());
    TPrefForm prefForm(&mainForm);
    TNewProjectDialog newProjectDialog(&mainForm);
    mainForm.SetNewProjectDialog(&newProjectDialog);
    mainForm.show();
    // Read after the application has taken out the toolkit's own options.
    QStringList arguments = QApplication::arguments().mid(1);
    // Removed wherever it stands, so that ParseBlameLaunch does not meet it among its own
    // arguments.
    arguments.removeAll("-debug");
    QString folder = QString::fromLocal8Bit(ParseLaunchArguments(argc, argv).Folder);
    // A blame launch takes precedence: its folder fills the path field, and the refresh in the
    // other branch is not requested.
    if (std::optional<TBlameLaunch> blame = ParseBlameLaunch(arguments)) {
        mainForm.editProjectPath->setEditText(blame->Folder);
        // A zero timer fires once exec runs the event loop, after the window has been asked to
        // show. The query is captured by value because `blame` is gone when this if statement
        // ends.
        QTimer::singleShot(0, &mainForm,
                           [&mainForm, query = blame->Query] { mainForm.OpenBlame(query); });
    } else if (!folder.isEmpty()) {
        mainForm.editProjectPath->setEditText(folder);
        // Deferred in the same way; the path field is filled first, since the call carries no
        // folder.
        QTimer::singleShot(0, &mainForm, &TBrimlowMainForm::RefreshProject);
    }
    return app.exec();
}
