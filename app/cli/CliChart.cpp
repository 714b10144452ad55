#include "app/cli/CliChart.h"

#include "app/cli/CliArguments.h"
#include "app/cli/OffscreenApplication.h"
#include "app/cli/StandardOutput.h"

#include <cstdio>

namespace trelok::cli {

int SaveOutputFile(const std::string& fileName, const std::function<void(const QString& fileName)>& save)
{
    if (fileName == "-") Out().Flush();
    try {
        save(QString::fromStdString(fileName));
    } catch (const FileCreateError& error) {
        if (fileName == "-")
            std::fprintf(stderr, "trelok-cli: cannot write to standard output: %s\n", error.reason().c_str());
        else
            std::fprintf(stderr, "trelok-cli: %s\n", error.detailedMessage().c_str());
        return kRunFailedExitStatus;
    }
    return 0;
}

int SaveChartAsMetafile(const std::string& fileName, int width, int height,
                        const std::function<void(ChartView&)>& fill)
{
    const OffscreenApplication application;
    ChartView chart;
    chart.resize(width, height);
    fill(chart);
    return SaveOutputFile(fileName, [&](const QString& name) { chart.saveToMetafile(name); });
}

}  // namespace trelok::cli
