// SPDX-License-Identifier: GPL-3.0-or-later
#include "cam/MillingJobs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cam/DrillCollection.h"
#include "checks/GroundPlane.h"
#include "checks/ObjectBounds.h"
#include "checks/PlaneNetCopper.h"
#include "model/GeometryContext.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Counts an object for availability unless it is a cutout or a mask-only zone. When only selected
// objects count, unselected ones are skipped too.
bool considered(const LayoutObject& o, bool selectedOnly) {
  if (selectedOnly && !o.selected) return false;
  return !o.cutout && !o.isMaskOnlyZone();
}

// Side index 0 is C1 and 1 is C2. sideIndexOf maps MillSide::None to 0 as well, so callers handle
// None before using it.
int sideLayer(int sideIndex) { return sideIndex == 0 ? Layer::C1 : Layer::C2; }
int sideIndexOf(MillSide s) { return s == MillSide::Bottom ? 1 : 0; }

// Whether the isolation job of layer L mills around o.
bool passesSideFilter(const LayoutObject& o, int layer, bool selectedOnly, const BoardHeader& header,
                      const PlaneNetCopper& netCopper) {
  // Cutouts, bare holes and mask-only zones are never outlined. On a layer with a ground plane on,
  // copper that merges into the plane or joins it with spokes gets no isolation outline either.
  if (!isInPlaneOf(o, layer, header)) return false;
  if (selectedOnly && !o.selected) return false;
  if (o.cutout || o.isBareHole() || o.isMaskOnlyZone()) return false;
  if (header.groundPlaneOn(layer)) {
    if (mergesIntoPlane(o, layer, netCopper)) return false;
    if (hasPlaneSpokes(o, header, layer)) return false;
  }
  return true;
}

bool singleLine(const LayoutObject& text, const MillingSettings& s) {
  // Selected and unselected texts follow separate settings. A single-line text is milled along its
  // strokes instead of being outlined.
  return text.selected ? s.singleLineSelectedTexts : s.singleLineTexts;
}

// The cutter's radius in board units, rounded: a width of 8000 gives 4000.
std::int32_t circleCutRadius(const MillingSettings& s) { return roundToInt32(s.circleCutWidth / 2.0); }

double holeRadius(const Board& board, const DrillHole& hole) {
  // When the hole's pad is found, its size2 is taken as the hole radius; otherwise the radius is
  // half the drill diameter.
  if (const LayoutObject* pad = board.objects.find(hole.pad)) return pad->size2;
  return hole.diameter / 2.0;
}

DrillList holesFor(const Board& board, bool singleTool, DrillRounding rounding, bool selectedOnly) {
  DrillQuery q;
  q.simpleHoles = true;
  q.vias = true;
  q.singleTool = singleTool;
  q.rounding = rounding;
  q.selectedOnly = selectedOnly;
  return collectDrills(board, q);
}

// The union of the extents of the objects that bound the milled area.
struct ContentRect {
  std::int64_t left = 0, bottom = 0, right = 0, top = 0;
};

// Only objects on C1, C2, O and vias set the milled extent, skipping cutouts, bare holes and
// mask-only zones. Inverted (empty) bounds are ignored. With no object left, the rectangle is the
// single point at the frame offset.
ContentRect contentRect(const Board& board, const OutputFrame& frame) {
  const GeometryContext ctx = GeometryContext::forBoard(board.header);
  bool any = false;
  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const LayoutObject& o : board.objects) {
    if (o.layer != Layer::C1 && o.layer != Layer::C2 && o.layer != Layer::O && !o.isVia()) continue;
    if (o.cutout || o.isBareHole() || o.isMaskOnlyZone()) continue;
    const Rect r = bounds(o, ctx);
    if (r.minX > r.maxX || r.minY > r.maxY) continue;
    if (!any) {
      minX = r.minX, minY = r.minY, maxX = r.maxX, maxY = r.maxY;
      any = true;
    } else {
      minX = std::min<std::int64_t>(minX, r.minX);
      minY = std::min<std::int64_t>(minY, r.minY);
      maxX = std::max<std::int64_t>(maxX, r.maxX);
      maxY = std::max<std::int64_t>(maxY, r.maxY);
    }
  }
  // Output coordinates are a shift of board coordinates.
  return {minX + frame.offsetX(), minY + frame.offsetY(), maxX + frame.offsetX(), maxY + frame.offsetY()};
}

// The reflection runs about the content rectangle's own centre, so the mirrored content lands in
// the same place: with left 0 and right 100, x = 30 maps to 70.
struct Mirror {
  MillMirror how = MillMirror::None;
  ContentRect rect;
  OutputPoint operator()(OutputPoint p) const {
    if (how == MillMirror::Horizontal) p.x = rect.left + rect.right - p.x;
    if (how == MillMirror::Vertical) p.y = rect.bottom + rect.top - p.y;
    return p;
  }
};

class JobBuilder {
 public:
  // contentRect reads frame_, so frame_ must stay declared before rect_, which fixes the order
  // they are set up in.
  JobBuilder(const Board& board, const MillingSettings& s, bool camOrigin)
      : board_(board), s_(s), frame_(OutputFrame::forBoard(board.header, camOrigin, false)),
        rect_(contentRect(board, frame_)) {}

  Mirror mirrorFor(MillSide side) const {
    // Jobs without a side, such as the reference holes, are never mirrored.
    if (side == MillSide::None) return {MillMirror::None, rect_};
    return {s_.mirror[size_t(sideIndexOf(side))], rect_};
  }
  OutputPoint out(PointD p) const { return frame_.point(p.x, p.y); }
  OutputPoint out(PointF p) const { return frame_.point(p.x, p.y); }

  static void plunge(std::vector<MillOp>& ops, OutputPoint p) {
    MillOp op;
    op.kind = MillOp::Kind::Plunge;
    op.points = {p};
    ops.push_back(std::move(op));
  }
  static void path(std::vector<MillOp>& ops, std::vector<OutputPoint> pts) {
    MillOp op;
    op.points = std::move(pts);
    ops.push_back(std::move(op));
  }

  void referenceHoles(std::vector<MillOp>& ops) const {
    // The eight positions run clockwise from top left, over the corners and edge midpoints, each
    // pushed out by the reference distance. For a rectangle from 0 to 1000 with a = 100, hole 0 is
    // (-100, 1100) and hole 1 is (500, 1100).
    const std::int64_t a = s_.referenceDistance;
    const ContentRect& r = rect_;
    const std::int64_t cx = r.left + roundToInt64((r.right - r.left) / 2.0);
    const std::int64_t cy = r.bottom + roundToInt64((r.top - r.bottom) / 2.0);
    const OutputPoint at[8] = {{r.left - a, r.top + a},    {cx, r.top + a},         {r.right + a, r.top + a},
                               {r.right + a, cy},          {r.right + a, r.bottom - a}, {cx, r.bottom - a},
                               {r.left - a, r.bottom - a}, {r.left - a, cy}};
    for (int i = 0; i < 8; ++i)
      if (s_.referenceHoles[size_t(i)]) plunge(ops, at[i]);
  }

  void isolation(MillingJobPaths& job, MillingRun& run, MillingProgress* progress) const {
    const int si = sideIndexOf(job.job.side);
    const int layer = sideLayer(si);
    const Mirror mirror = mirrorFor(job.job.side);
    const std::vector<const LayoutObject*> objects = isolationObjects(board_, s_, layer);
    if (!objects.empty()) {
      MillingOutlineOptions options;
      options.width = s_.width;
      options.overlap = s_.overlap;
      options.passes = s_.passes;
      MillingOutlineResult outlines = millingOutlines(objects, options, progress);
      // On cancel, nothing of this job is kept; computeMillingJobs sees run.cancelled and returns
      // before appending it.
      if (outlines.cancelled) {
        run.cancelled = true;
        return;
      }
      run.droppedSlivers += outlines.droppedSlivers;
      if (progress) progress->step(MillingStep::Sort, 0, 1);
      std::vector<std::vector<OutputPoint>> output, plotter;
      output.reserve(outlines.outlines.size());
      for (const MillingOutline& o : outlines.outlines) {
        std::vector<OutputPoint> pts;
        pts.reserve(o.size());
        // The outlines are in board coordinates: they are shifted into the output frame, then
        // mirrored. The plotter copy is scaled to HPGL units, so sorting and collinearity are
        // judged at the plotter's resolution.
        for (IntPoint p : o) pts.push_back(mirror({p.x + frame_.offsetX(), p.y + frame_.offsetY()}));
        std::vector<OutputPoint> pp;
        pp.reserve(pts.size());
        for (OutputPoint p : pts) pp.push_back(hpglPoint(p, s_.scale));
        output.push_back(std::move(pts));
        plotter.push_back(std::move(pp));
      }
      // Both lists are reordered and rotated in step, so entry i of each list is still the same
      // outline.
      sortOutlinesForTravel(plotter, output);
      for (size_t i = 0; i < output.size(); ++i) {
        dropCollinear(plotter[i], output[i]);
        if (output[i].empty()) continue;
        // The first point is appended again to close the ring, which dropCollinear left open.
        output[i].push_back(output[i].front());
        path(job.ops, std::move(output[i]));
      }
      // The preview keeps the unshifted, unmirrored board-coordinate outlines.
      for (MillingOutline& o : outlines.outlines) run.preview.push_back(std::move(o));
      run.previewWidth = s_.width;
    }
    // Single-line texts on this side are milled as open stroke paths. A stroke of fewer than two
    // points draws nothing and is skipped.
    for (const LayoutObject& o : board_.objects) {
      if (o.type != Kind::Text || o.layer != layer) continue;
      if (s_.selectedOnly && !o.selected) continue;
      if (!singleLine(o, s_)) continue;
      for (const TextStroke& stroke : o.strokes) {
        if (stroke.points.size() < 2) continue;
        std::vector<OutputPoint> pts;
        for (PointF p : stroke.points) pts.push_back(mirror(out(p)));
        path(job.ops, std::move(pts));
      }
    }
    // Centre punching marks every hole at its exact, unrounded centre with a single plunge.
    if (s_.centrePunch[size_t(si)]) {
      for (const DrillTool& tool : holesFor(board_, true, DrillRounding::Exact, s_.selectedOnly)) {
        for (const DrillHole& h : tool.holes) plunge(job.ops, mirror(out(h.centre)));
        // A slot is marked at both ends of its centre line, where it is drilled.
        for (const DrillSlot& slot : tool.drilledSlots) {
          plunge(job.ops, mirror(out(slot.start)));
          plunge(job.ops, mirror(out(slot.end)));
        }
      }
    }
  }

  void holesOneTool(MillingJobPaths& job) const {
    const Mirror mirror = mirrorFor(job.job.side);
    const std::int32_t rc = circleCutRadius(s_);
    for (const DrillTool& tool : holesFor(board_, true, DrillRounding::TenthMm, s_.selectedOnly)) {
      for (const DrillHole& h : tool.holes) {
        const OutputPoint p = mirror(out(h.centre));
        if (s_.drillMode != MillDrillMode::CircleCut) {
          plunge(job.ops, p);
          continue;
        }
        // In circle-cut mode, the tool centre circles at the hole radius minus the cutter radius.
        // A 5000 radius with an 8000-wide cutter gives 1000. A negative radius leaves the hole
        // out.
        const std::int64_t r = roundToInt64(holeRadius(board_, h) - rc);
        if (r < 0) continue;
        // A circle too small to register in plotter units becomes a plunge: r = 100 at scale 0
        // gives 0.39, which rounds to 0.
        if (roundToInt64(double(r) * hpglFactor(s_.scale)) == 0) {
          plunge(job.ops, p);
          continue;
        }
        MillOp op;
        op.kind = MillOp::Kind::Circle;
        op.points = {p};
        op.radius = r;
        job.ops.push_back(std::move(op));
      }
      if (s_.drillMode == MillDrillMode::CircleCut)
        slotOutlines(job, tool, mirror, rc);
      else
        slotPaths(job, tool, mirror);
    }
  }

  // A slot is milled along its centre line by the tool of its width.
  template <class Mirror>
  void slotPaths(MillingJobPaths& job, const DrillTool& tool, const Mirror& mirror) const {
    for (const DrillSlot& s : tool.drilledSlots) path(job.ops, {mirror(out(s.start)), mirror(out(s.end))});
  }

  // Cut with a smaller tool, a slot is milled round its outline as a hole
  // round its circle: the tool's centre runs the tool radius inside the
  // slot's edge; a slot as narrow as the tool along its centre line, one
  // narrower not at all.
  template <class Mirror>
  void slotOutlines(MillingJobPaths& job, const DrillTool& tool, const Mirror& mirror, std::int32_t rc) const {
    for (const DrillSlot& s : tool.drilledSlots) {
      const LayoutObject* pad = board_.objects.find(s.pad);
      // Unlike the job count in buildMillingJobs, a slot without a found pad is still cut here,
      // using half the tool diameter.
      const double r = roundHalfEven((pad ? double(pad->size2) : tool.diameter / 2.0) - rc);
      if (r < 0) continue;
      if (roundToInt64(r * hpglFactor(s_.scale)) == 0) {
        path(job.ops, {mirror(out(s.start)), mirror(out(s.end))});
        continue;
      }
      const PointD a = toPointD(s.start), b = toPointD(s.end);
      const double along = std::atan2(b.y - a.y, b.x - a.x);
      // The segment count for each half circle grows with the radius: r = 25000 gives 25000 /
      // 10000 = 2, halved to 1, plus 15, so 16.
      const int n = int(std::max<std::int64_t>(0, std::int64_t(r) / 10000)) / 2 + 15;  // per half circle
      std::vector<OutputPoint> pts;
      // The path is a stadium: a half circle round the end b starting 90° clockwise of the slot's
      // direction, then one round a starting 90° anticlockwise. The straight sides are the jumps
      // between them.
      for (const auto& [end, from] : {std::pair{b, along - std::numbers::pi / 2}, std::pair{a, along + std::numbers::pi / 2}})
        for (int i = 0; i <= n; ++i) {
          const double t = from + std::numbers::pi * i / n;
          pts.push_back(mirror(out(PointD{end.x + r * std::cos(t), end.y + r * std::sin(t)})));
        }
      pts.push_back(pts.front());
      path(job.ops, std::move(pts));
    }
  }

  void holesOfDiameter(MillingJobPaths& job) const {
    const Mirror mirror = mirrorFor(job.job.side);
    const DrillList tools = holesFor(board_, false, DrillRounding::TenthMm, s_.selectedOnly);
    // job.tool indexes the same per-diameter list that buildMillingJobs counted; an index out of
    // range leaves the job empty.
    if (job.job.tool < 0 || size_t(job.job.tool) >= tools.size()) return;
    for (const DrillHole& h : tools[size_t(job.job.tool)].holes) plunge(job.ops, mirror(out(h.centre)));
    slotPaths(job, tools[size_t(job.job.tool)], mirror);
  }

  void contour(MillingJobPaths& job) const {
    const Mirror mirror = mirrorFor(job.job.side);
    for (const LayoutObject& o : board_.objects) {
      if (o.layer != Layer::O) continue;
      if (s_.selectedOnly && !o.selected) continue;
      if (o.type == Kind::Track && o.points.size() >= 2) {
        std::vector<OutputPoint> pts;
        for (PointF p : o.points) pts.push_back(mirror(out(p)));
        path(job.ops, std::move(pts));
      } else if (o.type == Kind::Circle) {
        // The milled radius is midway between size2 and size1: 10000 and 12000 give 11000.
        const double r = roundHalfEven(o.size2 + (double(o.size1) - o.size2) / 2);
        const int n = int(std::max<std::int64_t>(0, std::int64_t(r) / 10000)) + 30;
        // Angles are stored in thousandths of a degree.
        const double alpha = o.startAngle() / 1000.0;
        double beta = o.stopAngle() / 1000.0;
        // Equal start and stop angles mean a full circle.
        if (beta == alpha) beta = alpha + 360;
        double sweep = std::abs(alpha - beta);
        // A start past the stop wraps through 0°: 270 to 90 sweeps 360 - 180 = 180, anticlockwise
        // from 270.
        if (alpha > beta) sweep = 360 - sweep;
        std::vector<OutputPoint> pts;
        for (int i = 0; i <= n; ++i) {
          const double a = (alpha + sweep * i / n) * std::numbers::pi / 180.0;
          pts.push_back(mirror(out(PointD{roundHalfEven(o.x + r * std::cos(a)), roundHalfEven(o.y + r * std::sin(a))})));
        }
        path(job.ops, std::move(pts));
      }
    }
  }

 private:
  const Board& board_;
  const MillingSettings& s_;
  OutputFrame frame_;
  ContentRect rect_;
};

}  // namespace

MillingAvailability millingAvailability(const Board& board, bool selectedOnly) {
  MillingAvailability a;
  for (const LayoutObject& o : board.objects) {
    const bool millLayer = isCopperLayer(o.layer) || o.layer == Layer::O;
    // anySelectable is set by any selected copper or outline-layer object that is neither a cutout
    // nor a mask-only zone.
    if (millLayer && o.selected && !o.cutout && !o.isMaskOnlyZone()) a.anySelectable = true;
  }
  // A request for selected objects only falls back to the whole board when nothing usable is
  // selected.
  const bool onlySelected = selectedOnly && a.anySelectable;
  const PlaneNetCopper netCopper = PlaneNetCopper::of(board);
  for (const LayoutObject& o : board.objects) {
    if (!considered(o, onlySelected)) continue;
    // A copper pad with a positive size2 counts as drilled.
    if (o.type == Kind::Pad && isCopperLayer(o.layer) && o.size2 > 0) a.holes = true;
    if (o.layer == Layer::O && (o.type == Kind::Track || o.type == Kind::Circle)) a.contour = true;
    for (int si = 0; si < 2; ++si) {
      if (passesSideFilter(o, sideLayer(si), onlySelected, board.header, netCopper)) a.sideWork[size_t(si)] = true;
      // Texts are noted per side, selected and unselected apart; hidden component texts are
      // ignored.
      if (o.type == Kind::Text && o.layer == sideLayer(si) && !o.isHiddenComponentText())
        (o.selected ? a.selectedText : a.unselectedText)[size_t(si)] = true;
    }
  }
  return a;
}

std::vector<const LayoutObject*> isolationObjects(const Board& board, const MillingSettings& s, int layer) {
  std::vector<const LayoutObject*> out;
  const PlaneNetCopper netCopper = PlaneNetCopper::of(board);
  for (const LayoutObject& o : board.objects) {
    if (!passesSideFilter(o, layer, s.selectedOnly, board.header, netCopper)) continue;
    // Hidden component texts and single-line texts get no outline; isolation mills the single-line
    // ones as strokes instead.
    if (o.type == Kind::Text && (o.isHiddenComponentText() || singleLine(o, s))) continue;
    out.push_back(&o);
  }
  return out;
}

std::vector<MillingJob> buildMillingJobs(const Board& board, const MillingSettings& s) {
  const MillingAvailability a = millingAvailability(board, s.selectedOnly);
  std::vector<MillingJob> jobs;
  const int refCount = int(std::count(s.referenceHoles.begin(), s.referenceHoles.end(), true));
  // A reference-hole job needs no board content: one of the eight positions chosen is enough.
  if (refCount > 0) jobs.push_back({1, MillJobKind::ReferenceHoles, MillSide::None, -1, 0, refCount, refCount});
  // A side is isolated only when it is chosen and holds something to mill around.
  for (int si = 0; si < 2; ++si)
    if (s.isolate[size_t(si)] && a.sideWork[size_t(si)])
      jobs.push_back({2 + si, MillJobKind::Isolation, si == 0 ? MillSide::Top : MillSide::Bottom});
  const bool selectedOnly = s.selectedOnly && a.anySelectable;
  if (a.holes && s.drillSide != MillSide::None) {
    if (s.drillMode == MillDrillMode::ToolPerDiameter) {
      const DrillList tools = holesFor(board, false, DrillRounding::TenthMm, selectedOnly);
      for (size_t k = 0; k < tools.size(); ++k) {
        // A per-diameter job counts its holes and slots together.
        const int holes = int(tools[k].holes.size() + tools[k].drilledSlots.size());
        jobs.push_back({6 + int(k), MillJobKind::HolesOfDiameter, s.drillSide, int(k), tools[k].diameter, holes, holes});
      }
    } else {
      const DrillList tools = holesFor(board, true, DrillRounding::TenthMm, selectedOnly);
      int total = int(holeCount(tools));
      for (const DrillTool& t : tools) total += int(t.drilledSlots.size());
      int n = total;
      // Only slots whose pad is found enter this count.
      if (s.drillMode == MillDrillMode::CircleCut) {
        // Holes and slots narrower than the cutter are left out.
        n = 0;
        const std::int32_t rc = circleCutRadius(s);
        for (const DrillTool& t : tools) {
          for (const DrillHole& h : t.holes)
            if (roundToInt64(holeRadius(board, h) - rc) >= 0) ++n;
          for (const DrillSlot& slot : t.drilledSlots)
            if (const LayoutObject* pad = board.objects.find(slot.pad); pad && roundToInt64(pad->size2 - rc) >= 0) ++n;
        }
      }
      jobs.push_back({4, MillJobKind::HolesOneTool, s.drillSide, -1, 0, n, total, s.drillMode == MillDrillMode::CircleCut});
    }
  }
  if (a.contour && s.contourSide != MillSide::None)
    jobs.push_back({5, MillJobKind::Contour, s.contourSide});
  return jobs;
}

QString millingSideWord(MillSide side, Language language) {
  if (side == MillSide::None) return QStringLiteral("-");
  return text(side == MillSide::Top ? TextId::MillSideTop : TextId::MillSideBottom, language);
}

QString millingJobText(const MillingJob& job, Language language, bool showMil) {
  switch (job.kind) {
    case MillJobKind::ReferenceHoles:
      return text(TextId::MillJobReferenceHoles, language) + QStringLiteral(" (%1)").arg(job.count);
    case MillJobKind::Isolation: return text(TextId::MillJobIsolation, language);
    case MillJobKind::HolesOneTool:
      if (job.circleCut)
        return text(TextId::MillJobDrillingsCutter, language) + QStringLiteral(" (%1/%2)").arg(job.count).arg(job.total);
      return text(TextId::MillJobDrillings, language) + QStringLiteral(" (%1)").arg(job.total);
    case MillJobKind::Contour: return text(TextId::MillJobContour, language);
    case MillJobKind::HolesOfDiameter: {
      // Diameters are in board units: divided by 254 for mil and by 10000 for mm, so 8000 shows as
      // "31.5 mil" or "0.8 mm".
      const QString size = showMil ? QString::number(job.diameter / 254.0, 'f', 1) + QStringLiteral(" mil")
                                   : QString::number(job.diameter / 10000.0, 'f', 1) + QStringLiteral(" mm");
      return text(TextId::MillJobDrillings, language) + QLatin1Char(' ') + size +
             QStringLiteral(" (%1)").arg(job.count);
    }
  }
  return QString();
}

// Plotter units per board unit: 10000 units give 39.37 at scale 0 and 40 otherwise, the same
// factor hpglPoint applies.
double hpglFactor(int scale) { return scale == 0 ? 0.3937 / 100 : 0.4 / 100; }

OutputPoint hpglPoint(OutputPoint p, int scale) {
  const double f = scale == 0 ? 0.3937 : 0.4;
  return {roundToInt64(double(p.x) * f / 100), roundToInt64(double(p.y) * f / 100)};
}

MillingRun computeMillingJobs(const Board& board, const MillingSettings& settings, bool camOrigin,
                              const std::vector<MillingJob>& jobs, MillingProgress* progress) {
  MillingRun run;
  const JobBuilder b(board, settings, camOrigin);
  for (const MillingJob& job : jobs) {
    MillingJobPaths paths;
    paths.job = job;
    switch (job.kind) {
      case MillJobKind::ReferenceHoles: b.referenceHoles(paths.ops); break;
      case MillJobKind::Isolation: b.isolation(paths, run, progress); break;
      case MillJobKind::HolesOneTool: b.holesOneTool(paths); break;
      case MillJobKind::HolesOfDiameter: b.holesOfDiameter(paths); break;
      case MillJobKind::Contour: b.contour(paths); break;
    }
    // After a cancel, the run returns without the cancelled job and without computing any later
    // ones.
    if (run.cancelled) return run;
    run.jobs.push_back(std::move(paths));
  }
  return run;
}

// Greedy nearest-neighbour ordering starting from (0, 0). Each step takes the unplaced outline
// with the vertex nearest the current point, breaking ties by lower outline and then vertex index.
// That outline is rotated to start at that vertex, which becomes the next current point.
void sortOutlinesForTravel(std::vector<std::vector<OutputPoint>>& plotter,
                           std::vector<std::vector<OutputPoint>>& output) {
  const size_t n = plotter.size();
  if (n < 2) return;
  // A grid of buckets over every vertex; buckets lose the vertices of
  // outlines already placed as they are visited.
  std::int64_t minX = std::numeric_limits<std::int64_t>::max(), minY = minX;
  std::int64_t maxX = std::numeric_limits<std::int64_t>::min(), maxY = maxX;
  size_t total = 0;
  for (const auto& o : plotter)
    for (OutputPoint p : o) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      ++total;
    }
  if (total == 0) return;
  const double spanX = double(maxX - minX) + 1, spanY = double(maxY - minY) + 1;
  // About min(total vertices, 4n) cells share the area: a 1000 by 1000 span with 100 cells gives a
  // cell of 100 and an 11 by 11 grid.
  const double cells = std::max<double>(1, double(std::min<size_t>(total, 4 * n)));
  const double cell = std::max(1.0, std::sqrt(spanX * spanY / cells));
  const std::int64_t gx = std::int64_t(spanX / cell) + 1, gy = std::int64_t(spanY / cell) + 1;
  struct Entry {
    std::uint32_t outline, vertex;
  };
  std::vector<std::vector<Entry>> grid(size_t(gx * gy));
  auto cellOf = [&](OutputPoint p) {
    return std::pair<std::int64_t, std::int64_t>{std::int64_t(double(p.x - minX) / cell),
                                                 std::int64_t(double(p.y - minY) / cell)};
  };
  for (size_t i = 0; i < n; ++i)
    for (size_t v = 0; v < plotter[i].size(); ++v) {
      auto [cx, cy] = cellOf(plotter[i][v]);
      grid[size_t(cy * gx + cx)].push_back({std::uint32_t(i), std::uint32_t(v)});
    }
  std::vector<char> placed(n, 0);
  std::vector<size_t> order;
  order.reserve(n);
  std::vector<size_t> rotation(n, 0);
  OutputPoint current{0, 0};
  for (size_t k = 0; k < n; ++k) {
    // Best (distance squared, outline, vertex) found so far.
    bool found = false;
    double bestD = 0;
    Entry best{};
    auto consider = [&](const Entry& e) {
      const OutputPoint p = plotter[e.outline][e.vertex];
      const double dx = double(p.x - current.x), dy = double(p.y - current.y);
      const double d = dx * dx + dy * dy;
      if (!found || d < bestD || (d == bestD && (e.outline < best.outline ||
                                                 (e.outline == best.outline && e.vertex < best.vertex)))) {
        found = true, bestD = d, best = e;
      }
    };
    // Rings of cells around the current point until no closer vertex can
    // lie further out.
    const double fx = double(current.x - minX) / cell, fy = double(current.y - minY) / cell;
    const std::int64_t ccx = std::int64_t(std::floor(fx)), ccy = std::int64_t(std::floor(fy));
    // The ring limit reaches every cell even when the current point lies outside the grid, as the
    // first point (0, 0) may.
    const std::int64_t maxRing = std::max({std::abs(ccx), std::abs(ccy), std::abs(gx - ccx), std::abs(gy - ccy)}) + 1;
    for (std::int64_t ring = 0; ring <= maxRing; ++ring) {
      if (found) {
        // Every cell of this ring is at least (ring - 1) cells away.
        const double reach = double(ring - 1) * cell;
        // Once ring - 1 cells, squared, exceed the best squared distance, no further ring can hold
        // anything closer. Because of the reach > 0 test, rings 0 and 1 are always searched.
        if (reach > 0 && reach * reach > bestD) break;
      }
      for (std::int64_t y = ccy - ring; y <= ccy + ring; ++y) {
        if (y < 0 || y >= gy) continue;
        const bool edgeRow = y == ccy - ring || y == ccy + ring;
        // Inside rows visit only the two end columns, stepping 2 * ring. Ring 0 is the single
        // centre cell, hence the break.
        for (std::int64_t x = ccx - ring; x <= ccx + ring; x += (edgeRow ? 1 : 2 * ring)) {
          if (x >= 0 && x < gx) {
            auto& bucket = grid[size_t(y * gx + x)];
            for (size_t e = 0; e < bucket.size();) {
              // Vertices of placed outlines are swapped out as they are met, so later searches
              // skip them.
              if (placed[bucket[e].outline]) {
                bucket[e] = bucket.back();
                bucket.pop_back();
              } else {
                consider(bucket[e]);
                ++e;
              }
            }
          }
          if (ring == 0) break;
        }
      }
    }
    if (!found) break;
    placed[best.outline] = 1;
    order.push_back(best.outline);
    rotation[best.outline] = best.vertex;
    current = plotter[best.outline][best.vertex];
  }
  std::vector<std::vector<OutputPoint>> p2, o2;
  p2.reserve(n), o2.reserve(n);
  for (size_t i : order) {
    auto& p = plotter[i];
    auto& o = output[i];
    std::rotate(p.begin(), p.begin() + std::ptrdiff_t(rotation[i]), p.end());
    std::rotate(o.begin(), o.begin() + std::ptrdiff_t(rotation[i]), o.end());
    p2.push_back(std::move(p));
    o2.push_back(std::move(o));
  }
  // Outlines never placed (those with no vertices) keep their order at the end.
  for (size_t i = 0; i < n; ++i)
    if (!placed[i]) {
      p2.push_back(std::move(plotter[i]));
      o2.push_back(std::move(output[i]));
    }
  plotter = std::move(p2);
  output = std::move(o2);
}

// Drops repeated points and the middle points of straight runs, judged on the plotter points;
// output loses the same indices.
void dropCollinear(std::vector<OutputPoint>& plotter, std::vector<OutputPoint>& output) {
  // Repeated plotter points first: they draw nothing.
  std::vector<OutputPoint> p, o;
  p.reserve(plotter.size()), o.reserve(plotter.size());
  for (size_t i = 0; i < plotter.size(); ++i) {
    if (!p.empty() && p.back() == plotter[i]) continue;
    p.push_back(plotter[i]);
    o.push_back(output[i]);
  }
  while (p.size() > 1 && p.back() == p.front()) p.pop_back(), o.pop_back();
  auto dir = [](OutputPoint a, OutputPoint b) {
    // Directions are rounded to steps of 1e-4 radian, so turns below the plotter's resolution
    // count as straight.
    return std::round(std::atan2(double(b.y - a.y), double(b.x - a.x)) * 10000.0);
  };
  auto dist2 = [](OutputPoint a, OutputPoint b) {
    const double dx = double(b.x - a.x), dy = double(b.y - a.y);
    return dx * dx + dy * dy;
  };
  auto removable = [&](OutputPoint a, OutputPoint v, OutputPoint b) {
    // v is dropped only when both legs have the same direction and b lies farther from a than v
    // does.
    return dir(a, v) == dir(v, b) && dist2(a, b) > dist2(a, v);
  };
  // One pass with a stack: a removal puts the test again at the same place.
  std::vector<size_t> keep;
  keep.reserve(p.size());
  for (size_t j = 0; j < p.size(); ++j) {
    keep.push_back(j);
    // On a stack of points, (0,0), (1,0), (2,0), (3,0) leave only (0,0) and (3,0): each new point
    // retests the one before it.
    while (keep.size() >= 3 && removable(p[keep[keep.size() - 3]], p[keep[keep.size() - 2]], p[keep.back()]))
      keep.erase(keep.end() - 2);
  }
  // Then across the seam, where the outline closes.
  for (bool changed = true; changed && keep.size() > 2;) {
    changed = false;
    const size_t m = keep.size();
    if (removable(p[keep[m - 2]], p[keep[m - 1]], p[keep[0]])) {
      keep.pop_back();
      changed = true;
    } else if (removable(p[keep[m - 1]], p[keep[0]], p[keep[1]])) {
      keep.erase(keep.begin());
      changed = true;
    }
  }
  std::vector<OutputPoint> p2, o2;
  p2.reserve(keep.size()), o2.reserve(keep.size());
  for (size_t j : keep) p2.push_back(p[j]), o2.push_back(o[j]);
  p = std::move(p2);
  o = std::move(o2);
  plotter = std::move(p);
  output = std::move(o);
}

}  // namespace tracora
