#pragma once
// Draws points handed over as pixel coordinates into a picture: a white fill, line segments with a black pen
// one pixel wide, each ending before its end point, and dots, each the small circle in the 2 by 2 pixel box
// whose top left is the point.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>

#include <span>

namespace trelok {

class PictureCanvas {
public:
    // Paints into `image` until destroyed.
    explicit PictureCanvas(QImage& image);

    void FillWhite();
    // Segments from each point to the next, and from the last back to the first when `closed`.
    void DrawSegments(const QPolygon& points, bool closed);
    void DrawDots(const QPolygon& points);

    // The same for any points with int members x and y.
    template <class Point> void DrawSegments(std::span<const Point> points, bool closed)
    {
        DrawSegments(ToPolygon(points), closed);
    }
    template <class Point> void DrawDots(std::span<const Point> points) { DrawDots(ToPolygon(points)); }

private:
    template <class Point> static QPolygon ToPolygon(std::span<const Point> points)
    {
        QPolygon polygon;
        polygon.reserve(static_cast<qsizetype>(points.size()));
        for (const Point& point : points) polygon.append(QPoint(point.x, point.y));
        return polygon;
    }

    QImage& image_;
    QPainter painter_;
};

// A sink of passes that draws them on a canvas: Sink is an interface with the virtual functions
// DrawSegments(std::span<const Point>, bool closed) and DrawDots(std::span<const Point>), such
// as the dipole page's picture sink.
template <class Sink, class Point> class CanvasPassSink : public Sink {
public:
    explicit CanvasPassSink(PictureCanvas& canvas)
        : canvas_(canvas)
    {
    }
    void DrawSegments(std::span<const Point> points, bool closed) override
    {
        canvas_.DrawSegments(points, closed);
    }
    void DrawDots(std::span<const Point> points) override { canvas_.DrawDots(points); }

private:
    PictureCanvas& canvas_;
};

}  // namespace trelok
