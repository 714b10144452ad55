#include "app/cli/BesselPageCommands.h"

#include "app/chart/ChartLooks.h"
#include "app/cli/CliArguments.h"
#include "app/text/NumberText.h"
#include "bessel_page/FamilyPlot.h"
#include "bessel_page/ZeroScan.h"

#include <QApplication>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace trelok::cli {

const char* const kBesselUsage =
    "usage: trelok-cli bessel [--family 0..5] [--orders 0,1,...] [--part re|im] [--from A] [--to B] "
    "[--threshold T] [--wmf FILE]";
const char* const kZerosUsage =
    "usage: trelok-cli zeros [--derivative] [--order NU] [--from A] [--to B] [--steps N] [--threshold T]";

namespace {

// Exit status of a run stopped by a floating-point fault, or of a file that cannot be written.
constexpr int kRunFailedExitStatus = 1;

double NumberOption(const Arguments& arguments, std::string_view name, double fallback)
{
    const std::optional<std::string> text = arguments.Optional(name);
    return text ? ParseNumber(*text, name, arguments.usage()) : fallback;
}

std::array<bool, kPlotOrderCount> ParseOrders(const std::string& text, const std::string& usage)
{
    std::array<bool, kPlotOrderCount> orders{};
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        orders[static_cast<std::size_t>(ParseWholeNumber(std::string_view(text).substr(begin, comma - begin),
                                                         "--orders", 0, kPlotOrderCount - 1, usage))] = true;
        begin = comma + 1;
    }
    return orders;
}

// Keeps the plot's points per order, in sample order.
class CollectingPlotSink : public FamilyPlotSink {
public:
    void AddPoints(int order, std::vector<double> x, std::vector<double> y) override
    {
        auto& series = series_[static_cast<std::size_t>(order)];
        series.x.insert(series.x.end(), x.begin(), x.end());
        series.y.insert(series.y.end(), y.begin(), y.end());
    }
    struct Series {
        std::vector<double> x, y;
    };
    const Series& series(int order) const { return series_[static_cast<std::size_t>(order)]; }

private:
    std::array<Series, kPlotOrderCount> series_;
};

// The chart as the page draws it, rendered without a display.
bool WriteBesselChart(const CollectingPlotSink& points, const std::string& fileName)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "trelok-cli";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ChartView chart;
    chart.resize(kBesselChartWidth, kBesselChartHeight);
    SetUpBesselChart(chart);
    for (int n = 0; n < kPlotOrderCount; ++n)
        chart.series(n).addPoints(points.series(n).x, points.series(n).y);
    try {
        chart.saveToMetafile(QString::fromStdString(fileName));
    } catch (const FileCreateError& error) {
        std::fprintf(stderr, "trelok-cli: %s\n", error.what());
        return false;
    }
    return true;
}

void PrintNumber(double value) { std::printf("%.17g", value); }

int ReportFault(const PageRunResult& result)
{
    if (result.outcome != PageRunOutcome::Fault) return 0;
    std::fprintf(stderr, "trelok-cli: %s\n", result.fault.c_str());
    return kRunFailedExitStatus;
}

}  // namespace

int RunBessel(const std::vector<std::string>& args)
{
    const Arguments arguments(
        args, {"--family", "--orders", "--part", "--from", "--to", "--threshold", "--wmf"}, kBesselUsage);
    if (!arguments.positional().empty())
        throw UsageError("unexpected argument '" + arguments.positional().front() + "'", kBesselUsage);

    FamilyPlotInput input;  // the page's defaults
    if (const auto family = arguments.Optional("--family"))
        input.family = ParseWholeNumber(*family, "--family", 0, 5, kBesselUsage);
    if (const auto orders = arguments.Optional("--orders")) input.orders = ParseOrders(*orders, kBesselUsage);
    if (const auto part = arguments.Optional("--part")) {
        if (*part != "re" && *part != "im")
            throw UsageError("--part expects re or im, got '" + *part + "'", kBesselUsage);
        input.imaginaryPart = *part == "im";
    }
    input.start = NumberOption(arguments, "--from", input.start);
    input.end = NumberOption(arguments, "--to", input.end);
    input.threshold = NumberOption(arguments, "--threshold", input.threshold);

    CollectingPlotSink sink;
    const std::atomic<bool> never{false};
    const PageRunResult result = RunFamilyPlot(input, sink, never);

    std::vector<int> orders;
    for (int n = 0; n < kPlotOrderCount; ++n)
        if (input.orders[static_cast<std::size_t>(n)]) orders.push_back(n);
    std::printf("x");
    for (int n : orders) std::printf(",n%d", n);
    std::printf("\n");
    // Rows whose every column was computed; a fault may leave the last sample incomplete.
    std::size_t rows = orders.empty() ? 0 : sink.series(orders.front()).x.size();
    for (int n : orders) rows = std::min(rows, sink.series(n).x.size());
    for (std::size_t row = 0; row < rows; ++row) {
        PrintNumber(sink.series(orders.front()).x[row]);
        for (int n : orders) {
            std::printf(",");
            PrintNumber(sink.series(n).y[row]);
        }
        std::printf("\n");
    }
    std::fflush(stdout);

    const int status = ReportFault(result);
    if (const auto wmf = arguments.Optional("--wmf"))
        if (!WriteBesselChart(sink, *wmf)) return kRunFailedExitStatus;
    return status;
}

int RunZeros(const std::vector<std::string>& args)
{
    const Arguments arguments(args, {"--order", "--from", "--to", "--steps", "--threshold"}, kZerosUsage,
                              {"--derivative"});
    if (!arguments.positional().empty())
        throw UsageError("unexpected argument '" + arguments.positional().front() + "'", kZerosUsage);

    ZeroScanInput input;  // the page's defaults
    input.mode = arguments.Has("--derivative") ? 1 : 0;
    input.order = NumberOption(arguments, "--order", input.order);
    input.start = NumberOption(arguments, "--from", input.start);
    input.end = NumberOption(arguments, "--to", input.end);
    input.count = NumberOption(arguments, "--steps", input.count);
    input.threshold = NumberOption(arguments, "--threshold", input.threshold);

    // The memo's general number format, with a decimal point.
    QLocale::setDefault(QLocale::c());
    class PrintingSink : public ZeroScanSink {
    public:
        void AddPoints(std::vector<double>, std::vector<double>) override { }
        void AddZero(const ZeroBracket& zero) override
        {
            const auto format = [](long double value) { return FloatToStr(value).toStdString(); };
            for (const std::string& line : ZeroBracketLines(zero, format)) std::printf("%s\n", line.c_str());
        }
    } sink;
    const std::atomic<bool> never{false};
    const PageRunResult result = RunZeroScan(input, sink, never);
    std::fflush(stdout);
    return ReportFault(result);
}

}  // namespace trelok::cli
