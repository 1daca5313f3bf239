#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every reader fuzzer with clang and libFuzzer, apart from the normal
# (GCC) build. Output in fuzz/build/:
#   read_project_fuzzer, read_macro_fuzzer        (seeds: corpus, corpus-lmk)
#   gerber_reader_fuzzer, excellon_reader_fuzzer,
#   text_exchange_fuzzer                          (seeds: gerber-corpus, excellon-corpus)
#   template_picture_fuzzer                       (seeds: corpus-template)
#   custom_colours_fuzzer                         (no seeds needed)
#   written_files_fuzzer                          (seeds: gerber-corpus, excellon-corpus;
#                                                  first byte odd: drill hits)
#   kicad_footprint_fuzzer                        (seeds: corpus-kicad)
#   kicad_netlist_fuzzer, tango_netlist_fuzzer,
#   kicad_legacy_netlist_fuzzer, protel2_netlist_fuzzer
#                                                 (seeds: corpus-netlist-kicad, -tango, -legacy, -protel2)
#   netlist_text_fuzzer                           (seeds: corpus-netlist-text: any format, any encoding)
#
#   fuzz/build.sh
#   fuzz/build/read_project_fuzzer -max_total_time=600 -jobs=1 -dict=fuzz/trc6.dict \
#       fuzz/work fuzz/corpus            (fuzz/work collects new inputs)
#
# TRACORA_FUZZ_BUILD_DIR puts the output elsewhere (scripts/test.sh builds
# the fuzzers into the build folder, so that a change breaking one is seen).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
out="${TRACORA_FUZZ_BUILD_DIR:-$here/build}"
mkdir -p "$out/obj"

cxx=${CXX_FUZZ:-clang++}
command -v "$cxx" >/dev/null || { echo "$cxx is missing (scripts/setup.sh installs clang)" >&2; exit 1; }
launcher=()
if command -v ccache >/dev/null; then launcher=(ccache); fi
qt_flags=$(pkg-config --cflags Qt6Gui)
qt_libs=$(pkg-config --libs Qt6Gui)
flags=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" $qt_flags $(pkg-config --cflags polyclipping))

# Compiles the sources that changed since their object; prints the objects.
objects() {
  local src obj
  for src in "$@"; do
    obj="$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
    if [[ ! -f "$obj" || "$src" -nt "$obj" || "$0" -nt "$obj" ]] || \
       find "$root/src" -name '*.h' -newer "$obj" | grep -q .; then
      echo "compiling $src" >&2
      "${launcher[@]}" "$cxx" "${flags[@]}" -c "$src" -o "$obj"
    fi
    echo "$obj"
  done
}

# fuzzer NAME SOURCE OBJECTS...
fuzzer() {
  local name=$1 source=$2
  shift 2
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/$source" "$@" $qt_libs $(pkg-config --libs polyclipping) -o "$out/$name"
  echo "built $out/$name"
}

mapfile -t model < <(objects "$root"/src/model/*.cpp)
mapfile -t io < <(objects "$root"/src/io/*.cpp)
# The Gerber reader clips clear polarity with the object outlines of checks/,
# and the footprint reader keeps silkscreen off the pads with them.
mapfile -t outlines < <(objects "$root"/src/checks/OutlinePolygon.cpp "$root"/src/checks/OutlineShapes.cpp \
                                "$root"/src/checks/FixedPolygon.cpp "$root"/src/checks/ThermalSpokes.cpp \
                                "$root"/src/checks/ObjectBounds.cpp)
mapfile -t import < <(objects "$root"/src/import/GerberReader.cpp "$root"/src/import/GerberImage.cpp \
                              "$root"/src/import/ObjectArea.cpp "$root"/src/import/FlashShapes.cpp \
                              "$root"/src/import/ExcellonReader.cpp "$root"/src/import/TextExchange.cpp)
import+=("${outlines[@]}")
mapfile -t kicad < <(objects "$root"/src/import/SExpression.cpp "$root"/src/import/Kicad*.cpp \
                             "$root"/src/import/PolygonInset.cpp "$root"/src/editor/ComponentIds.cpp)
kicad+=("${outlines[@]}")
mapfile -t netlist < <(objects "$root"/src/import/SExpression.cpp "$root"/src/import/Netlist.cpp \
                               "$root"/src/import/NetlistKicad.cpp "$root"/src/import/NetlistKicadLegacy.cpp \
                               "$root"/src/import/NetlistTango.cpp "$root"/src/import/NetlistText.cpp \
                               "$root"/src/model/Texts.cpp)
mapfile -t written < <(objects "$root"/src/fab/GerberPrimitives.cpp "$root"/src/fab/DrillHits.cpp \
                               "$root"/src/fab/PrimitiveMatch.cpp "$root"/src/cam/OutputFrame.cpp \
                               "$root"/src/checks/ParallelChunks.cpp)
mapfile -t view < <(objects "$root"/src/view/ScannedTemplate.cpp "$root"/src/view/ColourScheme.cpp)

fuzzer read_project_fuzzer ReadProjectFuzzer.cpp "${model[@]}" "${io[@]}"
fuzzer read_macro_fuzzer ReadMacroFuzzer.cpp "${model[@]}" "${io[@]}"
fuzzer gerber_reader_fuzzer GerberReaderFuzzer.cpp "${model[@]}" "${import[@]}"
fuzzer excellon_reader_fuzzer ExcellonReaderFuzzer.cpp "${model[@]}" "${import[@]}"
fuzzer text_exchange_fuzzer TextExchangeFuzzer.cpp "${model[@]}" "${import[@]}"
fuzzer template_picture_fuzzer TemplatePictureFuzzer.cpp "${view[@]}"
fuzzer kicad_footprint_fuzzer KicadFootprintFuzzer.cpp "${model[@]}" "${io[@]}" "${kicad[@]}" -lpolyclipping
fuzzer kicad_netlist_fuzzer NetlistReaderFuzzer.cpp "${netlist[@]}" -DTRACORA_NETLIST_START='"(export "'
fuzzer tango_netlist_fuzzer NetlistReaderFuzzer.cpp "${netlist[@]}" -DTRACORA_NETLIST_START='"[\n"'
fuzzer kicad_legacy_netlist_fuzzer NetlistReaderFuzzer.cpp "${netlist[@]}" \
       -DTRACORA_NETLIST_START='"# EESchema Netlist Version 1.1\n"'
fuzzer protel2_netlist_fuzzer NetlistReaderFuzzer.cpp "${netlist[@]}" -DTRACORA_NETLIST_START='"PROTEL NETLIST 2.0\n"'
fuzzer netlist_text_fuzzer NetlistReaderFuzzer.cpp "${netlist[@]}" -DTRACORA_NETLIST_START='""'
fuzzer written_files_fuzzer WrittenFilesReaderFuzzer.cpp "${model[@]}" "${import[@]}" "${written[@]}" -lpolyclipping
fuzzer custom_colours_fuzzer CustomColoursFuzzer.cpp "$root"/src/io/CustomColourFile.cpp
