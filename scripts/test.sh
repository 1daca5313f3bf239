#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
"$root/scripts/build.sh"
build="${TRACORA_BUILD_DIR:-$root/build}"
# The fuzz targets are compiled (clang and libFuzzer), not run: a change that
# breaks one shows here.
TRACORA_FUZZ_BUILD_DIR="$build/fuzz" "$root/fuzz/build.sh" >/dev/null
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --no-tests=error -j "$(nproc)"
