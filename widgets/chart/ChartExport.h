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

// The points of every series that holds any as one table with a header row: "x,<series…>"
// when they all have the same x values, otherwise "series,x,y" (one row per point); numbers at
// full precision with a decimal point whatever the locale, titles quoted where CSV needs it.
// A series beyond ten million points holds, and so writes, its envelope only.
void ExportChartCsv(const ChartData& data, const QString& fileName);

// For each series reduced to its envelope, a line saying how many of its points the CSV file
// will hold; empty when every series holds all its points.
QString CsvEnvelopeNote(const ChartData& data);

}  // namespace trelok
