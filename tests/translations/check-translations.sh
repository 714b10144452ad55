#!/usr/bin/env bash
# Every text of the sources has a finished English translation: lupdate brings a copy of the
# translation up to date with the sources, and no entry of the copy may be unfinished (a text
# added or changed in the sources and not yet translated) or empty.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/translations/trelok_en.ts" "$work/trelok_en.ts"
"$root/scripts/update-translations.sh" "$work/trelok_en.ts"
status=0
if grep -q 'type="unfinished"' "$work/trelok_en.ts"; then
  echo "Texts without a finished English translation (run scripts/update-translations.sh and translate them):"
  grep -B3 'type="unfinished"' "$work/trelok_en.ts" | grep '<source>' || true
  status=1
fi
if grep -q '<translation></translation>' "$work/trelok_en.ts"; then
  echo "Empty translations:"
  grep -B3 '<translation></translation>' "$work/trelok_en.ts" | grep '<source>' || true
  status=1
fi
exit $status
