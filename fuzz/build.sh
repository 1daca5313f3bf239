#!/usr/bin/env bash
# Builds the project-file reader fuzzer with clang and libFuzzer, apart from
# the normal (GCC) build. Output: fuzz/build/read_project_fuzzer.
#
#   fuzz/build.sh                       build
#   fuzz/build/read_project_fuzzer -max_total_time=600 -jobs=1 -dict=fuzz/trc6.dict \
#       fuzz/work fuzz/corpus            run (fuzz/work collects new inputs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out="$here/build"
mkdir -p "$out/obj"

cxx=${CXX_FUZZ:-clang++}
qt_flags=$(pkg-config --cflags Qt6Core)
qt_libs=$(pkg-config --libs Qt6Core)
flags=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" $qt_flags)

objs=()
for src in "$root"/src/model/*.cpp "$root"/src/io/*.cpp; do
  obj="$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
  if [[ ! -f "$obj" || "$src" -nt "$obj" || "$0" -nt "$obj" ]] || \
     find "$root/src/model" "$root/src/io" -name '*.h' -newer "$obj" | grep -q .; then
    echo "compiling $src"
    "$cxx" "${flags[@]}" -c "$src" -o "$obj"
  fi
  objs+=("$obj")
done
"$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/ReadProjectFuzzer.cpp" "${objs[@]}" $qt_libs \
  -o "$out/read_project_fuzzer"
echo "built $out/read_project_fuzzer"
# The macro file reader (seeds: fuzz/corpus-lmk).
"$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/ReadMacroFuzzer.cpp" "${objs[@]}" $qt_libs \
  -o "$out/read_macro_fuzzer"
echo "built $out/read_macro_fuzzer"
