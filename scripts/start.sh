#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Tracora on the bundled example project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${TRACORA_BUILD_DIR:-$root/build}"
# The language file an installer would leave beside the program: English.
language_file="$build/src/app/SPRACHE.INI"
[ -f "$language_file" ] || printf '[Sprache]\r\nSprache=1\r\n' > "$language_file"
exec "$build/src/app/tracora" "$root/examples/example.trc6"
