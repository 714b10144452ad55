#include "widgets/chart/ChartExport.h"

#include "widgets/chart/ChartView.h"
#include "widgets/files/FileWriter.h"
#include "widgets/files/SaveFileDialog.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <charconv>
#include <string>

namespace trelok {

namespace {

// A number for the CSV file: 17 significant digits and a decimal point, whatever the locale.
void appendCsvNumber(std::string& out, double value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 17);
    out.append(digits, result.ptr);
}

void appendCsvText(std::string& out, const QString& text)
{
    const std::string utf8 = text.toStdString();
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

void SaveChartPng(ChartView& chart, const QString& fileName, double scale)
{
    WritePngFile(fileName, chart.picture(scale));
}

void SaveChartSvg(ChartView& chart, const QString& fileName)
{
    const QSize size = chart.size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(chart.logicalDpiY());
    generator.setTitle(chart.titleText());
    chart.drawVectorized(generator);
    WriteWholeFile(fileName, bytes);
}

void SaveChartPdf(ChartView& chart, const QString& fileName)
{
    const QSize size = chart.size();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // One device unit per pixel of the screen, so that texts keep their measured widths.
        QPdfWriter writer(&buffer);
        const int dpi = chart.logicalDpiY();
        writer.setResolution(dpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(
            QPageSize(QSizeF(size) * 72.0 / dpi, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setTitle(chart.titleText());
        chart.drawVectorized(writer);
    }
    WriteWholeFile(fileName, bytes);
}

void CopyChartPicture(ChartView& chart) { QGuiApplication::clipboard()->setImage(chart.picture()); }

// One block per series that holds points: its title, a note when it holds an envelope, then
// its points as "x,y" rows; blocks apart by an empty line.
void ExportChartCsv(const ChartData& data, const QString& fileName)
{
    FileWriter file(fileName);
    constexpr std::size_t kChunk = 1 << 20;
    std::string text;
    text.reserve(kChunk + 256);
    const auto flush = [&] {
        file.write(text);
        text.clear();
    };
    bool first = true;
    for (int index = 0; index < data.seriesCount(); ++index) {
        const ChartSeries& s = data.series(index);
        const SeriesPoints& points = s.points();
        if (points.size() == 0) continue;
        if (!first) text += '\n';
        first = false;
        appendCsvText(text, s.title());
        text += '\n';
        if (points.reduced()) {
            text +=
                "# " + std::to_string(points.pointsAdded() - points.size()) + " z " +
                std::to_string(points.pointsAdded()) +
                " punktów zredukowano: zapisano obwiednię (pierwszy, najniższy, najwyższy i ostatni punkt "
                "każdego wąskiego przedziału x)\n";
        }
        for (const ChartPoint& p : points.entries()) {
            appendCsvNumber(text, p.x);
            text += ',';
            appendCsvNumber(text, p.y);
            text += '\n';
            if (text.size() >= kChunk) flush();
        }
    }
    flush();
    file.commit();
}

}  // namespace trelok
