// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RouteAllCommand.h"

#include <algorithm>

#include "editor/Selection.h"
#include "model/Ansi.h"
#include "model/Units.h"

namespace tracora {

// Without a board, the layers and endsInPlane keep the defaults of RouteAllSettings.
RouteAllSettings routeAllSettings(const Editor& editor, const RouteSettings& route, const DrcSettings& rules) {
  RouteAllSettings s;
  s.route = route;
  s.viaDiameter = editor.settings.padOuterDiameter;
  s.viaDrill = editor.settings.padDrillDiameter;
  s.clearance = editor.settings.clearance;
  s.rules = rules;
  if (const Board* board = editor.board()) {
    const std::uint8_t active = board->header.activeLayerCode();
    // An active layer that is not copper falls back to C1; the second layer is C2 when the first
    // is C1, else C1. So an active C2 gives C2 and C1.
    s.firstLayer = isCopperLayer(active) ? active : Layer::C1;
    s.secondLayer = s.firstLayer == Layer::C1 ? Layer::C2 : Layer::C1;
    // The header is copied into the callback, so the callback does not see later changes to the
    // board's header.
    s.endsInPlane = [header = board->header](const LayoutObject& pad, int layer) {
      return padEndsInPlane(header, pad, layer);
    };
  }
  return s;
}

RouteAllReport routeAll(Editor& editor, const RouteAllSettings& settings, bool selectionOnly, PlaneProgress* progress) {
  RouteAllReport report;
  Board* board = editor.board();
  if (!board) return report;
  // The plan is computed before anything changes; with selectionOnly set, only the connections
  // openConnections finds in the selection are offered.
  RouteAllResult plan = planAllRoutes(*board, openConnections(*board, selectionOnly), settings, progress);
  report.total = plan.total;
  report.routed = plan.routed.size();
  report.left = std::move(plan.left);
  report.cancelled = plan.cancelled;
  // The selection is cleared on every path, and its former area is returned so the panels and the
  // repaint can follow.
  const Rect selectionArea = clearSelectionFlags(*board);
  if (plan.routed.empty()) {
    // Nothing was routed: only the selection notice goes out and no undo step is recorded.
    editor.selectionChanged({false, selectionArea});
    return report;
  }
  BoardChange change = editor.change();
  size_t added = 0;
  // Each route's tracks and vias are appended, and the routed pair is erased from both pads'
  // connection lists, because a connection is stored in both directions. A pad that is no longer
  // found is skipped.
  for (PlannedRoute& r : plan.routed) {
    for (LayoutObject& o : r.objects) {
      change.append(std::move(o));
      ++added;
    }
    if (LayoutObject* pa = board->objects.find(r.a)) std::erase(change.modify(*pa).connections, r.b);
    if (LayoutObject* pb = board->objects.find(r.b)) std::erase(change.modify(*pb).connections, r.a);
  }
  // Connections the board already joined lose only their rubberband: a change.
  if (added) change.name(UndoAction::Add, added);
  // The step is named as an Add only when objects were appended; a step that only removes
  // rubberbands is finished without that name.
  change.finish();
  return report;
}

// An unknown id gives "?". The part's text is taken from the first ID text of the pad's component.
QString padLabel(const Board& board, ObjectId id) {
  const LayoutObject* pad = board.objects.find(id);
  if (!pad) return QStringLiteral("?");
  QString part;
  if (pad->component)
    for (const LayoutObject& o : board.objects)
      if (o.isIdText() && o.component == pad->component) {
        part = fromAnsi(o.text);
        break;
      }
  const QString name = fromAnsi(pad->name);
  // With part "R1" and pad name "2" the label is "R1.2"; with only a part it is "R1". A pad with
  // only a name, or with neither, is shown by its position in mm from the board origin with three
  // decimals, for example "(12.500; 3.000)".
  if (!part.isEmpty() && !name.isEmpty()) return part + QLatin1Char('.') + name;
  if (!part.isEmpty()) return part;
  return QStringLiteral("(%1; %2)")
      .arg((double(pad->x) - board.header.originX) / kUnitsPerMm, 0, 'f', 3)
      .arg((double(pad->y) - board.header.originY) / kUnitsPerMm, 0, 'f', 3);
}

QStringList routeAllReportLines(const Board& board, const RouteAllReport& report, Language l) {
  QStringList lines;
  for (const LeftConnection& c : report.left) {
    QString why;
    switch (c.reason) {
      case RouteLeftReason::NoPath: why = textIn(l, "kein Weg", "no path", "aucun chemin"); break;
      case RouteLeftReason::BlockedByPart: {
        why = textIn(l, "von einem Bauteil eingeschlossen", "blocked by a part", "bloqué par un composant");
        QString part;
        // When the planner names a blocking component, its ID text is appended in parentheses, as
        // in "blocked by a part (U4)".
        if (c.blockingComponent)
          for (const LayoutObject& o : board.objects)
            if (o.isIdText() && o.component == c.blockingComponent) part = fromAnsi(o.text);
        if (!part.isEmpty()) why += QStringLiteral(" (%1)").arg(part);
        break;
      }
      case RouteLeftReason::OutsideOutline:
        why = textIn(l, "außerhalb der Umrisslinie", "outside the outline", "hors du contour");
        break;
      case RouteLeftReason::NotTried: why = textIn(l, "abgebrochen", "stopped", "interrompu"); break;
    }
    // Each line reads like "R1.2 - C3.1: no path".
    lines << QStringLiteral("%1 - %2: %3").arg(padLabel(board, c.a), padLabel(board, c.b), why);
  }
  return lines;
}

// The counts fill the placeholders in order: 37 and 52 give "routed 37 of 52".
QString routedCountText(size_t routed, size_t total, Language l) {
  return textIn(l, "%1 von %2 verlegt", "routed %1 of %2", "%1 sur %2 routées").arg(routed).arg(total);
}

}  // namespace tracora
