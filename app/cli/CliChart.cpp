#include "app/cli/CliChart.h"

#include <QApplication>

#include <cstdio>

namespace trelok::cli {

bool SaveChartAsMetafile(const std::string& fileName, int width, int height,
                         const std::function<void(ChartView&)>& fill)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "trelok-cli";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ChartView chart;
    chart.resize(width, height);
    fill(chart);
    try {
        chart.saveToMetafile(QString::fromStdString(fileName));
    } catch (const FileCreateError& error) {
        std::fprintf(stderr, "trelok-cli: %s\n", error.what());
        return false;
    }
    return true;
}

}  // namespace trelok::cli
