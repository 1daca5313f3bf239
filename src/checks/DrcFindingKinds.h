// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every kind of design rule check finding, one row each, by the text it
// shows: its name in headless output and, for a measuring check, the rule
// said before the measured value. The panel, the words of a finding and
// the command line read this table, so a new kind needs one row here; the
// build stops while a finding text between DrcDistance and DrcRunning has
// none.

#include <array>
#include <cstddef>

#include "model/Texts.h"

namespace tracora {

struct DrcFindingKind {
  TextId message;    // the finding's text, in every language (Texts.cpp)
  const char* name;  // for scripts, the same in every language
  // German, English, French words before a measured value ("Drilling 0.29
  // mm < 0.30 mm"); null where the check measures nothing or says its text.
  const char* rule[3];
};

inline constexpr std::array kDrcFindingKinds{
    DrcFindingKind{TextId::DrcDistance, "distance", {}},
    DrcFindingKind{TextId::DrcDistanceToPlane, "plane-distance", {}},
    DrcFindingKind{TextId::DrcHolesTooClose, "holes-too-close", {"Bohrungsabstand", "Drilling distance", "Distance des perçages"}},
    DrcFindingKind{TextId::DrcDrillTooSmall, "drill-too-small", {"Bohrung", "Drilling", "Perçage"}},
    DrcFindingKind{TextId::DrcDrillTooBig, "drill-too-big", {"Bohrung", "Drilling", "Perçage"}},
    DrcFindingKind{TextId::DrcRingTooThin, "annular-ring", {"Restring", "Annular ring", "Anneau"}},
    DrcFindingKind{TextId::DrcTrackTooThin, "track-too-thin", {"Leiterbahn", "Track", "Piste"}},
    DrcFindingKind{TextId::DrcSilkTooThin, "silkscreen-too-thin", {"Bestückungsdruck", "Silkscreen", "Sérigraphie"}},
    DrcFindingKind{TextId::DrcSilkOnPad, "silkscreen-on-pad", {}},
    DrcFindingKind{TextId::DrcHoleOnSmd, "drill-on-smd-pad", {}},
    DrcFindingKind{TextId::DrcPadWithoutMask, "pad-without-soldermask", {}},
    DrcFindingKind{TextId::DrcNonPadWithMask, "soldermask-out-of-pads", {}},
    DrcFindingKind{TextId::DrcBoardEdge, "board-edge",
                   {"Abstand zum Platinenrand", "Distance to board edge", "Distance au bord de la carte"}},
    DrcFindingKind{TextId::DrcUnrouted, "unrouted", {}},
    DrcFindingKind{TextId::DrcShort, "short", {}},
    DrcFindingKind{TextId::DrcPlaneUnconnected, "plane-unconnected", {}},
    DrcFindingKind{TextId::DrcPlaneIsland, "plane-island", {}},
    DrcFindingKind{TextId::DrcPlaneCannotReach, "plane-cannot-reach-pad", {}},
    DrcFindingKind{TextId::DrcThermalMarkAgainstNet, "thermal-mark-against-net", {}},
};

// The finding texts run from DrcDistance up to DrcRunning, in the table's order.
constexpr bool drcFindingKindsComplete() {
  if (kDrcFindingKinds.size() != std::size_t(TextId::DrcRunning) - std::size_t(TextId::DrcDistance)) return false;
  for (std::size_t i = 0; i < kDrcFindingKinds.size(); ++i)
    if (std::size_t(kDrcFindingKinds[i].message) != std::size_t(TextId::DrcDistance) + i) return false;
  return true;
}
static_assert(drcFindingKindsComplete(), "every finding text needs its row in kDrcFindingKinds");

// The row of a finding's text; nullptr for a text that is no finding.
constexpr const DrcFindingKind* drcFindingKind(TextId message) {
  for (const DrcFindingKind& k : kDrcFindingKinds)
    if (k.message == message) return &k;
  return nullptr;
}

}  // namespace tracora
