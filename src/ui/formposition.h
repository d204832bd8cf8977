// Saving and restoring a window's position, size and maximised state.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace brimlow {

class TSettingsIni;

// Writes "Maximized", "Left", "Top", "Width", "Height" (the normal-state bounds)
// into `section`, or into the section named after the window when it is empty.
void SaveFormPosition(QWidget* window, TSettingsIni& settings, const QString& section = {});

// Reads them back: a missing position centres the window on its screen, a missing
// size keeps the current one, a stored size of 0 becomes at least 320 x 200. A
// window stored on a screen that is gone is moved onto the nearest screen.
void RestoreFormPosition(QWidget* window, TSettingsIni& settings, const QString& section = {});

// `bounds` moved (and shrunk if needed) onto the nearest of the available screens,
// unchanged when it already overlaps one of them.
QRect BoundsOnScreen(const QRect& bounds);

}  // namespace brimlow
