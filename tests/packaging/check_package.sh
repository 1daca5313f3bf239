#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs Tracora twice, with `cmake --install` into a prefix and from its
# Debian package into a clean root, checks both installations and runs the
# installed program on the installed example. Every tool used here is
# required: a missing one fails the test.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate update-mime-database; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# The files an installation under PREFIX must hold, and the program run from
# there. The program looks for its own files in ../share/tracora beside its
# bin folder.
check_installation() {
  local prefix=$1 what=$2
  for f in bin/tracora share/tracora/manual/index.html \
           share/tracora/examples/example.trc6 share/applications/tracora.desktop \
           share/mime/packages/tracora.xml share/icons/hicolor/scalable/apps/tracora.svg \
           share/icons/hicolor/48x48/apps/tracora.png share/icons/hicolor/256x256/apps/tracora.png \
           share/man/man1/tracora.1.gz; do
    [ -f "$prefix/$f" ] || fail "$what: $f is missing"
  done
  [ -x "$prefix/bin/tracora" ] || fail "$what: bin/tracora is not executable"
  # No language file: every user gets the language of their own locale.
  [ ! -e "$prefix/share/tracora/SPRACHE.INI" ] || fail "$what: a language file fixes one language for every user"
  desktop-file-validate "$prefix/share/applications/tracora.desktop" || fail "$what: invalid desktop entry"

  local version info
  version=$(env -i PATH=/usr/bin:/bin HOME="$work/home" QT_QPA_PLATFORM=offscreen "$prefix/bin/tracora" --version) ||
    fail "$what: tracora --version failed"
  [ "$version" = "tracora $expected_version" ] || fail "$what: tracora --version said '$version'"
  info=$(env -i PATH=/usr/bin:/bin HOME="$work/home" QT_QPA_PLATFORM=offscreen \
             "$prefix/bin/tracora" --info "$prefix/share/tracora/examples/example.trc6") ||
    fail "$what: tracora --info on the installed example failed"
  grep -q 'Board 1' <<<"$info" || fail "$what: tracora --info did not describe the example: $info"

  # A double click opens ".trc6" files with Tracora: the file type resolves
  # by name and by content, and the desktop entry claims it.
  local mime="$work/mime-$what"
  mkdir -p "$mime/packages"
  cp "$prefix/share/mime/packages/tracora.xml" "$mime/packages/"
  update-mime-database "$mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "$what: the file type does not load"; }
  grep -qx 'application/x-tracora-project:\*\.trc6' <(cut -d: -f2- "$mime/globs2") ||
    fail "$what: *.trc6 is not application/x-tracora-project"
  grep -q 'application/x-tracora-project' "$mime/magic" || fail "$what: no content match for project files"
  grep -qx 'MimeType=application/x-tracora-project;' "$prefix/share/applications/tracora.desktop" ||
    fail "$what: the desktop entry does not open project files"
  grep -qx 'Exec=tracora %f' "$prefix/share/applications/tracora.desktop" ||
    fail "$what: the desktop entry does not pass the file"
  echo "$what: installed files and program OK"
}

expected_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$expected_version" ] || fail "no project version in $build/CMakeCache.txt"

# cmake --install into a prefix of its own.
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
check_installation "$work/prefix" "cmake --install"

# The Debian package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

dpkg-deb --info "$deb" >"$work/info" || fail "dpkg-deb --info failed"
dpkg-deb --contents "$deb" >"$work/contents" || fail "dpkg-deb --contents failed"
cat "$work/info" "$work/contents"
for f in ./usr/bin/tracora ./usr/share/tracora/manual/index.html \
         ./usr/share/tracora/examples/example.trc6 ./usr/share/applications/tracora.desktop \
         ./usr/share/mime/packages/tracora.xml ./usr/share/icons/hicolor/scalable/apps/tracora.svg \
         ./usr/share/doc/tracora/copyright ./usr/share/doc/tracora/changelog.gz \
         ./usr/share/man/man1/tracora.1.gz; do
  # awk reads the whole listing: grep -q would stop early and, under pipefail,
  # fail the pipe by the writer's broken pipe.
  awk -v f="$f" '$NF == f { found = 1 } END { exit !found }' "$work/contents" || fail "the package lacks $f"
done
awk '$NF ~ /SPRACHE\.INI$/ { found = 1 } END { exit found }' "$work/contents" ||
  fail "the package ships a language file, which fixes one language for every user"
# The maintainer is a real address of the project, and the licence is
# named by its Debian short name, its text left to common-licenses.
maintainer=$(dpkg-deb --field "$deb" Maintainer)
grep -Eq '^[^<]*Tracora[^<]*<[^@>]+@[^>]+>$' <<<"$maintainer" || fail "Maintainer is no Tracora address: $maintainer"
grep -Eqi '@(localhost|example\.(org|com|net))>' <<<"$maintainer" && fail "Maintainer is a placeholder: $maintainer"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tracora/copyright >"$work/copyright" ||
  fail "the copyright file does not unpack"
grep -qx 'License: GPL-3+' "$work/copyright" || fail "the copyright file names no GPL-3+ licence"
# Every file is root's.
awk '$2 != "root/root" {bad=1; print} END {exit bad}' "$work/contents" || fail "files not owned by root"

# Dependencies: the Qt 6 libraries the program links, each a real package
# (installed on this machine, which runs the program).
depends=$(dpkg-deb --field "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | sort -u)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
  grep -qxF "$p" <<<"$names" || fail "Depends lacks $p: $depends"
done
for p in $names; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fail "dependency $p is not a package here"
done

# Debian's package checker: no error, no warning.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian found problems"

# A clean root holding only the package's files.
dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
check_installation "$work/root/usr" "package"
