// The main window's settings that are plain values, declared once: one table of
// section, key and default, read and written from the same row.
#pragma once

#include <string>

#include "ui/uioptions.h"

namespace brimlow {

class TSettingsIni;

// What the main window keeps besides its geometry, column widths and recent
// paths. A default-constructed value holds every setting's default.
struct TWindowSettings {
    std::string LastPath;  // the project path shown at the start
    bool HideNewDirs = false;
    bool HideNewFiles = false;
    std::string NewFilesMask;
    TVersionControlUIOptions Options;
};

// Every setting from its row of the table; the default where the store has none.
TWindowSettings ReadWindowSettings(const TSettingsIni& settings);

// Every setting to its row, in the table's order (which is the order of new keys
// in the file).
void WriteWindowSettings(TSettingsIni& settings, const TWindowSettings& values);

}  // namespace brimlow
