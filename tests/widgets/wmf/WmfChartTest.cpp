// Metafiles read back by other programs: a QCustomPlot chart through wmf2svg, a large filled
// path through wmf2gd.

#include "WmfReader.h"
#include "widgets/wmf/WmfPaintDevice.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <numbers>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>

namespace trelok::wmftest {
namespace {

constexpr int chartWidth = 800;
constexpr int chartHeight = 500;

// A chart like the Bessel page's: a title, a legend and three curves of thousands of points.
void buildChart(QCustomPlot& plot)
{
    plot.resize(chartWidth, chartHeight);
    plot.plotLayout()->insertRow(0);
    plot.plotLayout()->addElement(0, 0, new QCPTextElement(&plot, "Bessels functions"));
    plot.legend->setVisible(true);
    plot.xAxis->setLabel("x");
    plot.yAxis->setLabel("value");  // drawn up the page: rotated text
    struct Curve {
        const char* name;
        QColor color;
        double frequency;
    };
    const Curve curves[] = {
        {"Bessel_0", QColor(255, 0, 0), 1.0},
        {"Bessel_1", QColor(0, 128, 0), 1.5},
        {"Bessel_2", QColor(0, 0, 255), 2.0},
    };
    constexpr int points = 5000;
    for (const Curve& c : curves) {
        QVector<double> x(points), y(points);
        for (int i = 0; i < points; ++i) {
            x[i] = 20.0 * i / (points - 1);
            y[i] = std::cos(c.frequency * x[i]) / std::sqrt(1.0 + x[i]);
        }
        QCPGraph* graph = plot.addGraph();
        graph->setName(c.name);
        graph->setPen(QPen(c.color, 2));
        graph->setData(x, y, true);
    }
    // Marked points, as the equations page's point series: red diamonds without a line.
    QCPGraph* marks = plot.addGraph();
    marks->setName("points");
    marks->setLineStyle(QCPGraph::lsNone);
    marks->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDiamond, QColor(255, 0, 0), QColor(255, 0, 0), 6));
    for (int i = 0; i <= 20; ++i) marks->addData(i, 0.5 * std::cos(double(i)));
    plot.rescaleAxes();
    plot.replot();
}

// Runs one of the libwmf converters; returns what went wrong, or nothing.
QString runConverter(const QString& name, const QStringList& arguments, QString* output)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return name + " is not installed (Debian package libwmf-bin, with fonts-urw-base35)";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return name + " did not finish: " + process.errorString();
    *output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString("%1 failed with exit code %2: %3").arg(name).arg(process.exitCode()).arg(*output);
    return {};
}

TEST(WmfChart, QCustomPlotChartConvertsWithWmf2svg)
{
    QCustomPlot plot;
    buildChart(plot);

    WmfPaintDevice device(QSize(chartWidth, chartHeight));
    {
        QCPPainter painter(&device);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        plot.toPainter(&painter, chartWidth, chartHeight);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wmf = dir.filePath("chart.wmf");
    const QString svg = dir.filePath("chart.svg");
    QString message;
    ASSERT_TRUE(device.saveToFile(wmf, &message)) << message.toStdString();

    // Our own reading first: framing, object table, and the content we expect.
    std::string error;
    const std::optional<Metafile> file = readMetafile(device.toByteArray(), &error);
    ASSERT_TRUE(file) << error;
    const ObjectTableReport objects = playObjectTable(*file);
    EXPECT_TRUE(objects.firstProblem.empty()) << objects.firstProblem;
    EXPECT_EQ(file->numberOfObjects, objects.tableSize);
    EXPECT_FALSE(file->all(fn::POLYLINE).empty());
    EXPECT_FALSE(file->all(fn::EXTTEXTOUT).empty());
    EXPECT_FALSE(file->all(fn::INTERSECTCLIPRECT).empty()) << "the curves are clipped to the axis rectangle";

    QString output;
    const QString failure = runConverter("wmf2svg", {"-o", svg, wmf}, &output);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(output.contains("ERROR", Qt::CaseInsensitive)) << output.toStdString();

    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly)) << "wmf2svg wrote no file";
    const QString content = QString::fromUtf8(svgFile.readAll());
    EXPECT_TRUE(content.contains("<svg")) << "not an SVG document";
    EXPECT_TRUE(content.contains("Bessels functions")) << "the title is missing";
    EXPECT_TRUE(content.contains(">value<")) << "the rotated axis label is missing";
    for (const char* name : {"Bessel_0", "Bessel_1", "Bessel_2"})
        EXPECT_TRUE(content.contains(name)) << "legend entry " << name << " is missing";

    // The curves: many line elements in the graphs' colours.
    const int lines = int(content.count(QRegularExpression("<(polyline|path)\\b")));
    EXPECT_GE(lines, 3) << "no polylines or paths for the curves";
    struct Colour {
        const char* name;
        QRegularExpression pattern;  // wmf2svg writes a colour by its SVG name where it has one
    };
    const auto stroke = [](const char* alternatives) {
        return QRegularExpression(QString(R"(stroke:\s*(%1)(?![\w-]))").arg(alternatives),
                                  QRegularExpression::CaseInsensitiveOption);
    };
    const Colour colours[] = {
        {"red", stroke(R"(red|#ff0000|rgb\(\s*255\s*,\s*0\s*,\s*0\s*\))")},
        {"green", stroke(R"(green|#008000|rgb\(\s*0\s*,\s*128\s*,\s*0\s*\))")},
        {"blue", stroke(R"(blue|#0000ff|rgb\(\s*0\s*,\s*0\s*,\s*255\s*\))")},
    };
    for (const Colour& c : colours)
        EXPECT_TRUE(content.contains(c.pattern)) << "no " << c.name << " curve in the SVG";
    EXPECT_GE(content.count(QRegularExpression(
                  R"(<polygon[^>]*fill:\s*(red|#ff0000|rgb\(\s*255\s*,\s*0\s*,\s*0\s*\))[;" ])")),
              21)
        << "the 21 red diamonds are missing";

    if (qEnvironmentVariableIsSet("TRELOK_KEEP_WMF")) {  // for looking at the files by hand
        const QString keep = qEnvironmentVariable("TRELOK_KEEP_WMF");
        QFile::remove(keep + ".wmf");
        QFile::remove(keep + ".svg");
        QFile::copy(wmf, keep + ".wmf");
        QFile::copy(svg, keep + ".svg");
    }
}

TEST(WmfRendered, FilledPathTooLongForOneRecordKeepsItsShapeAndHole)
{
    // A wavy ring of 2 x 30 000 vertices on a 3000-unit page: filled in pieces, then drawn by
    // wmf2gd at a tenth of its size and looked at pixel by pixel.
    constexpr int page = 3000;
    constexpr int vertices = 30000;
    QPolygonF outer, inner;
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * std::numbers::pi * i / vertices;
        outer << QPointF(1500 + 1300 * std::cos(a) * (1 + 0.05 * std::sin(40 * a)),
                         1500 + 1300 * std::sin(a));
        inner << QPointF(1500 + 600 * std::cos(a), 1500 + 600 * std::sin(a));
    }
    QPainterPath ring;
    ring.addPolygon(outer);
    ring.closeSubpath();
    ring.addPolygon(inner);
    ring.closeSubpath();

    WmfPaintDevice device(QSize(page, page));
    {
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, page, page), Qt::white);  // makes the drawing cover the page
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(QColor(0, 128, 0));
        painter.drawPath(ring);
    }
    std::string error;
    const std::optional<Metafile> file = readMetafile(device.toByteArray(), &error);
    ASSERT_TRUE(file) << error;
    ASSERT_GT(file->all(fn::POLYPOLYGON).size() + file->all(fn::POLYGON).size(), 1u)
        << "not filled in pieces";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wmf = dir.filePath("ring.wmf");
    const QString png = dir.filePath("ring.png");
    ASSERT_TRUE(device.saveToFile(wmf));
    QString output;
    const QString failure = runConverter(
        "wmf2gd", {"-t", "png", "--maxwidth=300", "--maxheight=300", "--maxpect", "-o", png, wmf}, &output);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(300, 300));

    // Every pixel by its distance from the centre (150, 150): the hole (radius 60) white, the
    // ring (out to 130 +- 6.5) green, the page beyond white; a margin of a few pixels on each edge.
    struct Band {
        const char* name;
        double from, to;
        bool green;
    };
    const Band bands[] = {{"hole", 0, 56, false}, {"ring", 64, 119, true}, {"outside", 141, 1000, false}};
    for (const Band& band : bands) {
        int wrong = 0;
        QString firstWrong;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double r = std::hypot(x - 150.0, y - 150.0);
                if (r < band.from || r >= band.to) continue;
                const QColor c = image.pixelColor(x, y);
                const bool green = c.red() < 60 && c.green() > 100 && c.blue() < 60;
                const bool white = c.red() > 200 && c.green() > 200 && c.blue() > 200;
                if (band.green ? !green : !white) {
                    if (wrong++ == 0) firstWrong = QString("(%1, %2) is %3").arg(x).arg(y).arg(c.name());
                }
            }
        }
        EXPECT_EQ(wrong, 0) << band.name << ": " << wrong << " wrong pixels, first "
                            << firstWrong.toStdString();
    }
}

}  // namespace
}  // namespace trelok::wmftest
