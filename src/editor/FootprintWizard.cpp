// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FootprintWizard.h"

#include <QStringList>
#include <cmath>
#include <numbers>

#include "model/GeometryTransform.h"
#include "model/Rounding.h"

namespace tracora {

namespace {

// Parameters are in mm and become board units by this factor, so 2.54 mm is 25400 units.
constexpr double kUnits = 10000;
// Every generated pad gets this clearance.
constexpr std::int32_t kClearance = 4000;

struct Placement {
  double x, y;  // units
  double angle;
};

// Rows start at the first pad at the origin, while Quad and the circles are centred on it. For
// Quad with n = 8 and d = 2.54, x runs from -88900 to 88900 units ((n - 1) * d / 2 = 88900).
std::vector<Placement> placements(const FootprintParameters& p) {
  std::vector<Placement> out;
  const double d = p.d * kUnits, Y = p.y * kUnits, X = p.x * kUnits;
  // Negative counts act as zero, the same way footprintPadCount treats them.
  const int n = std::max(p.n, 0), m = std::max(p.m, 0);
  switch (p.type) {
    case FootprintType::SingleRow:
      for (int a = 0; a < n; ++a) out.push_back({a * d, 0, 0});
      break;
    // Pads come in pairs, one from each row, with the second row y above the first.
    case FootprintType::DualRow:
      for (int a = 0; a < n; ++a) {
        out.push_back({a * d, 0, 0});
        out.push_back({a * d, Y, 0});
      }
      break;
    case FootprintType::Quad:
      for (int a = 0; a < n; ++a) {
        const double x = a * d - (n - 1) * d / 2;
        out.push_back({x, -Y / 2, 0});
        out.push_back({x, Y / 2, 0});
      }
      // Left and right sides, each turned 90 degrees and centred on y = 0.
      for (int b = 0; b < m; ++b) {
        const double y = b * d - (m - 1) * d / 2;
        out.push_back({-X / 2, y, 90});
        out.push_back({X / 2, y, 90});
      }
      break;
    // d is the inner circle's diameter and the second circle lies y further out. n = 16 gives
    // steps of 22.5 degrees; with n = 0 the loop never divides.
    case FootprintType::SingleCircle:
    case FootprintType::DualCircle:
      for (int a = 0; a < n; ++a) {
        const double theta = a * 360.0 / n;
        const double t = theta * std::numbers::pi / 180;
        const double r = d / 2;
        out.push_back({r * std::cos(t), r * std::sin(t), 180 - theta});
        if (p.type == FootprintType::DualCircle) out.push_back({(r + Y) * std::cos(t), (r + Y) * std::sin(t), 180 - theta});
      }
      break;
  }
  return out;
}

// Whether two pads of the footprint overlap: circles by their distance,
// SMD pads by the boxes of their turned rectangles (exact at quarter turns).
bool overlap(const FootprintParameters& p, const Placement& a, const Placement& b) {
  const double dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  // Round pads overlap when their centres are closer than one outer diameter, that is the sum of
  // both radii. The 1e-6 lets pads that just touch pass.
  if (!p.smd) return std::hypot(dx, dy) < p.outer * kUnits - 1e-6;
  // Half width and height of the upright box around a pad turned by its angle; at 90 degrees c is
  // about 0, so the two halves swap.
  auto half = [&](const Placement& at) {
    const double t = at.angle * std::numbers::pi / 180;
    const double c = std::abs(std::cos(t)), s = std::abs(std::sin(t));
    const double sx = p.smdX * kUnits / 2, sy = p.smdY * kUnits / 2;
    return std::pair{c * sx + s * sy, s * sx + c * sy};
  };
  const auto [ax, ay] = half(a);
  const auto [bx, by] = half(b);
  // Boxes overlap only when they overlap on both axes.
  return dx < ax + bx - 1e-6 && dy < ay + by - 1e-6;
}

}  // namespace

// Fields not set here keep their member initialisers, which supply the pad sizes.
FootprintParameters FootprintParameters::defaults(FootprintType type, bool smd) {
  FootprintParameters p;
  p.type = type;
  p.smd = smd;
  switch (type) {
    case FootprintType::SingleRow: p.n = 8, p.d = 2.54; break;
    case FootprintType::DualRow: p.n = 8, p.d = 2.54, p.y = 2.54; break;
    case FootprintType::Quad: p.n = 8, p.m = 8, p.d = 2.54, p.x = 25.4, p.y = 25.4; break;
    case FootprintType::SingleCircle: p.n = 16, p.d = 25.4; break;
    case FootprintType::DualCircle: p.n = 16, p.d = 25.4, p.y = 2.54; break;
  }
  return p;
}

// Copies only the fields the type uses, so the Quad x and m survive a switch to a row type and
// back.
void resetToTypeDefaults(FootprintParameters& p) {
  const FootprintParameters d = FootprintParameters::defaults(p.type, p.smd);
  p.outer = d.outer;
  p.drill = d.drill;
  p.smdX = d.smdX;
  p.smdY = d.smdY;
  p.n = d.n;
  p.d = d.d;
  switch (p.type) {
    case FootprintType::SingleRow:
    case FootprintType::SingleCircle: break;
    case FootprintType::DualRow:
    case FootprintType::DualCircle: p.y = d.y; break;
    case FootprintType::Quad: p.m = d.m, p.x = d.x, p.y = d.y; break;
  }
}

size_t footprintPadCount(const FootprintParameters& p) {
  // Must match what placements produces for each type.
  const size_t n = size_t(std::max(p.n, 0)), m = size_t(std::max(p.m, 0));
  switch (p.type) {
    case FootprintType::SingleRow:
    case FootprintType::SingleCircle: return n;
    case FootprintType::DualRow:
    case FootprintType::DualCircle: return 2 * n;
    case FootprintType::Quad: return 2 * n + 2 * m;
  }
  return 0;
}

std::vector<LayoutObject> generateFootprint(const FootprintParameters& p, std::uint8_t layer) {
  std::vector<LayoutObject> pads;
  // Over the limit, no pads at all; footprintProblem reports the same limit.
  if (footprintPadCount(p) > kMaxFootprintPads) return pads;
  for (const Placement& at : placements(p)) {
    const PointF c{static_cast<float>(at.x), static_cast<float>(at.y)};
    LayoutObject pad;
    if (p.smd) {
      // The SMD size is rounded to whole units (0.8 mm gives 8000). Only pads with an angle that
      // is not a multiple of 360 are turned, about their own centre.
      pad = LayoutObject::makeSmd(c, static_cast<float>(roundHalfEven(p.smdX * kUnits)), layer,
                                  static_cast<float>(roundHalfEven(p.smdY * kUnits)));
      if (std::fmod(at.angle, 360.0) != 0) rotate(pad, c, at.angle);
    } else {
      // makePad takes radii: a 0.8 mm drill gives 4000 units, with form 1.
      pad = LayoutObject::makePad(c, layer, 1, static_cast<float>(p.drill * kUnits / 2),
                                  static_cast<float>(p.outer * kUnits / 2));
    }
    pad.clearance = kClearance;
    pads.push_back(std::move(pad));
  }
  return pads;
}

std::optional<QString> footprintProblem(const FootprintParameters& p, Language language) {
  if (footprintPadCount(p) > kMaxFootprintPads)
    return textIn(language, "Zu viele Pads (höchstens %1).", "Too many pads (at most %1).",
                "Trop de pastilles (au plus %1).")
        .arg(kMaxFootprintPads);
  // For example n = 0 for a row type.
  if (footprintPadCount(p) == 0) return textIn(language, "Keine Pads.", "No pads.", "Aucune pastille.");
  // Pads closer than their size would melt into one.
  const auto at = placements(p);
  // Checks every pair, so 2000 pads mean about two million checks. Equal centres count as an
  // overlap even when the pad size is zero.
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = i + 1; j < at.size(); ++j)
      if (overlap(p, at[i], at[j]) || (at[i].x == at[j].x && at[i].y == at[j].y))
        return textIn(language, "Die Pads überlappen sich.", "The pads overlap.", "Les pastilles se chevauchent.");
  return std::nullopt;
}

QStringList footprintTypeNames(Language l) {
  return {textIn(l, "Einzelne Reihe (SIP)", "Single row (SIP)", "Rangée simple (SIP)"),
          textIn(l, "Doppelte Reihe (DIP)", "Dual row (DIP)", "Rangée double (DIP)"),
          textIn(l, "Quadratisch (QUAD)", "Square (QUAD)", "Carré (QUAD)"),
          textIn(l, "Kreisform", "Single circular", "Circulaire simple"),
          textIn(l, "Kreisform 2-Reihig", "Dual circular", "Circulaire double")};
}

}  // namespace tracora
