#!/usr/bin/env bash
# Builds the Gerber and Excellon reader fuzzers with clang and libFuzzer,
# apart from the normal (GCC) build. Output: fuzz/build/gerber_reader_fuzzer
# fuzz/build/excellon_reader_fuzzer and fuzz/build/text_exchange_fuzzer.
#
#   fuzz/build_import.sh
#   fuzz/build/gerber_reader_fuzzer -max_total_time=600 -jobs=1 -dict=fuzz/gerber.dict \
#       fuzz/work-gerber fuzz/gerber-corpus
#   fuzz/build/excellon_reader_fuzzer -max_total_time=600 -jobs=1 fuzz/work-excellon fuzz/excellon-corpus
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
for src in "$root"/src/model/*.cpp "$root"/src/import/GerberReader.cpp "$root"/src/import/ExcellonReader.cpp \
           "$root"/src/import/TextExchange.cpp; do
  obj="$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
  if [[ ! -f "$obj" || "$src" -nt "$obj" || "$0" -nt "$obj" ]] || \
     find "$root/src/model" "$root/src/import" -name '*.h' -newer "$obj" | grep -q .; then
    echo "compiling $src"
    "$cxx" "${flags[@]}" -c "$src" -o "$obj"
  fi
  objs+=("$obj")
done
for target in GerberReader ExcellonReader TextExchange; do
  name=$(echo "$target" | sed -E 's/([a-z])([A-Z])/\1_\2/g' | tr 'A-Z' 'a-z')_fuzzer
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/${target}Fuzzer.cpp" "${objs[@]}" $qt_libs -o "$out/$name"
  echo "built $out/$name"
done
