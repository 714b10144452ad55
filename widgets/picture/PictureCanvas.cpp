#include "widgets/picture/PictureCanvas.h"

#include <QPen>

namespace trelok {

PictureCanvas::PictureCanvas(QImage& image)
    : image_(image),
      painter_(&image)
{
    // A cosmetic pen with flat caps leaves out the last pixel of a line, so that each segment
    // ends before its end point and the next segment draws that pixel.
    painter_.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.setBrush(Qt::white);
}

void PictureCanvas::FillWhite() { painter_.fillRect(image_.rect(), Qt::white); }

void PictureCanvas::DrawSegments(const QPolygon& points, bool closed)
{
    if (points.isEmpty()) return;
    if (!closed) {
        painter_.drawPolyline(points);
        return;
    }
    QPolygon ring = points;
    ring.append(points.front());
    painter_.drawPolyline(ring);
}

void PictureCanvas::DrawDots(const QPolygon& points)
{
    // The circle outlined with the one-pixel pen in a 2 by 2 box covers the whole box.
    for (const QPoint& point : points) painter_.fillRect(QRect(point.x(), point.y(), 2, 2), Qt::black);
}

}  // namespace trelok
