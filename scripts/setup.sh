#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Tracora needs. Quiet and quick when everything
# is already there.
# Usage: setup.sh [--tests] [--kicad-footprints]
#   (none)              what the program needs to build and run
#   --kicad-footprints  also KiCad's footprint library, which the macro
#                       library panel shows beside the starter library
#   --tests             also everything the tests need (their readers and
#                       oracles, KiCad's library among them)
set -euo pipefail

with_tests= with_kicad=
for arg in "$@"; do
  case $arg in
    --tests) with_tests=1 with_kicad=1 ;;
    --kicad-footprints) with_kicad=1 ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done

# Building and running the program.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev
  libpolyclipping-dev
  # The zip writer of the fabrication package.
  libzip-dev
  # Pictures (bitmap, JPEG and GIF export).
  libgif-dev libpng-dev libjpeg-dev
  # Qt's own buttons and dialogs in German and French.
  qt6-translations-l10n
)
if [[ -n $with_kicad ]]; then
  packages+=(kicad-footprints)
fi

# What the tests need on top.
if [[ -n $with_tests ]]; then
  packages+=(
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libgeos-dev
    clang libclang-rt-14-dev
    xvfb xauth fonts-dejavu-core gerbv hp2xx
    python3  # the example plug-in and its test
    dpkg-dev
    lintian
    desktop-file-utils
    shared-mime-info
    locales
    nodejs
    hershey-fonts-data
    xdotool imagemagick x11-utils
    python3-pil
    # The independent readers of pictures and prints.
    poppler-utils librsvg2-bin
    # The reader of the generated manual page.
    groff-base
    # KiCad's reader (pcbnew for /usr/bin/python3), the oracle of the
    # footprint import and of the KiCad board export.
    kicad
    # Its demo boards: real nets for the netlist import oracle.
    kicad-demos
  )
  # Node.js builds from outside Debian bring npm along and conflict with
  # Debian's own npm package.
  if ! command -v npm >/dev/null; then
    packages+=(npm)
  fi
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

[[ -n $with_tests ]] || exit 0

# The locales the tests run under: German with its decimal comma (number
# output never follows the locale), and the English and French of the
# window tests (the window's language follows the locale).
new_locales=()
for wanted in de_DE.UTF-8 en_US.UTF-8 fr_FR.UTF-8; do
  pattern=$(sed 's/\./\\./; s/UTF-8$/utf-\\?8/' <<<"$wanted")
  locale -a 2>/dev/null | grep -qix "$pattern" && continue
  if grep -q "^# *$wanted UTF-8" /etc/locale.gen; then
    "${sudo_cmd[@]}" sed -i "s/^# *\($wanted UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$wanted UTF-8" /etc/locale.gen; then
    echo "$wanted UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  new_locales+=("$wanted")
done
if ((${#new_locales[@]})); then
  echo "Generating the locales ${new_locales[*]}"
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
