#include "app/cli/CliChart.h"

#include "app/cli/OffscreenApplication.h"

#include <cstdio>

namespace trelok::cli {

bool SaveChartAsMetafile(const std::string& fileName, int width, int height,
                         const std::function<void(ChartView&)>& fill)
{
    const OffscreenApplication application;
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
