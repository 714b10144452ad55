#pragma once
// Charts of trelok-cli: a chart view filled as a page fills it and saved as a metafile, without a
// display.
#include "app/chart/ChartView.h"

#include <functional>
#include <string>

namespace trelok::cli {

// Makes a chart of the given size under an offscreen application, lets `fill` set it up and fill
// it, and saves it as a placeable Windows metafile. A file that cannot be created prints
// "trelok-cli: Cannot create file ..." and gives false. Call once all text output is written:
// the application takes the user's locale.
bool SaveChartAsMetafile(const std::string& fileName, int width, int height,
                         const std::function<void(ChartView&)>& fill);

}  // namespace trelok::cli
