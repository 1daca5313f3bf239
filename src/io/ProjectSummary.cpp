// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectSummary.h"

#include <QTextStream>
#include <array>
#include <vector>

#include "model/Ansi.h"

namespace tracora {
namespace {

const char* kindName(int kind) {
  switch (kind) {
    case Kind::Pad: return "pads";
    case Kind::Smd: return "SMD pads";
    case Kind::Track: return "tracks";
    case Kind::Zone: return "zones";
    case Kind::Circle: return "circles";
    case Kind::Text: return "texts";
    default: return "other";
  }
}

const char* layerName(int layer) {
  // Index 0 stands for any code that is not a valid layer, so out-of-range codes print as "?".
  static constexpr std::array<const char*, 8> names{"?", "C1", "S1", "C2", "S2", "I1", "I2", "O"};
  return isValidLayer(layer) ? names[size_t(layer)] : names[0];
}

// Lengths are divided by 10000 to give millimetres with two decimals: 1234567 units print as
// "123.46".
QString mm(double units) { return QString::number(units / 10000.0, 'f', 2); }

}  // namespace

QString describeProject(const Project& project) {
  QString out;
  QTextStream s(&out);
  s << "Boards: " << project.boards.size() << "\n";
  if (!project.info.title.empty()) s << "Title: " << fromAnsi(project.info.title) << "\n";
  if (!project.info.author.empty()) s << "Author: " << fromAnsi(project.info.author) << "\n";
  if (!project.info.company.empty()) s << "Company: " << fromAnsi(project.info.company) << "\n";
  for (size_t b = 0; b < project.boards.size(); ++b) {
    const Board& board = project.board(b);
    const BoardHeader& h = board.header;
    s << "\nBoard " << (b + 1) << ": \"" << fromAnsi(board.name) << "\"" << (int(b) == project.activeBoard ? " (active)" : "")
      << "\n";
    s << "  Size: " << mm(h.width) << " x " << mm(h.height) << " mm" << (h.innerLayers ? ", multilayer" : "") << "\n";
    s << "  Objects: " << board.objects.size() << "\n";
    // kind -> layer -> count, in a stable order (kinds and layers
    // ascending). A via has copper on every copper layer of the board, so
    // it counts on each.
    std::vector<size_t> counts(256 * 256, 0);  // kind * 256 + layer
    std::array<size_t, 256> totals{}, vias{};
    std::array<size_t, 8> perLayer{};
    for (const LayoutObject& o : board.objects) {
      // The total of a kind includes its vias, which are also counted separately for the suffix
      // printed below.
      ++totals[o.type];
      if (o.isVia()) {
        ++vias[o.type];
        for (int layer : {int(Layer::C1), int(Layer::C2), int(Layer::I1), int(Layer::I2)}) {
          // On a board without inner layers a via counts only on C1 and C2.
          if (!h.innerLayers && (layer == Layer::I1 || layer == Layer::I2)) continue;
          ++counts[o.type * 256u + unsigned(layer)];
          ++perLayer[size_t(layer)];
        }
        continue;
      }
      // Objects on codes that are not valid layers still count for their kind; they print under
      // "?", but not in the layers in use.
      ++counts[o.type * 256u + o.layer];
      if (isValidLayer(o.layer)) ++perLayer[o.layer];
    }
    s << "  Layers in use:";
    bool any = false;
    // Only codes 1 to 7 are listed, in ascending order, and a board with no object on any of them
    // shows "none".
    for (int layer = 1; layer <= 7; ++layer)
      if (perLayer[size_t(layer)]) {
        s << " " << layerName(layer);
        any = true;
      }
    s << (any ? "" : " none") << "\n";
    for (size_t kind = 0; kind < totals.size(); ++kind) {
      if (!totals[kind]) continue;
      s << "  " << kindName(int(kind)) << ": " << totals[kind] << " (";
      bool first = true;
      // Layers are printed in ascending code order, skipping those with no objects of this kind.
      for (size_t layer = 0; layer < 256; ++layer) {
        const size_t n = counts[kind * 256 + layer];
        if (!n) continue;
        s << (first ? "" : ", ") << layerName(int(layer)) << " " << n;
        first = false;
      }
      // The via count of a kind follows its per-layer counts, after a semicolon.
      if (vias[kind]) s << "; " << vias[kind] << " vias";
      s << ")\n";
    }
  }
  return out;
}

}  // namespace tracora
