#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The steps of "Your first board" through the real window, as the guide
# tells them: sourced after window_session.sh (English, 1366x768) by the
# window test and by the screenshot script. Menus are reached by their keys,
# dialogs by their own titles and places; the board is found on the screen
# by its outline. `shot NAME` runs after each step worth a picture; it does
# nothing unless the caller defines it first.
type -t shot >/dev/null || shot() { :; }

# Places in the docked macro library, window pixels at 1366x768: any row of
# its tree, the middle of its preview.
macro_tree=(1100 250)
macro_preview=(1164 530)

fail() {
  echo "FAIL: $*" >&2
  cat "$work/app.log" >&2
  [[ -n ${fail_shot:-} ]] && x import -window root "$fail_shot"
  exit 1
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended"; }
act() {
  alive
  x xdotool "$@"
  sleep 0.2
}
at() { act mousemove --window "$window" "$1" "$2"; }
click() { at "$1" "$2"; act click "${3:-1}"; }
key() { act key "$@"; }
type_text() { act type --delay 30 "$1"; }
# Without a window manager nobody hands the keys back after a dialog.
focus_main() { act windowfocus --sync "$window"; }
menu() { focus_main; key "$@"; }

# Waits until COUNT top-level windows are titled TITLE (exactly), the
# newest of them other than the window BEFORE; its id in `dialog`, the keys
# given to it.
wait_dialog() {
  local title count=${2:-1} before=${3:-} ids
  title=$(sed 's/[][()|.*+?^$\\{}]/\\&/g' <<<"$1")
  dialog=
  for _ in $(seq 150); do
    ids=$(x xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | sort -n || true)
    if [[ -n $ids ]] && (($(wc -l <<<"$ids") >= count)) && [[ $(tail -n1 <<<"$ids") != "$before" ]]; then
      dialog=$(tail -n1 <<<"$ids")
      sleep 0.5
      act windowfocus --sync "$dialog"
      return 0
    fi
    sleep 0.1
  done
  fail "the dialog \"$1\" did not open"
}
in_dialog() { act mousemove --window "$dialog" "$1" "$2"; act click 1; }
# A click LEFT and UP pixels from the dialog's lower right corner, where its
# buttons stay however its content grows.
in_dialog_corner() {
  local WIDTH HEIGHT
  eval "$(x xdotool getwindowgeometry --shell "$dialog" | grep -E '^(WIDTH|HEIGHT)=')"
  in_dialog "$((WIDTH - $1))" "$((HEIGHT - $2))"
}
# A file dialog's name field has the keys: the whole path, then Return.
answer_file() {
  key ctrl+a
  type_text "$1"
  key Return
  for _ in $(seq 100); do [[ -s $1 ]] && return 0; sleep 0.1; done
  fail "$1 was not written"
}

# --- where the board lies on the screen ---
board_w=40 board_h=30

# The outline's box in window pixels (board_px: left top right bottom): on
# the dark working space it is the largest light shape.
find_board() {
  at 5 "$((screen_h - 5))"
  x import -window root "$work/screen.png"
  local box
  # Above the grid's major lines, which would join the outline otherwise.
  box=$(convert "$work/screen.png" -colorspace gray -threshold 60% -negate \
          -define connected-components:verbose=true -define connected-components:area-threshold=1000 \
          -connected-components 4 null: |
        awk -v all="${screen_w}x${screen_h}+0+0" '$NF == "gray(0)" && $2 != all {
          split($2, g, /[x+]/); if (g[1] * g[2] > best) { best = g[1] * g[2]; box = g[3] " " g[4] " " g[3] + g[1] - 1 " " g[4] + g[2] - 1 } }
          END { print box }')
  read -r -a board_px <<<"$box"
  ((${#board_px[@]} == 4 && board_px[2] - board_px[0] > 100)) || fail "the board outline is not on the screen"
}

# The DRC panel's list of findings (drc_list: left top width height): the
# largest white shape in the right quarter of the window, a selected row's
# highlight taken as white.
find_drc_list() {
  x import -window root "$work/screen.png"
  read -r -a drc_list <<<"$(convert "$work/screen.png" -fuzz 3% -fill white -opaque 'rgb(48,140,198)' \
      -fill black +opaque white \
      -define connected-components:verbose=true -define connected-components:area-threshold=100 \
      -connected-components 4 null: |
    awk -v x0="$((screen_w * 3 / 4))" '$NF != "srgb(0,0,0)" { split($2, g, /[x+]/)
      if (g[3] >= x0 && g[1] * g[2] > best) { best = g[1] * g[2]; box = g[3] " " g[4] " " g[1] " " g[2] } }
      END { print box }')"
  ((${#drc_list[@]} == 4)) || fail "the DRC panel's list is not on the screen"
}

# Window pixel of a point given in mm from the outline's lower left corner;
# in `px`.
pixel_at() {
  px=($(awk -v x="$1" -v y="$2" -v l="${board_px[0]}" -v t="${board_px[1]}" -v r="${board_px[2]}" \
            -v b="${board_px[3]}" -v w="$board_w" -v h="$board_h" \
            'BEGIN { printf "%d %d\n", l + x * (r - l) / w + 0.5, b - y * (b - t) / h + 0.5 }'))
}

# --- the steps ---

# File > New with a rectangular outline, then Options > Zoom board.
new_board() {
  local name=$1
  click "$((screen_w / 3))" "$((screen_h / 2))"
  key Escape
  key ctrl+n
  wait_dialog "New board"
  in_dialog 242 50  # "Working-space with rectangle PCB outline"
  shot new-board-dialog
  in_dialog 334 107  # Name
  key ctrl+a
  type_text "$name"
  for value in "$board_w" "$board_h" 5; do  # width, height, distance from the working space
    key Tab ctrl+a
    type_text "$value"
  done
  key Return
  sleep 0.5
  menu alt+o
  key b  # Zoom board
  sleep 0.5
  find_board
  shot new-board
}

# Opens FOLDER in the macro tree and chooses MACRO by typing their names.
# A click on the chosen row would rename it after a moment: Esc ends that,
# Home starts the search at the top.
choose_macro() {
  click "${macro_tree[@]}"
  sleep 1
  key Escape Home
  type_text "$1"
  key Right Down
  sleep 1
  type_text "$2"
  sleep 1
}

# Drags the preview of the chosen macro onto the board, its middle at X Y
# mm, and gives the component ID and VALUE in the dialog that follows.
drag_macro() {
  local x_mm=$1 y_mm=$2 id=$3 value=$4
  pixel_at "$x_mm" "$y_mm"
  act mousemove --window "$window" "${macro_preview[@]}"
  act mousedown 1
  local from_x=${macro_preview[0]} from_y=${macro_preview[1]}
  for step in 1 2 3 4 5 6 7 8; do
    act mousemove --window "$window" "$((from_x + (px[0] - from_x) * step / 8))" "$((from_y + (px[1] - from_y) * step / 8))"
  done
  act mouseup 1
  wait_dialog "Component"
  in_dialog 162 20  # ID
  key ctrl+a
  type_text "$id"
  in_dialog 162 48  # Value
  key ctrl+a
  type_text "$value"
  shot "component-$id"
  key Return
  sleep 0.5
}

# File > Save as for a new project, Save for a named one.
save_project() {
  menu ctrl+s
  if [[ ! -e $1 ]]; then
    wait_dialog "Save as"
    answer_file "$1"
  fi
  sleep 0.5
}

# The lower left corner of the saved board's outline in units: the largest
# closed track of four sides.
outline_corner() {
  "$saved_objects" "$1" | awk '
    $1 == "track" && NF == 11 && $2 == $10 && $3 == $11 {
      x0 = x1 = $2; y0 = y1 = $3
      for (i = 2; i <= NF; i += 2) {
        if ($i < x0) x0 = $i; if ($i > x1) x1 = $i; if ($(i + 1) < y0) y0 = $(i + 1); if ($(i + 1) > y1) y1 = $(i + 1)
      }
      if ((x1 - x0) * (y1 - y0) > best) { best = (x1 - x0) * (y1 - y0); corner = x0 " " y0 }
    }
    END { print corner }'
}

# The pads of the saved board in mm from the outline's lower left corner,
# one "X Y" a line, in the order they were placed.
saved_pads() {
  local corner
  corner=$(outline_corner "$1")
  "$saved_objects" "$1" | awk -v corner="$corner" '
    BEGIN { split(corner, c, " ") }
    $1 == "pad" || $1 == "smd" { printf "%.4f %.4f\n", ($2 - c[1]) / 10000, ($3 - c[2]) / 10000 }'
}

# The canvas takes the keys: a click on a free corner of the board in Edit
# mode (Esc) changes nothing.
focus_canvas() {
  focus_main
  pixel_at "$((board_w - 3))" 3
  click "${px[@]}"
  key Escape
}

# Connection mode: a click on each pad draws the connection.
connect_pads() {
  focus_canvas
  key c
  pixel_at "$1" "$2"
  local from=("${px[@]}")
  pixel_at "$3" "$4"
  click "${from[@]}"
  at "$(((from[0] + px[0]) / 2))" "$(((from[1] + px[1]) / 2))"
  click "${px[@]}"
  shot connection
  key Escape
}

# Autoroute mode: a click on the connection halfway between its pads.
autoroute() {
  focus_canvas
  key a
  sleep 0.5
  pixel_at "$(awk -v a="$1" -v b="$3" 'BEGIN { print (a + b) / 2 }')" "$(awk -v a="$2" -v b="$4" 'BEGIN { print (a + b) / 2 }')"
  at "${px[@]}"
  sleep 0.3
  act click 1
  sleep 2
  shot autoroute
  key Escape
}

# Options > DRC-Panel, the macro library hidden and the board zoomed to the
# wider drawing area.
open_check() {
  menu alt+o
  key Down Down Down Return  # DRC-Panel
  menu alt+o
  key Down Return  # Macro-Library off
  sleep 0.5
  menu alt+o
  key b  # Zoom board
  sleep 0.5
  find_board
}

# "Complete..." checks the whole board; `findings` says whether its list
# shows any (dark text on the white list).
check_board() {
  find_drc_list
  # "Complete..." lies two rows above the list of findings.
  click "$((drc_list[0] + 61))" "$((drc_list[1] - 47))"
  sleep 2
  at 5 "$((screen_h - 5))"
  shot "$1"
  x import -window root "$work/screen.png"
  findings=$(convert "$work/screen.png" -crop "${drc_list[2]}x${drc_list[3]}+${drc_list[0]}+${drc_list[1]}" \
               -colorspace gray -threshold 50% -format '%[fx:mean < 0.999 ? 1 : 0]' info:)
}

# File > Export > Gerber Export...: copper, silkscreen, outline and solder
# mask of both sides (ticked as they hold objects) into the project's folder
# under the project's name.
export_gerber() {
  menu alt+f
  key x g
  wait_dialog "Gerber Export"
  # The layers that hold objects come ticked: C1, C2, S1, O and both solder masks.
  in_dialog_corner 164 23  # "Create Gerber files..."
  sleep 1
  shot gerber-export
  key Escape
}

# File > Export > Drill data (Excellon)...: the options as they are, then
# the file.
export_drill() {
  menu alt+f
  key x d
  wait_dialog "Drill data (Excellon)"
  key Return
  wait_dialog "Drill data (Excellon)" 1 "$dialog"
  answer_file "$1"
}

# File > Export > Component list / Pick & Place... (the last item): the
# through-hole parts too, then Export... and the file.
export_parts() {
  menu alt+f
  key x Up Return
  wait_dialog "Component-Data Export"
  in_dialog 405 350  # "Throughhole-Components"
  shot part-list
  in_dialog_corner 138 23  # "Export..."
  wait_dialog "Component-Data Export" 2
  answer_file "$1"
  key Escape
}
