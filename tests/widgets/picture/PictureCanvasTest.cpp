// The picture canvas: a segment ends before its end point, a closed set joins its last point to
// its first, and a dot is the small circle in a 2 by 2 box.
#include "widgets/picture/PictureCanvas.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <span>
#include <string>
#include <vector>

namespace trelok {
namespace {

struct Point {
    int x, y;
};

QImage WhitePicture()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Black(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }

int BlackCount(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += Black(image, x, y);
    return count;
}

TEST(PictureCanvas, SegmentsLeaveOutTheirEndPoint)
{
    QImage image = WhitePicture();
    const std::vector<Point> points = {{2, 2}, {10, 2}, {10, 8}, {10, 8}};
    {
        PictureCanvas canvas(image);
        canvas.DrawSegments(std::span<const Point>(points), false);
    }
    for (int x = 2; x <= 10; ++x) EXPECT_TRUE(Black(image, x, 2)) << "x " << x;
    for (int y = 3; y < 8; ++y) EXPECT_TRUE(Black(image, 10, y)) << "y " << y;
    EXPECT_FALSE(Black(image, 10, 8));  // the last point, and the zero-length segment to it
    EXPECT_EQ(BlackCount(image), 9 + 5);
}

TEST(PictureCanvas, AClosedSetJoinsItsLastPointToItsFirst)
{
    QImage image = WhitePicture();
    const std::vector<Point> square = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    {
        PictureCanvas canvas(image);
        canvas.DrawSegments(std::span<const Point>(square), true);
    }
    for (int y = 5; y <= 15; ++y) EXPECT_TRUE(Black(image, 5, y)) << "closing edge at y " << y;
    EXPECT_EQ(BlackCount(image), 40);  // the square's outline, every pixel once
}

TEST(PictureCanvas, DotsAreTheCirclesOfATwoByTwoBox)
{
    QImage image = WhitePicture();
    const std::vector<Point> points = {{3, 4}, {20, 30}, {39, 39}};
    {
        PictureCanvas canvas(image);
        canvas.DrawDots(std::span<const Point>(points));
    }
    // Qt's own ellipse, outlined with a one-pixel black pen and filled white, in the same boxes.
    QImage reference = WhitePicture();
    {
        QPainter painter(&reference);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        for (const Point& p : points) painter.drawEllipse(QRect(p.x, p.y, 1, 1));
    }
    EXPECT_EQ(image, reference);
    EXPECT_EQ(BlackCount(image), 4 + 4 + 1);  // the last dot is clipped at the corner
    EXPECT_TRUE(Black(image, 4, 5));
}

TEST(PictureCanvas, FillWhiteClearsThePicture)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        PictureCanvas canvas(image);
        canvas.FillWhite();
    }
    EXPECT_EQ(BlackCount(image), 0);
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace trelok
