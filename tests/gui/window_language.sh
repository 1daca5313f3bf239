#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's language under Xvfb: without a language file it follows the
# locale (French, German, English, and English for any other language); a
# language file beside the program wins over the locale.
# Usage: window_language.sh TRACORA [SCREENSHOT.png]
set -euo pipefail

tracora=$1
fail_shot=${2:-}
here=$(dirname "$0")
# LANG, language file (empty: none), File menu, Edit menu.
cases=(
  "fr_FR.UTF-8||&Fichier|É&dition"
  "de_DE.UTF-8||&Datei|&Bearbeiten"
  "en_US.UTF-8||&File|&Edit"
  "es_ES.UTF-8||&File|&Edit"
  "fr_FR.UTF-8|0|&Datei|&Bearbeiten"
)
for case in "${cases[@]}"; do
  IFS='|' read -r case_lang case_file file_menu edit_menu <<<"$case"
  (
    lang=$case_lang language=$case_file
    source "$here/window_session.sh"
    start_window || fail "the window did not come up"
    for menu in "M_File $file_menu" "M_Edit $edit_menu"; do
      action "${menu%% *}"
      [[ ${answer[text]:-} == "${menu#* }" ]] ||
        fail "LANG=$lang, language file '${language}': the menu ${menu%% *} reads \"${answer[text]:-}\", not \"${menu#* }\""
    done
    echo "LANG=$lang, language file '${language}': ${file_menu}, ${edit_menu}"
  )
done
echo "window language OK"
