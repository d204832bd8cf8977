// filecomparer: shows a file of a working copy beside its BASE version.
//
//   filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT]
//
// PATH is relative to PROJECT-FOLDER; the window opens at the given bounds (the
// main window's), or at a default size.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "app/settingsini.h"
#include "app/settingslocation.h"
#include "comparer/basecomparison.h"
#include "comparer/comparerform.h"
#include "comparer/diffpane.h"

namespace {

// The svn program chosen in Brimlow's preferences, "svn" without one.
std::string ConfiguredSvnProgram() {
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::string folder = brimlow::SettingsFolderFor(env("XDG_CONFIG_HOME"), env("HOME"),
                                                    brimlow::ExecutableFolder());
    brimlow::TSettingsIni settings(folder + "/brimlow.cfg");
    return settings.ReadString("Common", "SvnExe", "svn");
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT]\n");
        return 2;
    }
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    // Qt sees none of them: a file called "-platform" is a file
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    brimlow::TComparison comparison = brimlow::CompareWithBase(
        args[1].toStdString(), args[0].toStdString(), ConfiguredSvnProgram());
    brimlow::TComparerForm form(args[0], std::move(comparison));
    form.PlaceAt(brimlow::BoundsFromArguments(args));
    form.show();
    std::unique_ptr<TExitWhenDrawn> exitWhenDrawn;
    if (std::getenv("BRIMLOW_EXIT_WHEN_SHOWN") != nullptr) {
        exitWhenDrawn = std::make_unique<TExitWhenDrawn>(std::vector<QWidget*>{
            form.BasePane->viewport(), form.WorkingPane->viewport(), form.lblMessage});
    }
    return QApplication::exec();
}
