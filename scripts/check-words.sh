#!/usr/bin/env bash
# Checks that no source, comment or document describes the program's behaviour by reference to
# another implementation of it: behaviour is stated as itself. (This script, which holds the
# pattern, is left out.)
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='(the|as the|an|of the) original (program|canvas|page|window|application|form|code|implementation)'
if git ls-files -z -- ':!scripts/check-words.sh' | xargs -0 grep -InEi "$pattern" --; then
  echo "words: describe the behaviour itself, not another implementation's" >&2
  exit 1
fi
echo "words: no references to another implementation"
