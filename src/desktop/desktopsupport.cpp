/*
 * Supplies the program's icon and sets up translation in two layers: Qt's own catalogue for its
 * standard texts and an event filter for the program's widgets. The language is read once, in
 * SetUpDesktopSupport, so it must be settled before that call.
 */
#include "desktop/desktopsupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/settingslocation.h"
#include "app/translation.h"
#include "desktop/widgettranslator.h"

namespace brimlow {

QIcon ApplicationIcon() {
    const QString folder = QString::fromStdString(ExecutableFolder()) +
                           "/../share/icons/hicolor/%1x%1/apps/brimlow.png";
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %1 marks are replaced at once: size 16 gives the folder "16x16".
        QString file = folder.arg(size);
        if (QFileInfo::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    return icon.isNull() ? QIcon::fromTheme("brimlow") : icon;
}

void SetUpDesktopSupport(QApplication& app) {
    QApplication::setWindowIcon(ApplicationIcon());
    const QString language = QString::fromStdString(CurrentLanguage());
    if (language.isEmpty()) {
        return;
    }
    // The application becomes the parent and deletes the translator; installTranslator does not
    // take ownership.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(qtTexts);
    }
    app.installEventFilter(new TWidgetTranslator(&app));
}

QString Tr(std::string_view english) {
    return QString::fromStdString(TranslateText(english));
}

}  // namespace brimlow
