#include "ui/ignorequestion.h"

#include "desktop/desktopsupport.h"

namespace brimlow {

namespace {

void AppendSection(QString& text, const QString& heading, const QStringList& masks) {
    if (masks.isEmpty()) {
        return;
    }
    text += heading + "\n";
    for (const QString& mask : masks) {
        text += "  " + mask + "\n";
    }
}

}  // namespace

QString IgnoreChangeQuestion(const TIgnoreChange& change) {
    QString text = Tr("The following changes are to be made\n");
    AppendSection(text, Tr("masks to be removed: "), change.Remove);
    AppendSection(text, Tr("masks to be added: "), change.Add);
    return text + Tr("Would you like to make changes?");
}

}  // namespace brimlow
