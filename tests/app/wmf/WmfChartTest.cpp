// A real chart drawn by QCustomPlot into the metafile, read back by another program (wmf2svg).

#include "WmfReader.h"
#include "app/wmf/WmfPaintDevice.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <cmath>

namespace trelok::wmftest {
namespace {

// Draws one chart into an in-memory metafile and checks it twice: by replaying its records with
// the project's own reader, then by converting it with wmf2svg and searching the SVG text. Our own
// reading comes first, so broken framing is reported before the external program gets the file.
// The searches rest on what buildChart puts in, so a changed name, colour or number of marks there
// needs the same change in the test. The two sizes serve the plot, the device and toPainter alike.
constexpr int chartWidth = 800;
constexpr int chartHeight = 500;

// A chart like the Bessel page's: a title, a legend and three curves of thousands of points.
void buildChart(QCustomPlot& plot)
{
    plot.resize(chartWidth, chartHeight);
    // The default layout already holds the axis rectangle in cell (0, 0). The new row moves it
    // down, since addElement refuses an occupied cell.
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
            // Dividing by points - 1 puts the last sample on the end of the range: i = 4999 gives
            // 20.0 * 4999 / 4999 = 20.
            x[i] = 20.0 * i / (points - 1);
            y[i] = std::cos(c.frequency * x[i]) / std::sqrt(1.0 + x[i]);
        }
        QCPGraph* graph = plot.addGraph();
        graph->setName(c.name);
        graph->setPen(QPen(c.color, 2));
        // The last argument says that the keys are already ascending, as x is here, so QCustomPlot
        // skips its sort.
        graph->setData(x, y, true);
    }
    // Marked points, as the equations page's point series: red diamonds without a line.
    QCPGraph* marks = plot.addGraph();
    marks->setName("points");
    marks->setLineStyle(QCPGraph::lsNone);
    marks->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDiamond, QColor(255, 0, 0), QColor(255, 0, 0), 6));
    // Both ends are included, which gives the 21 diamonds that the polygon count in the test
    // expects.
    for (int i = 0; i <= 20; ++i)
        marks->addData(i, 0.5 * std::cos(double(i)));
    plot.rescaleAxes();
    plot.replot();
}

// Returns an empty string on success and a message otherwise. *output is written only once the
// process has finished, so a missing program or a timeout leaves it as it was.
QString runWmf2svg(const QString& wmf, const QString& svg, QString* output)
{
    const QString program = QStandardPaths::findExecutable("wmf2svg");
    if (program.isEmpty())
        return "wmf2svg is not installed (Debian package libwmf-bin, with fonts-urw-base35)";
    QProcess process;
    // Error output is merged in because the test searches this text for ERROR even when the exit
    // code is 0.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {"-o", svg, wmf});
    // This is also false when the program could not be started, so start needs no check of its
    // own.
    if (!process.waitForFinished(60000))
        return "wmf2svg did not finish: " + process.errorString();
    *output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString("wmf2svg failed with exit code %1: %2").arg(process.exitCode()).arg(*output);
    return {};
}

TEST(WmfChart, QCustomPlotChartConvertsWithWmf2svg)
{
    QCustomPlot plot;
    buildChart(plot);

    WmfPaintDevice device(QSize(chartWidth, chartHeight));
    {
        // The inner block destroys the painter, which ends the painting before the device is saved
        // or its bytes are read.
        QCPPainter painter(&device);
        painter.setMode(QCPPainter::pmVectorized);
        // setMode switches on one flag and leaves the others, so both modes hold. Without caching,
        // tick labels are drawn as text instead of cached pixmaps.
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
    const QString failure = runWmf2svg(wmf, svg, &output);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_FALSE(output.contains("ERROR", Qt::CaseInsensitive)) << output.toStdString();

    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly)) << "wmf2svg wrote no file";
    const QString content = QString::fromUtf8(svgFile.readAll());
    EXPECT_TRUE(content.contains("<svg")) << "not an SVG document";
    EXPECT_TRUE(content.contains("Bessels functions")) << "the title is missing";
    // The brackets demand a whole text node, so the word inside an attribute or a longer text does
    // not count.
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
    // The lookahead rejects longer colour names: blue must not match stroke:blueviolet.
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
    // [^>]* keeps the match inside one polygon tag, and the final character class ends the colour
    // as the lookahead does above.
    EXPECT_GE(content.count(QRegularExpression(R"(<polygon[^>]*fill:\s*(red|#ff0000|rgb\(\s*255\s*,\s*0\s*,\s*0\s*\))[;" ])")), 21)
        << "the 21 red diamonds are missing";

    if (qEnvironmentVariableIsSet("TRELOK_KEEP_WMF")) {  // for looking at the files by hand
        const QString keep = qEnvironmentVariable("TRELOK_KEEP_WMF");
        // QFile::copy does not overwrite, so files kept by an earlier run have to go first.
        QFile::remove(keep + ".wmf");
        QFile::remove(keep + ".svg");
        QFile::copy(wmf, keep + ".wmf");
        QFile::copy(svg, keep + ".svg");
    }
}

}  // namespace
}  // namespace trelok::wmftest
