#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Tracora in ./build (Release with debug info).
# Usage: build.sh [--program]: with --program only the program and its tools,
# without the tests and benchmarks (and their packages).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TRACORA_BUILD_DIR:-$root/build}"
with_tests=ON
if [[ ${1:-} == --program ]]; then with_tests=OFF; fi
launcher=()
# Several work trees of one machine share compiled objects through ccache.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# TRACORA_TEST_SUITES stays in a build folder's cache: cleared, so that a
# folder once limited to some suites builds them all again.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRACORA_TEST_SUITES= \
      -DTRACORA_BUILD_TESTS=$with_tests -DTRACORA_BUILD_BENCH=$with_tests "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
