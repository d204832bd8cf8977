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

#include <iostream>

#include "app/programinfo.h"
#include "app/settingsini.h"
#include "app/settingslocation.h"
#include "app/uitexttable.h"
#include "comparer/basecomparison.h"
#include "comparer/comparerform.h"
#include "desktop/desktopsupport.h"

namespace {

constexpr const char* Usage = "usage: filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT]\n";
constexpr const char* Help =
    "Usage: filecomparer PATH PROJECT-FOLDER [LEFT TOP WIDTH HEIGHT]\n"
    "       filecomparer --help | --version\n"
    "\n"
    "Shows a file of a Subversion working copy beside its BASE version.\n"
    "\n"
    "  PATH            the file, relative to PROJECT-FOLDER\n"
    "  PROJECT-FOLDER  the working copy\n"
    "  LEFT TOP WIDTH HEIGHT\n"
    "                  where the window opens (default: a size of its own)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n";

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
    if (brimlow::AnswerInfoOption(argc, argv, "filecomparer", Help, std::cout)) {
        return 0;
    }
    if (argc < 3) {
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
    brimlow::TComparison comparison = brimlow::CompareWithBase(
        args[1].toStdString(), args[0].toStdString(), ConfiguredSvnProgram());
    brimlow::TComparerForm form(args[0], comparison);
    form.PlaceAt(brimlow::BoundsFromArguments(args));
    form.show();
    return QApplication::exec();
}
