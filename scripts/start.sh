#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds what the program needs (not the tests' packages), then
# starts Tracora on the bundled example project.
# Usage: start.sh [--kicad-footprints] (also installs KiCad's footprint
# library, which the macro library panel then shows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$@"
"$root/scripts/build.sh" --program
build="${TRACORA_BUILD_DIR:-$root/build}"
exec "$build/src/app/tracora" "$root/examples/example.trc6"
