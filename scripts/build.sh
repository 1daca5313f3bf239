#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Tracora in ./build (Release with debug info).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TRACORA_BUILD_DIR:-$root/build}"
launcher=()
# Several work trees of one machine share compiled objects through ccache.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# TRACORA_TEST_SUITES stays in a build folder's cache: cleared, so that a
# folder once limited to some suites builds them all again.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACORA_TEST_SUITES= \
      "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
