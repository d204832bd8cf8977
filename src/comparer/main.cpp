// filecomparer: shows a file of a working copy beside its BASE version.
//
//   filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT [WHICH]]
//
// PATH is relative to PROJECT-FOLDER; the window opens at the given bounds (the
// main window's), or at a default size. WHICH picks other versions:
// --incoming (the working file beside the repository's newest version),
// --base-head (the base version beside the newest), --revision=N (PATH is a
// repository path as the log names it, shown before and in revision N),
// --conflict (the conflict svn recorded on PATH, to settle it).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <iostream>

#include "app/applicationshell.h"
#include "app/programinfo.h"
#include "app/settingsini.h"
#include "app/settingslocation.h"
#include "app/uitexttable.h"
#include "comparer/basecomparison.h"
#include "comparer/comparerform.h"
#include "comparer/comparisonwait.h"
#include "comparer/conflictform.h"
#include "comparer/diffpane.h"
#include "desktop/desktopsupport.h"
#include "desktop/shownqname.h"
#include "svn/svnversioncontrol.h"

namespace {

constexpr const char* Usage =
    "usage: filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT "
    "[--incoming | --base-head | --revision=N | --conflict]]\n";
constexpr const char* Help =
    "Usage: filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT [WHICH]]\n"
    "       filecomparer --help | --version\n"
    "\n"
    "Shows a file of a Subversion working copy beside its BASE version.\n"
    "\n"
    "  PATH            the file, relative to PROJECT-FOLDER\n"
    "  PROJECT-FOLDER  the working copy\n"
    "  LEFT TOP WIDTH HEIGHT\n"
    "                  where the window opens (default: a size of its own)\n"
    "  WHICH           --incoming: the working file beside the repository's newest\n"
    "                  version; --base-head: the base version beside the newest;\n"
    "                  --revision=N: PATH as the log names it, before and in N;\n"
    "                  --conflict: settle the conflict svn recorded on PATH\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

// The svn program chosen in Brimlow's preferences, DefaultSvnProgram without one.
std::string ConfiguredSvnProgram() {
    return brimlow::ReadSvnProgram(brimlow::TSettingsIni(brimlow::FindSettingsFileName()));
}

// For the benchmarks (BRIMLOW_EXIT_WHEN_SHOWN set): ends the program at once,
// without tearing anything down, when every watched widget has been drawn.
class TExitWhenDrawn : public QObject {
public:
    explicit TExitWhenDrawn(const std::vector<QWidget*>& widgets) {
        for (QWidget* widget : widgets) {
            if (widget->isVisible()) {
                Waiting.insert(widget);
                widget->installEventFilter(this);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && Waiting.erase(watched) > 0 && Waiting.empty()) {
            // after this paint event has been handled
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::set<QObject*> Waiting;
};

// The conflict view of PATH; runs the program's event loop.
int ShowConflict(const QStringList& args) {
    const std::string svn = ConfiguredSvnProgram();
    brimlow::TSVNVersionControl vc;
    vc.SetProjectPath(args[1].toStdString());
    vc.SvnExe = svn;
    brimlow::TConflictForm form(args[0], args[1],
                                brimlow::ReadItemConflict(vc, args[0].toStdString()), svn);
    // beside the main window, as the comparison opens
    const std::optional<QRect> bounds = brimlow::BoundsFromArguments(args);
    constexpr int offset = brimlow::TComparerForm::PlacementOffset;
    form.move(bounds ? bounds->topLeft() + QPoint(offset, offset) : form.pos());
    form.resize(bounds ? bounds->size() : QSize(1200, 760));
    form.show();
    return QApplication::exec();
}

// Opens the blame of the compared file in the desktop program beside this one:
// "brimlow --blame PATH FOLDER", with "--revision=N" for a repository path.
void StartBlame(QWidget* window, const QStringList& args,
                const brimlow::TComparisonRequest& request) {
    const QString program = QCoreApplication::applicationDirPath() + "/brimlow";
    QStringList arguments = {"--blame", args[0], args[1]};
    if (request.Kind == brimlow::TComparisonKind::ckRevision) {
        arguments << QString("--revision=%1").arg(request.Revision);
    }
    if (!QProcess::startDetached(program, arguments)) {
        QMessageBox::warning(
            window, "filecomparer",
            brimlow::Tr("The blame could not be opened: %1 did not start").arg(program));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (brimlow::AnswerInfoOption(argc, argv, "filecomparer", Help, std::cout)) {
        return 0;
    }
    std::vector<std::string> extra(argv + std::min(argc, 7), argv + argc);
    std::optional<brimlow::TComparisonRequest> request = brimlow::ParseComparisonArguments(extra);
    if (argc < 3 || !request) {
        std::fputs(Usage, stderr);
        return 2;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    // Qt sees none of them: a file called "-platform" is a file
    int qtArgc = 1;
    brimlow::TranslateUIText(brimlow::GetTranslationFileName());
    QApplication app(qtArgc, argv);
    brimlow::SetUpDesktopSupport(app);
    if (request->Kind == brimlow::TComparisonKind::ckConflict) {
        return ShowConflict(args);
    }
    // svn may not answer (a repository out of reach): the read keeps a window
    // with Cancel, and a cancel closes the program as the user asked.
    const std::string svn = ConfiguredSvnProgram();
    std::optional<brimlow::TComparison> comparison = brimlow::ReadComparisonWaiting(
        brimlow::ShownQName(args[0].toStdString()) + " - filecomparer",
        [&](const brimlow::TCancel& cancel) {
            return brimlow::CompareRequested(args[1].toStdString(), args[0].toStdString(), *request,
                                             svn, cancel);
        });
    if (!comparison) {
        return 0;
    }
    brimlow::TComparerForm form(args[0], std::move(*comparison));
    form.OnBlame = [&form, args, request = *request] { StartBlame(&form, args, request); };
    form.PlaceAt(brimlow::BoundsFromArguments(args));
    form.show();
    std::unique_ptr<TExitWhenDrawn> exitWhenDrawn;
    if (std::getenv("BRIMLOW_EXIT_WHEN_SHOWN") != nullptr) {
        exitWhenDrawn = std::make_unique<TExitWhenDrawn>(std::vector<QWidget*>{
            form.BasePane->viewport(), form.WorkingPane->viewport(), form.lblMessage});
    }
    return QApplication::exec();
}
