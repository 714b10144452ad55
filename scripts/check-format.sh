#!/usr/bin/env bash
# Checks that every C++ source follows the project's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: all sources follow .clang-format"
