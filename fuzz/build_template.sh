#!/usr/bin/env bash
# Builds the template picture reader fuzzer with clang and libFuzzer.
# Output: fuzz/build/template_picture_fuzzer.
#
#   fuzz/build_template.sh
#   fuzz/build/template_picture_fuzzer -max_total_time=600 -jobs=1 -max_len=65536 \
#       fuzz/work-template fuzz/corpus-template
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out="$here/build"
mkdir -p "$out"
cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" $(pkg-config --cflags Qt6Gui))
"$cxx" "${flags[@]}" "$here/TemplatePictureFuzzer.cpp" "$root/src/view/ScannedTemplate.cpp" \
  "$root/src/view/ColourScheme.cpp" $(pkg-config --libs Qt6Gui) -o "$out/template_picture_fuzzer"
echo "built $out/template_picture_fuzzer"
