#pragma once
// trelok-cli fieldlines and fieldmap: the pictures of the dipole page and of the field maps page.
#include <string>
#include <vector>

namespace trelok::cli {

extern const char* const kFieldLinesUsage;
extern const char* const kFieldMapUsage;

// The dipole page's 800 by 800 picture as a BMP file, or its points as CSV.
int RunFieldLines(const std::vector<std::string>& args);
// A field map as a BMP file; its largest intensity on standard error.
int RunFieldMap(const std::vector<std::string>& args);

}  // namespace trelok::cli
