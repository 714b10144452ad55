// Zeros of J_nu and J'_nu refined on the accurate function.
#include <gtest/gtest.h>

#include "core/ZeroRefinement.h"

namespace trelok {
namespace {
}  // namespace
}  // namespace trelok
