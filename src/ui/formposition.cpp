/*
 * Stores a window's place in the settings and brings it back. SaveFormPosition writes the normal
 * bounds and the maximised flag; RestoreFormPosition reads them, replaces zero sizes, passes the
 * result through BoundsOnScreen and maximises last. Both must be given the same section, or the
 * same window object name when the section is empty.
 */
#include "ui/formposition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "app/settingsini.h"

namespace brimlow {

namespace {

// Windows that share an object name also share the stored position when no section is given.
std::string SectionFor(QWidget* window, const QString& section) {
    return (section.isEmpty() ? window->objectName() : section).toStdString();
}

// A maximised or minimised window reports its present bounds in geometry(), so the bounds it would
// return to are taken instead. Where those are invalid, geometry() is the fallback.
QRect NormalBounds(QWidget* window) {
    QRect bounds = window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)
                       ? window->normalGeometry()
                       : window->geometry();
    return bounds.isValid() ? bounds : window->geometry();
}

QRect ScreenGeometry(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The squared distance is enough for comparing. It is computed in 64 bits because an offset of
// 50000 squared, 2500000000, does not fit a 32-bit int.
long long Distance(const QRect& a, const QRect& b) {
    QPoint d = a.center() - b.center();
    return static_cast<long long>(d.x()) * d.x() + static_cast<long long>(d.y()) * d.y();
}

}  // namespace

void SaveFormPosition(QWidget* window, TSettingsIni& settings, const QString& section) {
    std::string name = SectionFor(window, section);
    QRect bounds = NormalBounds(window);
    settings.WriteBool(name, "Maximized", window->isMaximized());
    settings.WriteInteger(name, "Left", bounds.left());
    settings.WriteInteger(name, "Top", bounds.top());
    settings.WriteInteger(name, "Width", bounds.width());
    settings.WriteInteger(name, "Height", bounds.height());
}

void RestoreFormPosition(QWidget* window, TSettingsIni& settings, const QString& section) {
    std::string name = SectionFor(window, section);
    bool maximized = settings.ReadBool(name, "Maximized", false);
    int width = window->width();
    int height = window->height();
    QRect screen = ScreenGeometry(window);
    int left = settings.ReadInteger(name, "Left", (screen.width() - width) / 2);
    int top = settings.ReadInteger(name, "Top", (screen.height() - height) / 2);
    int storedWidth = settings.ReadInteger(name, "Width", width);
    int storedHeight = settings.ReadInteger(name, "Height", height);
    // The current size wins when it is larger than the minimum: a width of 250 becomes 320, one of
    // 720 stays 720.
    if (storedWidth == 0) {
        storedWidth = std::max(width, 320);
    }
    if (storedHeight == 0) {
        storedHeight = std::max(height, 200);
    }
    window->setGeometry(BoundsOnScreen(QRect(left, top, storedWidth, storedHeight)));
    // Maximised after the geometry is set, so that leaving the maximised state returns to the
    // stored bounds.
    if (maximized) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
}

QRect BoundsOnScreen(const QRect& bounds) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return bounds;
    }
    QRect nearest;
    long long best = std::numeric_limits<long long>::max();
    for (QScreen* screen : screens) {
        QRect area = screen->availableGeometry();
        // Sharing a single pixel with the screen's available area counts as being on it.
        if (area.intersects(bounds)) {
            return bounds;
        }
        if (Distance(area, bounds) < best) {
            best = Distance(area, bounds);
            nearest = area;
        }
    }
    // Shrinking first keeps the upper limit of each clamp from falling below the lower one, which
    // std::clamp does not allow. On an area from 0 to 1919, a window 800 wide at 2500 moves to
    // 1919 - 800 + 1 = 1120 and ends exactly at 1919; the + 1 is there because right() is the last
    // pixel inside.
    QRect moved(bounds.topLeft(), bounds.size().boundedTo(nearest.size()));
    moved.moveLeft(std::clamp(moved.left(), nearest.left(), nearest.right() - moved.width() + 1));
    moved.moveTop(std::clamp(moved.top(), nearest.top(), nearest.bottom() - moved.height() + 1));
    return moved;
}

}  // namespace brimlow
