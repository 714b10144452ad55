#pragma once
// Charts of trelok-cli: a chart view filled as a page fills it and saved as a metafile, without a
// display.
#include "widgets/chart/ChartView.h"

#include <functional>
#include <string>

namespace trelok::cli {

// Writes an output file of a command with `save` (which writes through the one file writer,
// widgets/files/FileWriter.h): "-" is standard output, whose buffered text goes first. A file that
// cannot be created prints "trelok-cli: Cannot create file <name>: <reason>". Returns 0 or
// kRunFailedExitStatus.
int SaveOutputFile(const std::string& fileName, const std::function<void(const QString& fileName)>& save);

// Makes a chart of the given size under an offscreen application, lets `fill` set it up and fill
// it, and saves it as a placeable Windows metafile (SaveOutputFile). Call once all text output
// is written: the application takes the user's locale.
int SaveChartAsMetafile(const std::string& fileName, int width, int height,
                        const std::function<void(ChartView&)>& fill);

}  // namespace trelok::cli
