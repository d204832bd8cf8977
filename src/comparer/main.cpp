// filecomparer: shows a file of a working copy beside its BASE version.
//
//   filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT]
//
// PATH is relative to PROJECT-FOLDER; the window opens at the given bounds (the
// main window's), or at a default size.
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "app/settingsini.h"
#include "app/settingslocation.h"
#include "comparer/basecomparison.h"
#include "comparer/comparerform.h"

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
    brimlow::TComparerForm form(args[0], comparison);
    form.PlaceAt(brimlow::BoundsFromArguments(args));
    form.show();
    return QApplication::exec();
}
