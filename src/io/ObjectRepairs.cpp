// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions and repairs that run on a board's list after it was read.

#include <algorithm>
#include <cmath>
#include <map>

#include "ReaderParts.h"
#include "model/PadShape.h"

namespace tracora {

void readConnections(ByteReader& in, ObjectList& list, bool smdPadsToo) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    LayoutObject& o = list[i];
    if (o.type != Kind::Pad && !(smdPadsToo && o.type == Kind::Smd)) continue;
    const size_t c = in.count(in.i32(), 4, "connections");
    o.connections.reserve(c);
    for (size_t k = 0; k < c; ++k) {
      const std::int32_t index = in.i32();
      if (index < 0) continue;
      if (static_cast<size_t>(index) >= n) throw ReadFailure("a connection names an object that does not exist");
      o.connections.push_back(list[size_t(index)].id());
    }
  }
}

void readRouteLinks(ByteReader& in, ObjectList& list) {
  const size_t n = list.size();
  auto resolve = [&](std::int32_t index) -> ObjectId {
    if (index < 0) return {};
    if (static_cast<size_t>(index) >= n) throw ReadFailure("a track's route names an object that does not exist");
    return list[size_t(index)].id();
  };
  for (size_t i = 0; i < n; ++i) {
    LayoutObject& o = list[i];
    if (o.type != Kind::Track || !o.autorouted) continue;
    o.routeStart = resolve(in.i32());
    o.routeEnd = resolve(in.i32());
  }
}

void mergeLegacyVias(BoardBlock& block) {
  ObjectList& list = block.board->objects;
  const auto& partner = block.partnerIndex;
  const size_t n = list.size();
  std::vector<char> marked(n, 0);
  std::vector<std::int32_t> partnerOfMarked(n, -1);
  for (size_t a = 0; a < n; ++a)
    if (list[a].type == Kind::Pad) list[a].via = 0;
  for (size_t a = 0; a < n; ++a) {
    if (list[a].type != Kind::Pad || marked[a]) continue;
    const std::int32_t b = partner[a];
    if (b < 0 || size_t(b) >= n || size_t(b) == a) continue;
    if (list[size_t(b)].type != Kind::Pad || partner[size_t(b)] != std::int32_t(a)) continue;
    list[a].via = 1;
    marked[size_t(b)] = 1;
    partnerOfMarked[size_t(b)] = std::int32_t(a);
  }
  std::map<ObjectId, ObjectId> redirect;
  for (size_t b = 0; b < n; ++b) {
    if (!marked[b]) continue;
    LayoutObject& keeper = list[size_t(partnerOfMarked[b])];
    keeper.connections.insert(keeper.connections.end(), list[b].connections.begin(), list[b].connections.end());
    redirect[list[b].id()] = keeper.id();
  }
  if (redirect.empty()) return;
  for (LayoutObject& o : list)
    for (ObjectId& c : o.connections)
      if (auto it = redirect.find(c); it != redirect.end()) c = it->second;
  list.eraseIf([&](const LayoutObject& o) { return redirect.count(o.id()) != 0; });
}

void convertLegacyLines(ObjectList& list) {
  for (LayoutObject& o : list) {
    if (o.type != Kind::LegacyLine) continue;
    o.type = Kind::Track;
    o.points = {{o.x, o.y}, {o.size1, o.size2}};
    o.x = o.y = o.size1 = o.size2 = 0;
    o.form = 0;
  }
}

void exchangeCopperLayers(ObjectList& list) {
  auto swap = [](ObjectRecord& o) {
    if (o.layer == Layer::C1)
      o.layer = Layer::C2;
    else if (o.layer == Layer::C2)
      o.layer = Layer::C1;
  };
  for (LayoutObject& o : list) {
    swap(o);
    for (TextStroke& s : o.strokes) swap(s);
  }
}

namespace {

constexpr double kCoordinateLimit = 1.0e9;  // 100 m: far beyond any board

// One comparison in float: NaN and infinity fail it too, and the limit is
// exact in float, so this is the same test as in double.
constexpr float kCoordinateLimitF = static_cast<float>(kCoordinateLimit);
static_assert(double(kCoordinateLimitF) == kCoordinateLimit);
bool saneValue(float v) { return std::fabs(v) <= kCoordinateLimitF; }
void sanitize(float& v) {
  if (!saneValue(v)) v = 0;
}
bool sanePoints(const std::vector<PointF>& points) {
  return std::all_of(points.begin(), points.end(), [](PointF p) { return saneValue(p.x) && saneValue(p.y); });
}

void sanitizeScalars(ObjectRecord& o) {
  sanitize(o.x);
  sanitize(o.y);
  sanitize(o.size1);
  sanitize(o.size2);
}

// A stroke is a track on the text's layer with at least two sane points.
void repairStrokes(LayoutObject& text) {
  std::erase_if(text.strokes, [&](TextStroke& s) {
    sanitizeScalars(s);
    return s.type != Kind::Track || s.points.size() < 2 || !sanePoints(s.points) || !isValidLayer(s.layer);
  });
  for (TextStroke& s : text.strokes) {
    s.selected = 0;
    s.drawMark = 0;
  }
}

// Circle angles of files written before angles were kept in 1/1000 degree
// are scaled up; an angle outside 0 .. 360 000 is then wrapped, so that a
// damaged negative angle cannot be scaled again on the next read.
void upgradeCircleAngles(LayoutObject& o) {
  const bool wholeDegrees = o.spokes < 1000 && o.width < 1000;
  for (std::int32_t* angle : {&o.spokes, &o.width}) {
    std::int64_t a = *angle;
    if (wholeDegrees) a *= 1000;
    if (a < 0 || a > 360000) {
      a %= 360000;
      if (a < 0) a += 360000;
    }
    *angle = static_cast<std::int32_t>(a);
  }
  // Wrapping a damaged angle can leave both below one degree, which the next
  // read would take for whole degrees and scale again; one degree keeps the
  // repaired arc as it is from then on.
  if (!wholeDegrees && o.spokes < 1000 && o.width < 1000) {
    std::int32_t& larger = o.spokes >= o.width ? o.spokes : o.width;
    larger = 1000;
  }
}

}  // namespace

void validateObjects(ObjectList& list) {
  list.eraseIf([](LayoutObject& o) {
    if (!isValidLayer(o.layer)) return true;
    if (!isCurrentKind(o.type) && o.type != Kind::LegacyText) return true;
    sanitizeScalars(o);
    if (!hasPoints(o.type)) o.points.clear();
    switch (o.type) {
      case Kind::Track:
      case Kind::Zone:
        if (o.points.size() < 2) return true;
        break;
      case Kind::Text:
        repairStrokes(o);
        if (o.strokes.empty()) return true;
        o.spokePercent %= 360;
        if (o.spokePercent < 0) o.spokePercent += 360;
        break;
      case Kind::Circle:
        upgradeCircleAngles(o);
        if (o.size2 > o.size1) {
          const double m = (double(o.size1) + o.size2) / 2;
          o.size1 = float(m + 1);
          o.size2 = float(m - 1);
        }
        break;
      case Kind::Pad:
        if (o.form < 1 || o.form > 9) {
          o.form = 1;  // an unknown shape becomes a round pad
          o.points.clear();
        }
        if (o.points.size() != size_t(padPointCount(o.form))) rebuildPadPoints(o, -1);
        break;
      case Kind::Smd:
        if (o.points.size() != 4) o.points = smdCorners({o.x, o.y}, o.size1, o.size2);
        break;
      default:
        break;
    }
    // Checked after pads got their points rebuilt: a huge pad can reach
    // beyond the limit although its centre and size are within it, and a
    // second read would then drop what the first one kept.
    if (!sanePoints(o.points)) return true;
    if (o.type != Kind::Text) o.strokes.clear();
    if (!o.isPadLike()) o.connections.clear();
    if (o.type == Kind::Pad && o.via && isSilkscreenLayer(o.layer)) o.via = 0;
    if (o.type == Kind::Zone && !isCopperLayer(o.layer)) o.cutout = 0;
    if (o.type == Kind::Zone && !isOuterCopperLayer(o.layer)) o.maskOnly = 0;
    if (!o.isIdText()) {
      o.clearComponentData();
    } else if (o.hasComponentData()) {
      ComponentData& c = o.componentData();
      if (!std::isfinite(c.pnpOffsetX)) c.pnpOffsetX = 0;
      if (!std::isfinite(c.pnpOffsetY)) c.pnpOffsetY = 0;
      if (!std::isfinite(c.pnpRotation)) c.pnpRotation = 0;
    }
    o.applyThermalDefaultsIfUnmarked();
    return false;
  });
}

void postProcessPads(ObjectList& list) {
  for (LayoutObject& o : list) {
    if (o.type == Kind::Pad) {
      if (!isCopperLayer(o.layer)) {
        o.via = 0;
        o.thermal = 0;
      }
      if (o.option == 0) {
        const std::uint8_t first = o.spokeByte(0);
        for (int i = 1; i < 4; ++i) o.setSpokeByte(i, first);
      }
    } else if (o.type == Kind::Smd && !isCopperLayer(o.layer)) {
      o.thermal = 0;
    }
  }
}

void convertLegacyTexts(ObjectList& list, const LegacyTextConverter& converter, double heightScale) {
  for (size_t i = 0; i < list.size();) {
    LayoutObject& o = list[i];
    if (o.type != Kind::LegacyText) {
      ++i;
      continue;
    }
    std::optional<LayoutObject> replacement;
    if (converter) {
      LegacyText t;
      t.text = o.text;
      t.x = o.x;
      t.y = o.y;
      // The old height was a negative font height, stored unscaled in the
      // units of its version like the other text sizes; scaled like every
      // other length of that version it gives the height in current units.
      constexpr double kScreenPixelsPerInch = 96.0;
      t.heightMm = (-double(o.width) * heightScale) / kScreenPixelsPerInch * 72.0 / 10000.0 * 0.9;
      const std::int32_t r = o.spokes;
      t.rotation = (r >= 0 && r <= 3) ? r * 90 : (r == 90 || r == 180 || r == 270 ? r : 0);
      t.layer = o.layer;
      t.groups = o.groups;
      t.component = o.component;
      replacement = converter(t);
    }
    if (replacement && !replacement->strokes.empty()) {
      list.insert(i, std::move(*replacement));
      list.erase(i + 1);
      ++i;
    } else {
      list.erase(i);
    }
  }
}

void settleOrphanedComponentTexts(ObjectList& list) {
  // Per component number: owns objects besides its texts.
  std::vector<std::uint8_t> hasMembers(std::size_t(UINT16_MAX) + 1, 0);
  for (const LayoutObject& o : list)
    if (o.component && !o.isComponentText()) hasMembers[o.component] = 1;
  list.eraseIf([&](LayoutObject& o) {
    if (!o.isComponentText()) return false;
    if (o.component && hasMembers[o.component]) return false;
    if (o.isHiddenComponentText()) return true;
    o.form = 0;
    o.component = 0;
    return false;
  });
}

}  // namespace tracora
