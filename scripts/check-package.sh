#!/usr/bin/env bash
# Makes the Debian package in the Release build folder that scripts/test.sh built, installs it
# with apt, runs both programs (and the Python module, when the package has it) from where the
# package put them, then removes the package, so that the machine is left as it was.
# Run as root (or with sudo available).
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

rm -f build/trelok_*.deb
(cd build && cpack -G DEB)
debs=(build/trelok_*.deb)
echo "package: ${debs[0]}"
dpkg-deb --field "${debs[0]}" Package Version Depends

$SUDO apt-get install -y -qq "./${debs[0]}"
trap '$SUDO apt-get remove -y -qq trelok' EXIT

for f in /usr/bin/trelok /usr/bin/trelok-cli /usr/share/applications/trelok.desktop \
  /usr/share/icons/hicolor/scalable/apps/trelok.svg /usr/share/man/man1/trelok-cli.1.gz; do
  test -f "$f" || { echo "package: $f is missing" >&2; exit 1; }
done
gzip -t /usr/share/man/man1/trelok-cli.1.gz

# J_5(8.77), just beside the first zero of J_5: a number whatever it is, and status 0.
value=$(/usr/bin/trelok-cli eval J --order 5,0 --arg 8.77,0)
echo "package: trelok-cli eval J --order 5,0 --arg 8.77,0: $value"
[[ "$value" =~ ^-?[0-9] ]] || { echo "package: trelok-cli printed no value" >&2; exit 1; }

if dpkg -L trelok | grep -q '/dist-packages/trelok/__init__.py$'; then
  (cd / && /usr/bin/python3 -c 'import trelok; print("package: python3", trelok.__file__, "jv(5, 8.77) =", trelok.jv(5, 8.77))')
fi

# The window starts and stays up until it is stopped: only the stop by timeout is a success.
status=0
timeout 5 /usr/bin/trelok -platform offscreen || status=$?
if [ "$status" -ne 124 ]; then
  echo "package: /usr/bin/trelok ended with status $status before it was stopped" >&2
  exit 1
fi
echo "package: installed, ran and removed"
