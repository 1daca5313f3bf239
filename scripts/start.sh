#!/usr/bin/env bash
# Sets up, builds and starts Tracora on the bundled example project.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${TRACORA_BUILD_DIR:-$root/build}"
exec "$build/src/app/tracora" --info "$root/examples/example.trc6"
