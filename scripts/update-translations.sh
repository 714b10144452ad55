#!/usr/bin/env bash
# Collects the texts that the window shows, and trelok-cli's usage texts, into the English
# translation translations/trelok_en.ts (Qt Linguist format). Translations already in the file
# stay; texts new in the sources come in as unfinished entries; texts gone from the sources are
# dropped. Translate the unfinished entries (in Qt Linguist, linguist-qt6, or in the file by
# hand: fill the <translation> and remove its type="unfinished"); the build compiles the file
# with lrelease into the programs. The test Translations.EveryTextTranslated fails while an
# entry is unfinished.
#
#   scripts/update-translations.sh            updates translations/trelok_en.ts
#   scripts/update-translations.sh FILE.ts    updates FILE.ts instead (the test uses a copy)
#
# Texts are marked with tr() in classes with Q_OBJECT, QCoreApplication::translate("Context",
# ...) elsewhere, QT_TRANSLATE_NOOP("Context", ...) where a computation without Qt writes a fixed
# text (core/TranslatableText.h) and, in the stored layouts, by every <string> not marked
# notr="true".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ts="${1:-$root/translations/trelok_en.ts}"
lupdate="${LUPDATE:-/usr/lib/qt6/bin/lupdate}"
if [ ! -x "$lupdate" ]; then
  lupdate="$(command -v lupdate6 || command -v lupdate || true)"
fi
if [ -z "$lupdate" ]; then
  echo "update-translations: lupdate not found (Debian package qt6-l10n-tools)" >&2
  exit 1
fi
cd "$root"
"$lupdate" -silent -locations none -no-obsolete -source-language pl_PL -target-language en_US \
  -I "$root" app bessel_page equations_page fields_page widgets core -ts "$ts"
