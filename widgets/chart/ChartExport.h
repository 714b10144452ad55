#pragma once
// The chart taken away: its picture as drawn, as PNG (at a scale, for print), SVG and PDF files
// or on the clipboard, and its data as a CSV file. Each file is written whole by the one file
// writer; a failure throws FileCreateError and leaves any old file as it was.
#include <QString>

namespace trelok {

class ChartData;
class ChartView;

void SaveChartPng(ChartView& chart, const QString& fileName, double scale = 1.0);
void SaveChartSvg(ChartView& chart, const QString& fileName);
void SaveChartPdf(ChartView& chart, const QString& fileName);
void CopyChartPicture(ChartView& chart);

// The points of every series that holds any, numbers at full precision with a decimal point
// whatever the locale.
void ExportChartCsv(const ChartData& data, const QString& fileName);

}  // namespace trelok
