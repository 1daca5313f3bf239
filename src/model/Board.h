// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A board: its stored header, its objects and its working lists.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ObjectList.h"
#include "UndoHistory.h"

namespace tracora {

// The fields of the 499-byte stored board header (the first four bytes of the
// stored record are a meaningless list reference and are not kept).
struct BoardHeader {
  std::int32_t width = 1600000;
  std::int32_t height = 1000000;
  std::array<std::uint8_t, 7> groundPlane{};  // per layer 1..7
  double grid = 12700;
  double zoom = 0.001;  // pixels per unit
  std::int32_t scrollX = 0;
  std::int32_t scrollY = 0;
  std::uint32_t activeLayer = Layer::C2;
  std::array<std::uint8_t, 7> layerVisible{1, 1, 1, 1, 0, 0, 1};
  std::array<std::uint8_t, 2> templateShown{};
  std::array<std::string, 2> templateFile;  // ANSI bytes, at most 200
  std::array<std::int32_t, 2> templateResolution{600, 600};
  std::array<std::int32_t, 2> templateOffsetX{};
  std::array<std::int32_t, 2> templateOffsetY{};
  std::array<std::int32_t, 2> templateColour{65280, 65280};
  std::int32_t originX = 0;
  std::int32_t originY = -1000000;
  std::uint8_t innerLayers = 0;
  // Not part of the 499 bytes: the net each copper layer's ground plane
  // belongs to (empty: none, the pads' thermal marks decide), per layer
  // 1..7, kept in its own block of the project file.
  std::array<std::string, 7> planeNet;

  // Defaults for a new board of the given size.
  static BoardHeader forSize(std::int32_t width, std::int32_t height, bool originAtTop = false);

  std::uint8_t activeLayerCode() const { return static_cast<std::uint8_t>(activeLayer & 0xFF); }
  bool groundPlaneOn(int layer) const { return isValidLayer(layer) && groundPlane[layer - 1]; }
  // The net of the layer's plane; empty when it has none.
  const std::string& planeNetOf(int layer) const;
  bool visible(int layer) const { return isValidLayer(layer) && layerVisible[layer - 1]; }

  friend bool operator==(const BoardHeader&, const BoardHeader&) = default;
};

// A board name may be longer in memory; the file keeps its first 30 bytes.
inline constexpr size_t kMaxBoardNameBytes = 30;
inline constexpr size_t kMaxTemplateFileBytes = 200;

struct ZoomHistoryEntry {
  std::int32_t scrollX = 0;
  std::int32_t scrollY = 0;
  double zoom = 0;
};

class Board {
 public:
  Board() = default;
  Board(std::string name, BoardHeader header);

  std::string name;  // ANSI bytes
  BoardHeader header;
  ObjectList objects;
  std::vector<ZoomHistoryEntry> zoomHistory;
  // Not stored in files; a copied board starts without history.
  UndoHistory history;

  // The tab caption: the name followed by one blank.
  std::string tabCaption() const { return name + " "; }
};

}  // namespace tracora
