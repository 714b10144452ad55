// The chart's data as CSV: one table under one header row, one column per series when they share
// their x values and one row per point otherwise, numbers that read back exactly under any
// locale, titles quoted as CSV requires; the context menu's note on series held as an envelope;
// and a file that a CSV reader other than ours reads as one table.
#include "widgets/chart/ChartData.h"
#include "widgets/chart/ChartExport.h"
#include "widgets/chart/ChartView.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using trelok::ChartData;
using trelok::SeriesLook;

// A table read as RFC 4180 says: fields apart by commas, a quoted field may hold commas, quotes
// (doubled) and line breaks.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

Table readTable(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    const std::string text = file.readAll().toStdString();
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::exchange(field, {}));
        } else if (c == '\n') {
            record.push_back(std::exchange(field, {}));
            records.push_back(std::exchange(record, {}));
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    EXPECT_TRUE(field.empty() && record.empty()) << "the last line has no line break";
    Table table;
    if (records.empty()) return table;
    table.header = records.front();
    table.rows.assign(records.begin() + 1, records.end());
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        EXPECT_EQ(table.rows[r].size(), table.header.size()) << "row " << r;
    return table;
}

double number(const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

using Header = std::vector<std::string>;

class ChartCsvTest : public ::testing::Test {
protected:
    QString write(const ChartData& data)
    {
        const QString fileName = folder.filePath(QStringLiteral("data.csv"));
        trelok::ExportChartCsv(data, fileName);
        return fileName;
    }
    static void add(ChartData& data, const QString& title, const std::vector<double>& xs)
    {
        SeriesLook look;
        look.title = title;
        std::vector<double> ys;
        for (const double x : xs) ys.push_back(10 * data.seriesCount() + x);
        data.addSeries(look).addPoints(xs, ys);
    }
    QTemporaryDir folder;
};

TEST_F(ChartCsvTest, TheTablesShapeFollowsTheSeriesXValues)
{
    const std::vector<double> a = {0, 1, 2}, b = {0, 1.5, 2}, shorter = {0, 1};
    const struct {
        const char* what;
        std::vector<std::pair<QString, std::vector<double>>> series;
        Header header;
        std::size_t rows;
    } cases[] = {
        {"one series", {{"s", a}}, {"x", "s"}, 3},
        {"shared x", {{"s0", a}, {"s1", a}, {"s2", a}}, {"x", "s0", "s1", "s2"}, 3},
        {"an empty series is left out", {{"s0", a}, {"empty", {}}, {"s2", a}}, {"x", "s0", "s2"}, 3},
        {"the same count, other x", {{"s0", a}, {"s1", b}}, {"series", "x", "y"}, 6},
        {"other counts", {{"s0", a}, {"s1", shorter}}, {"series", "x", "y"}, 5},
        {"no points at all", {{"empty", {}}}, {"series", "x", "y"}, 0},
        {"untitled, repeated and x-named series keep apart",
         {{"", a}, {"s", a}, {"s", a}, {"x", a}},
         {"x", "seria 1", "s", "s (3)", "x (4)"},
         3},
    };
    for (const auto& c : cases) {
        ChartData data;
        for (const auto& [title, xs] : c.series) add(data, title, xs);
        const Table table = readTable(write(data));
        EXPECT_EQ(table.header, c.header) << c.what;
        EXPECT_EQ(table.rows.size(), c.rows) << c.what;
    }
}

TEST_F(ChartCsvTest, EachFormHoldsEveryPointAtFullPrecisionUnderAnyLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Values that need all 17 digits, extremes of magnitude, a gap, and titles that need quotes.
    const std::vector<double> xs = {1e-300, 0.1, 1.0 / 3.0, 2.0 / 3.0, 123456789.12345678};
    const std::vector<double> y0 = {-2.5e300, 0.30000000000000004, 4.9406564584124654e-324, -0.0, 1e22};
    const std::vector<double> y1 = {1, std::numeric_limits<double>::quiet_NaN(), 3, 4, 5};
    const QString titles[] = {QStringLiteral("a,b \"c\""), QStringLiteral("J₀(x)\nłuk")};
    const std::string quotedTitles[] = {"a,b \"c\"", "J₀(x)\nłuk"};

    ChartData data;
    for (int k = 0; k < 2; ++k) {
        SeriesLook look;
        look.title = titles[k];
        data.addSeries(look).addPoints(xs, k == 0 ? y0 : y1);
    }
    {
        const Table table = readTable(write(data));
        EXPECT_EQ(table.header, (Header{"x", quotedTitles[0], quotedTitles[1]}));
        ASSERT_EQ(table.rows.size(), xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(number(table.rows[i][0]), xs[i]) << i;
            EXPECT_EQ(number(table.rows[i][1]), y0[i]) << i;
            EXPECT_EQ(std::signbit(number(table.rows[i][1])), std::signbit(y0[i])) << i;
            if (std::isnan(y1[i]))
                EXPECT_TRUE(std::isnan(number(table.rows[i][2]))) << i;
            else
                EXPECT_EQ(number(table.rows[i][2]), y1[i]) << i;
        }
    }
    // One more point in the second series: the long form, the first series' rows first.
    data.series(1).addPoint(5e-324, -1.7976931348623157e308);
    {
        const Table table = readTable(write(data));
        EXPECT_EQ(table.header, (Header{"series", "x", "y"}));
        ASSERT_EQ(table.rows.size(), 2 * xs.size() + 1);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(table.rows[i][0], quotedTitles[0]);
            EXPECT_EQ(number(table.rows[i][1]), xs[i]) << i;
            EXPECT_EQ(number(table.rows[i][2]), y0[i]) << i;
        }
        // Kept in x order: the new point is the second series' first.
        const auto& first = table.rows[xs.size()];
        EXPECT_EQ(first[0], quotedTitles[1]);
        EXPECT_EQ(number(first[1]), 5e-324);
        EXPECT_EQ(number(first[2]), -1.7976931348623157e308);
        EXPECT_EQ(table.rows.back()[0], quotedTitles[1]);
    }
    QLocale::setDefault(previous);
}

// A series beyond its point limit holds its envelope: the table has its envelope's rows (in the
// long form beside a full series), and the menu says so before anything is saved.
TEST_F(ChartCsvTest, AnEnvelopeIsWrittenAsHeldAndTheMenuSaysSo)
{
    trelok::ChartView chart;
    QAction* entry = chart.contextMenu()->findChild<QAction*>("actionExportCsv");
    ASSERT_NE(entry, nullptr);
    for (const char* title : {"full", "long"}) {
        SeriesLook look;
        look.title = QString::fromLatin1(title);
        chart.addSeries(look);
    }
    chart.series(0).addPoints({0, 50'000, 99'999}, {1, 2, 3});
    chart.series(1).setPointLimit(1000);
    std::vector<double> x, y;
    for (int i = 0; i < 100'000; ++i) {
        x.push_back(i);
        y.push_back(std::sin(i * 0.001));
    }
    chart.series(1).addPoints(x, y);
    ASSERT_TRUE(chart.series(1).isReduced());
    const std::size_t kept = chart.series(1).count();

    emit chart.contextMenu()->aboutToShow();
    const QLocale locale;
    EXPECT_EQ(entry->text(), QStringLiteral("Eksportuj dane do CSV (obwiednia: %1 z %2 punktów)…")
                                 .arg(locale.toString(qulonglong(kept)), locale.toString(100'000ull)));
    EXPECT_TRUE(entry->toolTip().startsWith(QStringLiteral("„long”: "))) << entry->toolTip().toStdString();
    EXPECT_FALSE(entry->toolTip().contains(QStringLiteral("full")));

    const Table table = readTable(write(chart.data()));
    EXPECT_EQ(table.header, (Header{"series", "x", "y"}));
    ASSERT_EQ(table.rows.size(), 3 + kept);
    for (std::size_t i = 3; i < table.rows.size(); ++i) {
        ASSERT_EQ(table.rows[i][0], "long");
        const std::size_t index = i - 3;
        EXPECT_EQ(number(table.rows[i][1]), chart.series(1).x(index));
        EXPECT_EQ(number(table.rows[i][2]), chart.series(1).y(index));
    }

    // A new run holds every point again, and the entry is the plain one.
    chart.series(1).clear();
    chart.series(1).addPoints({1, 2}, {3, 4});
    emit chart.contextMenu()->aboutToShow();
    EXPECT_EQ(entry->text(), QStringLiteral("Eksportuj dane do CSV…"));
    EXPECT_FALSE(entry->toolTip().contains(QStringLiteral("„long”")));
}

// Python's csv module reads the file as one table: a header and rows of as many fields.
TEST_F(ChartCsvTest, PythonsCsvReaderReadsOneTable)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python)) GTEST_SKIP() << "no " << python.toStdString();
    const char* script = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f))
header, body = rows[0], rows[1:]
assert all(len(r) == len(header) for r in body), 'ragged rows'
print('|'.join(header))
print(len(body))
print('|'.join(body[0]), float(body[-1][-1]))
)";
    const std::vector<double> xs = {0.5, 1.5, 2.5}, other = {0.25, 1.25};
    const struct {
        const char* what;
        std::vector<std::pair<QString, std::vector<double>>> series;
        QString header;
        int rows;
        QString firstAndLast;  // the first row's fields, the last field as Python's float
    } cases[] = {
        {"shared x", {{"J₀(x), \"a\"", xs}, {"Y", xs}}, "x|J₀(x), \"a\"|Y", 3, "0.5|0.5|10.5 12.5"},
        {"long form", {{"J₀(x), \"a\"", xs}, {"Y", other}}, "series|x|y", 5, "J₀(x), \"a\"|0.5|0.5 11.25"},
    };
    for (const auto& c : cases) {
        ChartData data;
        for (const auto& [title, points] : c.series) add(data, title, points);
        QProcess run;
        run.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), write(data)});
        ASSERT_TRUE(run.waitForFinished(30000)) << c.what;
        ASSERT_EQ(run.exitCode(), 0) << c.what << ": " << run.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
        ASSERT_GE(lines.size(), 3) << c.what;
        EXPECT_EQ(lines[0], c.header) << c.what;
        EXPECT_EQ(lines[1].toInt(), c.rows) << c.what;
        EXPECT_EQ(lines[2], c.firstAndLast) << c.what;
    }
}

}  // namespace
