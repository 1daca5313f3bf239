#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The steps of "Your first board" through the real window, as the guide
# tells them: sourced after window_session.sh (English locale, 1366x768, the
# default panels) by the window test and by the screenshot script. Controls,
# menu items and dialog fields are found by their object names through the
# window's probe; each step waits for the state it needs. The board itself
# is found on the screen by its outline. `shot NAME` runs after each step
# worth a picture; it does nothing unless the caller defines it first.
type -t shot >/dev/null || shot() { :; }

# --- where the board lies on the screen ---
board_w=40 board_h=30

# The outline's box in screen pixels (board_px: left top right bottom): on
# the dark drawing area it is the largest light shape of about the board's
# proportions.
board_shows() {
  local canvas box
  widget PaintBox1
  canvas=${answer[shown]:-}
  read -r -a canvas <<<"$canvas"
  ((${#canvas[@]} == 4 && canvas[2] > 0)) || return 1
  x import -window root "$work/screen.png"
  # Above the grid's major lines, which would join the outline otherwise.
  box=$(convert "$work/screen.png" -crop "${canvas[2]}x${canvas[3]}+${canvas[0]}+${canvas[1]}" +repage \
          -colorspace gray -threshold 60% -negate \
          -define connected-components:verbose=true -define connected-components:area-threshold=1000 \
          -connected-components 4 null: |
        awk -v all="${canvas[2]}x${canvas[3]}+0+0" -v x0="${canvas[0]}" -v y0="${canvas[1]}" '
          $NF == "gray(0)" && $2 != all {
            split($2, g, /[x+]/); if (g[1] * g[2] > best) { best = g[1] * g[2]
              box = x0 + g[3] " " y0 + g[4] " " x0 + g[3] + g[1] - 1 " " y0 + g[4] + g[2] - 1 } }
          END { print box }')
  read -r -a board_px <<<"$box"
  ((${#board_px[@]} == 4 && board_px[2] - board_px[0] > 100)) || return 1
  # 40 x 30 mm: the width a third more than the height, give or take a pixel or two.
  awk -v w="$((board_px[2] - board_px[0]))" -v h="$((board_px[3] - board_px[1]))" -v bw="$board_w" -v bh="$board_h" \
    'BEGIN { exit !((w * bh - h * bw) ^ 2 <= (3 * bw) ^ 2) }'
}
find_board() {
  pointer_away
  until_true "the board outline to show on the drawing area" board_shows
}

# Screen pixel of a point given in mm from the outline's lower left corner;
# in `px`.
pixel_at() {
  px=($(awk -v x="$1" -v y="$2" -v l="${board_px[0]}" -v t="${board_px[1]}" -v r="${board_px[2]}" \
            -v b="${board_px[3]}" -v w="$board_w" -v h="$board_h" \
            'BEGIN { printf "%d %d\n", l + x * (r - l) / w + 0.5, b - y * (b - t) / h + 0.5 }'))
}

# --- the steps ---

# File > New with a rectangular outline, then Options > Zoom board.
new_board() {
  focus_main
  key ctrl+n
  wait_dialog "New board"
  click_widget SB_Rectangle  # "Working-space with rectangle PCB outline"
  shot new-board-dialog
  fill E_Name "$1"
  fill SE_Width "$board_w"
  fill SE_Height "$board_h"
  fill SE_Distance 5  # from the working space
  key Return
  wait_closed NewBoardDlg
  menu_item M_Options M_ZoomBoard
  find_board
  shot new-board
}

# Chooses MACRO in FOLDER of the macro library's tree: the folder's row,
# opened by the Right key, then the macro's row. A click on a chosen row
# would rename it after a moment: Esc ends that.
row_shows() { ask item "TV_Makros $1"; [[ ${answer[visible]:-} == 1 ]]; }
row_current() { ask item "TV_Makros $1"; [[ ${answer[current]:-} == 1 ]]; }
choose_macro() {
  until_true "the folder \"$1\" in the macro library" row_shows "$1"
  middle
  click_at "${mid[@]}"
  until_true "the folder \"$1\" to be chosen" row_current "$1"
  key Escape Right
  until_true "the macro \"$2\" in the macro library" row_shows "$2"
  middle
  click_at "${mid[@]}"
  until_true "the macro \"$2\" to be chosen" row_current "$2"
  key Escape
}

# Drags the preview of the chosen macro onto the board, its middle at X Y
# mm, and gives the component ID and VALUE in the dialog that follows.
drag_macro() {
  local x_mm=$1 y_mm=$2 id=$3 value=$4
  pixel_at "$x_mm" "$y_mm"
  until_true "the macro's preview to show" usable_widget PB_Preview
  middle
  local from_x=${mid[0]} from_y=${mid[1]}
  act mousemove "$from_x" "$from_y"
  act mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    act mousemove "$((from_x + (px[0] - from_x) * step / 8))" "$((from_y + (px[1] - from_y) * step / 8))"
    sleep 0.05  # the drag's own pace, as a hand moves
  done
  act mouseup 1
  wait_dialog "Component"
  fill E_Bez "$id"
  fill E_Wert "$value"
  shot "component-$id"
  key Return
  wait_closed BezWertDlg
}

# File > Save as for a new project, Save for a named one (which must then
# change on disk).
save_project() {
  focus_main
  if [[ ! -e $1 ]]; then
    key ctrl+s
    wait_dialog "Save as"
    answer_file "$1"
    return
  fi
  cp "$1" "$work/saved-before"
  key ctrl+s
  until_true "the project to be saved" file_changed "$1" "$work/saved-before"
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
  click_at "${px[@]}"
  key Escape
  until_true "Edit mode" is_checked SB_Standard
}

# In Connection mode: a click on each pad draws the connection.
connect_pads() {
  focus_main
  until_true "Connection mode" is_checked SB_Connect
  pixel_at "$1" "$2"
  local from=("${px[@]}")
  pixel_at "$3" "$4"
  click_at "${from[@]}"
  act mousemove "$(((from[0] + px[0]) / 2))" "$(((from[1] + px[1]) / 2))"
  click_at "${px[@]}"
  shot connection
  key Escape
  until_true "Edit mode after the connection" is_checked SB_Standard
}

# Autoroute mode: a click on the connection halfway between its pads; the
# route is an edit of the board, which puts the check's verdict out of date.
verdict_out_of_date() {
  widget L_DRC
  [[ ${answer[text]:-} == "Board changed since the check: run it again" && ${answer[busy]:-} == 0 ]]
}
autoroute() {
  focus_canvas
  mode_key a SB_AutoRoute
  pixel_at "$(awk -v a="$1" -v b="$3" 'BEGIN { print (a + b) / 2 }')" "$(awk -v a="$2" -v b="$4" 'BEGIN { print (a + b) / 2 }')"
  act mousemove "${px[@]}"
  click_at "${px[@]}"
  until_true "the autorouter to route the connection" verdict_out_of_date
  shot autoroute
  key Escape
}

# Options > DRC-Panel beside the default panels, and the board zoomed to the
# narrower drawing area.
open_check() {
  menu_item M_Options M_DrcPanel
  until_true "the DRC panel to show" usable_widget B_Komplett
  menu_item M_Options M_ZoomBoard
  find_board
}

# "Complete..." checks the whole board; the verdict at the top of the panel
# must be in sight and name the outcome. `findings`: the list's rows.
verdict_given() {
  widget L_DRC
  local text=${answer[text]:-} rect=${answer[rect]:-} shown=${answer[shown]:-}
  [[ -n $text && $text != "DRC running..." && $text != "$verdict_before" && ${answer[busy]:-} == 0 ]] || return 1
  verdict=$text
  [[ $rect == "$shown" ]] || fail "the verdict \"$text\" is not in sight: $shown of $rect shows"
}
check_board() {
  until_true "the window to finish its work" not_busy
  widget L_DRC
  verdict_before=${answer[text]:-}
  click_widget B_Komplett
  until_true "the check's verdict" verdict_given
  widget LB_DRC
  findings=${answer[rows]:-}
  [[ -n $findings ]] || fail "the DRC panel has no list of findings"
  if ((findings)); then
    [[ $verdict == "$findings Entries" ]] || fail "the verdict \"$verdict\" does not count $findings findings"
  else
    [[ $verdict == "No findings" ]] || fail "the verdict \"$verdict\" on a clean check is not \"No findings\""
  fi
  echo "check: $verdict"
  pointer_away
  shot "$1"
}

# File > Export > Gerber Export...: copper, silkscreen, outline and solder
# mask of both sides (ticked as they hold objects) into the project's folder
# under the project's name.
gerber_written() { [[ -s $out/blinker_copper_top.gbr && -s $out/blinker_copper_bottom.gbr ]]; }
export_gerber() {
  focus_main
  click_action M_File
  click_action M_Export
  click_action M_GerberExport
  wait_dialog "Gerber Export"
  click_widget OKBtn  # "Create Gerber files..."
  until_true "the Gerber files to be written" gerber_written
  until_true "the export to finish" not_busy
  shot gerber-export
  key Escape
  wait_closed TGerberDlg
}

# File > Export > Drill data (Excellon)...: the options as they are, then
# the file.
export_drill() {
  focus_main
  click_action M_File
  click_action M_Export
  click_action M_DrillData
  wait_dialog "Drill data (Excellon)"
  key Return
  wait_dialog "Drill data (Excellon)" 1 "$dialog"
  answer_file "$1"
}

# File > Export > Component list / Pick & Place...: the through-hole parts
# too, then Export... and the file.
export_parts() {
  focus_main
  click_action M_File
  click_action M_Export
  click_action M_ExportComponents
  wait_dialog "Component-Data Export"
  widget CB_TH
  [[ ${answer[checked]:-} == 1 ]] || click_widget CB_TH  # "Throughhole-Components"
  until_true "the through-hole parts to be ticked" is_checked CB_TH
  shot part-list
  click_widget B_Exportieren  # "Export..."
  wait_dialog "Component-Data Export" 2
  answer_file "$1"
  wait_dialog "Component-Data Export"
  key Escape
  wait_closed TBT_ExportDlg
}
