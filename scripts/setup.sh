#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Tracora needs to build, run and test.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgeos-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core gerbv hp2xx
  python3  # the example plug-in and its test
  libgeos-dev libpolyclipping-dev
  dpkg-dev
  lintian
  desktop-file-utils
  shared-mime-info
  locales
  nodejs
  qt6-translations-l10n
  hershey-fonts-data
  xdotool imagemagick x11-utils
  python3-pil
  # The zip writer of the fabrication package.
  libzip-dev
  # Pictures, printing and their independent readers.
  qt6-svg-dev libgif-dev libpng-dev libjpeg-dev
  poppler-utils librsvg2-bin
  # The reader of the generated manual page.
  groff-base
  # KiCad's footprint library and its reader (pcbnew for /usr/bin/python3),
  # the oracle of the footprint import.
  kicad kicad-footprints
  # Its demo boards: real nets for the netlist import oracle.
  kicad-demos
)
# Node.js builds from outside Debian bring npm along and conflict with
# Debian's own npm package.
if ! command -v npm >/dev/null; then
  packages+=(
    npm
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A locale with a decimal comma, for the tests that prove number output
# never follows the locale.
comma_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale $comma_locale"
  if grep -q "^# *$comma_locale UTF-8" /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i "s/^# *\($comma_locale UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$comma_locale UTF-8" /etc/locale.gen; then
    echo "$comma_locale UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

# The strict Gerber reader of the cam tests (pinned in tests/cam/tracespace).
tracespace="$(dirname "$0")/../tests/cam/tracespace"
if [ ! -d "$tracespace/node_modules/gerber-parser" ] || [ ! -d "$tracespace/node_modules/gerber-plotter" ]; then
  echo "Installing the strict Gerber reader"
  npm ci --prefix "$tracespace" --no-audit --no-fund --silent >/dev/null
fi

# The independent G-code reader of the milling tests (pinned in tests/cam/gcode).
gcode_reader="$(dirname "$0")/../tests/cam/gcode"
if [ ! -d "$gcode_reader/node_modules/gcode-toolpath" ]; then
  echo "Installing the G-code reader"
  npm ci --prefix "$gcode_reader" --no-audit --no-fund --silent >/dev/null
fi
