/*
 * Paints the program's icons in code instead of loading picture files. BrimlowImage renders an
 * image at several sizes on its first request and keeps it in a static array; Render derives the
 * base shape and the mark from the index and calls the drawing functions. DirImageIndex turns the
 * index of a page image into that of the folder image with the same mark. As pixmaps are involved,
 * the QGuiApplication must exist before the first request.
 */
#include "ui/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace brimlow {

namespace {

// The marks of the images ImgUpload to ImgDeleteLocal, in their order.
enum class TMark { Check, Exclamation, ArrowDown, Rays, Cross };

// All drawing is on a 16 x 16 grid; the painter is scaled for larger sizes.
void DrawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(3, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13, 4.5);
    page.lineTo(13, 14.5);
    page.lineTo(3, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // These two lines form the folded corner; the outline already cuts it off from (10, 1.5) to
    // (13, 4.5).
    p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
}

void DrawFolder(QPainter& p) {
    p.setPen(QPen(QColor(160, 110, 0), 1));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(1.5, 3.5, 5, 2));
    p.setBrush(QColor(252, 212, 90));
    p.drawRect(QRectF(1.5, 5.5, 13, 8));
}

void DrawCheck(QPainter& p) {
    p.setPen(QPen(QColor(20, 150, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5.5, 9.5), QPointF(8, 12), QPointF(12.5, 6.5)}));
}

void DrawMark(QPainter& p, TMark mark) {
    // Set only now, after the page or folder has been drawn without smoothing; the curves and
    // slanted lines of the marks need it.
    p.setRenderHint(QPainter::Antialiasing);
    switch (mark) {
        case TMark::Check:
            DrawCheck(p);
            break;
        case TMark::Exclamation:
            p.setPen(QPen(QColor(210, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 5), QPointF(8, 10));
            p.drawPoint(QPointF(8, 13));
            break;
        case TMark::ArrowDown: {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 90, 210));
            p.drawRect(QRectF(6.5, 4, 3, 5));
            // The head begins at 8.5 while the shaft reaches down to 9, so no gap can appear
            // between them.
            p.drawPolygon(QPolygonF({QPointF(4, 8.5), QPointF(12, 8.5), QPointF(8, 13.5)}));
            break;
        }
        case TMark::Rays:
            p.setPen(QPen(QColor(220, 40, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(1, 3), QPointF(3, 5));
            p.drawLine(QPointF(15, 3), QPointF(13, 5));
            p.drawLine(QPointF(1, 9), QPointF(3, 9));
            p.drawLine(QPointF(15, 9), QPointF(13, 9));
            p.drawLine(QPointF(8, 0.5), QPointF(8, 2));
            // The rays surround the same check mark that TMark::Check draws alone.
            DrawCheck(p);
            break;
        case TMark::Cross:
            p.setPen(QPen(QColor(210, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(5, 6), QPointF(11, 12));
            p.drawLine(QPointF(11, 6), QPointF(5, 12));
            break;
    }
}

void DrawNoSign(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 30, 30), 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 2, 12, 12));
    // The bar ends about 4.95 units from the centre, inside the circle's radius of 6.
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
}

QPixmap Render(int index, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it must be cleared before anything is painted over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Maps the 16-unit grid to the wanted size: at 24 the factor is 1.5, and the point (8, 12)
    // lands on (12, 18).
    p.scale(size / 16.0, size / 16.0);
    // Handled first, because this image has neither a page nor a folder beneath it and does not
    // follow the index arithmetic below.
    if (index == ImgDeletedLocally) {
        DrawNoSign(p);
        return pixmap;
    }
    index < FolderImageOffset ? DrawPage(p) : DrawFolder(p);
    // The remainder is the same for a page image and its folder counterpart: both 2 and
    // FolderImageOffset + 2 give ArrowDown.
    DrawMark(p, static_cast<TMark>(index % FolderImageOffset));
    return pixmap;
}

}  // namespace

QIcon BrimlowImage(int index) {
    static std::array<QIcon, ImageCount> icons;
    if (index < 0 || index >= ImageCount) {
        return {};
    }
    // A null icon marks an image not rendered yet. Each size is drawn on its own rather than
    // enlarged from the smallest, which keeps the lines sharp.
    if (icons[index].isNull()) {
        for (int size : {16, 24, 32, 48}) {
            icons[index].addPixmap(Render(index, size));
        }
    }
    return icons[index];
}

int DirImageIndex(int baseIndex, bool isFolder) {
    // Images outside this range have no folder form, so their index is returned unchanged even for
    // a folder.
    const bool hasFolderImage = baseIndex >= ImgUpload && baseIndex <= ImgDeleteLocal;
    return isFolder && hasFolderImage ? baseIndex + FolderImageOffset : baseIndex;
}

}  // namespace brimlow
