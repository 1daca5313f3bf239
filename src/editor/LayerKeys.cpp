// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LayerKeys.h"

#include <cmath>
#include <set>

#include "editor/Editor.h"
#include "editor/Selection.h"
#include "model/GeometryPoints.h"

namespace tracora {

// Any layer other than C1, inner layers included, gives C1.
int otherOuterCopper(int active) { return active == Layer::C1 ? Layer::C2 : Layer::C1; }

// Cycles S1 → S2 → O → S1; any other layer starts at S1.
int nextSilkscreenOrOutline(int active) {
  if (active == Layer::S1) return Layer::S2;
  if (active == Layer::S2) return Layer::O;
  return Layer::S1;
}

void activateLayer(Editor& editor, int layer) {
  Board* board = editor.board();
  if (!board || !isValidLayer(layer)) return;
  // Layers are numbered from 1, so the flag sits at layer - 1; activating a layer also shows it.
  board->header.layerVisible[size_t(layer - 1)] = 1;
  board->header.activeLayer = std::uint32_t(layer);
  // The draw order and the keep-outs shown follow the active layer.
  editor.selectionChanged();
}

bool showLayer(Editor& editor, int layer, bool visible) {
  Board* board = editor.board();
  if (!board || !isValidLayer(layer)) return false;
  // The active layer cannot be hidden.
  if (!visible && board->header.activeLayerCode() == layer) return false;
  board->header.layerVisible[size_t(layer - 1)] = visible ? 1 : 0;
  if (!visible) {
    for (LayoutObject& o : board->objects) {
      if (o.layer != layer || !o.selected) continue;
      // A via stays on view while any copper layer shows.
      if (o.isVia() && onVisibleLayer(board->header, o)) continue;
      setSelected(o, false);
    }
  }
  editor.selectionChanged();
  return true;
}

bool toggleGroundPlane(Editor& editor) {
  Board* board = editor.board();
  if (!board) return false;
  const int layer = board->header.activeLayerCode();
  if (!isCopperLayer(layer)) return false;
  // The flag is toggled on the header directly rather than through a BoardChange, so the project
  // is marked modified and the edit is noted by hand.
  std::uint8_t& on = board->header.groundPlane[size_t(layer - 1)];
  on = on ? 0 : 1;
  editor.project().modified = true;
  editor.noteEdit();
  editor.selectionChanged();
  return true;
}

bool setPlaneNet(Editor& editor, int layer, const std::string& net) {
  Board* board = editor.board();
  // An unchanged net records nothing.
  if (!board || !isCopperLayer(layer) || board->header.planeNetOf(layer) == net) return false;
  editor.change().setPlaneNet(layer, net);
  return true;
}

std::vector<std::string> boardNetNames(const Board& board) {
  std::set<std::string> names;
  // The set drops duplicates and sorts the names.
  for (const LayoutObject& o : board.objects)
    if (o.isPadLike() && !o.net.empty()) names.insert(o.net);
  return {names.begin(), names.end()};
}

PointF arrowStep(const BoardHeader& header, const KeyEvent& key) {
  double step = header.grid;
  // CTRL takes precedence over SHIFT: a tenth of the grid, else a half. With y upwards, Up is
  // positive.
  if (key.ctrl) step /= 10;
  else if (key.shift) step /= 2;
  switch (key.key) {
    case Key::Left: return {float(-step), 0};
    case Key::Right: return {float(step), 0};
    case Key::Up: return {0, float(step)};
    case Key::Down: return {0, float(-step)};
    default: return {0, 0};
  }
}

bool trackEndsAt(const Board& board, int layer, PointF p) {
  for (const LayoutObject& o : board.objects) {
    if (o.type != Kind::Track || o.layer != layer || o.points.empty()) continue;
    for (PointF end : {o.points.front(), o.points.back()})
      if (std::fabs(double(end.x) - p.x) <= 100 && std::fabs(double(end.y) - p.y) <= 100) return true;
  }
  return false;
}

bool placeLayerVia(Editor& editor, PointF p, const std::function<bool()>& confirm) {
  Board* board = editor.board();
  if (!board) return false;
  for (const LayoutObject& o : board->objects) {
    if (o.type != Kind::Pad || !isCopperLayer(o.layer)) continue;
    // A pad counts as hit within size1 of its centre; the first pad hit decides.
    if (distance({o.x, o.y}, toPointD(p)) > o.size1) continue;
    // An existing via is kept as it is: no second via on top of it.
    if (o.via) return false;
    if (confirm && !confirm()) return false;
    const ObjectId id = o.id();
    BoardChange change = editor.change();
    // viaChain 2 marks a converted pad, which undoLayerVia turns back by clearing the flag.
    change.modify(*board->objects.find(id)).via = 1;
    editor.viaChain = 2;
    editor.viaObject = id;
    return true;
  }
  const ToolValues& t = editor.settings;
  const std::uint8_t layer = board->header.activeLayerCode();
  // On a layer that is not copper the via goes on C1.
  LayoutObject pad = LayoutObject::makePad(p, isCopperLayer(layer) ? layer : std::uint8_t(Layer::C1), t.padForm,
                                           t.padDrillDiameter / 2.0f, t.padOuterDiameter / 2.0f);
  pad.via = 1;
  pad.clearance = t.clearance;
  BoardChange change = editor.change();
  editor.viaObject = change.append(std::move(pad)).id();
  // viaChain 1 marks a new pad, which undoLayerVia removes.
  editor.viaChain = 1;
  return true;
}

bool undoLayerVia(Editor& editor) {
  Board* board = editor.board();
  const int chain = editor.viaChain;
  // Cleared before any check, so an undo never repeats.
  editor.viaChain = 0;
  if (!board || chain == 0) return false;
  const long index = board->objects.indexOf(editor.viaObject);
  editor.viaObject = {};
  // The object is gone from the board, so there is nothing to undo.
  if (index < 0) return false;
  BoardChange change = editor.change();
  if (chain == 1)
    change.removeAt({size_t(index)});
  else
    change.modify(size_t(index)).via = 0;
  return true;
}

}  // namespace tracora
