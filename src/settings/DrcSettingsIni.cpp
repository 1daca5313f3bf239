// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DrcSettingsIni.h"

#include "checks/PlaneArea.h"

namespace tracora {
namespace {

// A DRC key paired with the DrcSettings member it fills. readDrcSettings and writeDrcSettings walk
// the same tables, so a key name cannot differ between reading and writing.
struct BoolKey {
  const char* key;
  bool DrcSettings::*field;
};
struct IntKey {
  const char* key;
  std::int32_t DrcSettings::*field;
};

// The check switches are read as true for any nonzero integer and written as 1 or 0.
constexpr BoolKey kBools[] = {
    {"Kupfer", &DrcSettings::copper},         {"Bohrungen", &DrcSettings::holes},
    {"BohrMin", &DrcSettings::drillMin},      {"BohrMax", &DrcSettings::drillMax},
    {"TrackMin", &DrcSettings::trackMin},     {"RingMin", &DrcSettings::ringMin},
    {"BestMin", &DrcSettings::silkMin},       {"SilkOnPad", &DrcSettings::silkOnPad},
    {"HoleOnSMD", &DrcSettings::holeOnSmd},   {"PadOhneLS", &DrcSettings::padWithoutMask},
    {"LSFremd", &DrcSettings::maskOnNonPad},  {"Platinenrand", &DrcSettings::boardEdge},
    {"Unverdrahtet", &DrcSettings::unrouted},
};
// The limits, in units; each is accepted only within 0..kMaxValue.
constexpr IntKey kInts[] = {
    {"WKupfer", &DrcSettings::copperDistance}, {"WBohrungen", &DrcSettings::holeDistance},
    {"WBohrMin", &DrcSettings::drillMinimum},  {"WBohrMax", &DrcSettings::drillMaximum},
    {"WTrackMin", &DrcSettings::trackMinimum}, {"WRingMin", &DrcSettings::ringMinimum},
    {"WBestMin", &DrcSettings::silkMinimum},   {"WPlatinenrand", &DrcSettings::boardEdgeDistance},
};

// The spin edits hold at most 99.99 mm.
constexpr std::int32_t kMaxValue = 999900;

QString path(const char* key) { return QStringLiteral("DRC/") + QLatin1String(key); }

}  // namespace

DrcSettings readDrcSettings(QSettings& ini) {
  DrcSettings s;
  for (const BoolKey& k : kBools) {
    bool ok = false;
    const int v = ini.value(path(k.key)).toString().trimmed().toInt(&ok);
    if (ok) s.*k.field = v != 0;
  }
  for (const IntKey& k : kInts) {
    bool ok = false;
    const int v = ini.value(path(k.key)).toString().trimmed().toInt(&ok);
    // A negative value or one above 999900 (99.99 mm) is ignored and the default stays. A missing
    // or non-numeric key is ignored in the same way.
    if (ok && v >= 0 && v <= kMaxValue) s.*k.field = v;
  }
  return s;
}

// Writes every key, defaults included. Values outside 0..kMaxValue are written, but a later read
// ignores them.
void writeDrcSettings(QSettings& ini, const DrcSettings& s) {
  for (const BoolKey& k : kBools) ini.setValue(path(k.key), s.*k.field ? 1 : 0);
  for (const IntKey& k : kInts) ini.setValue(path(k.key), int(s.*k.field));
}

// Reads the whole section for this one value. A missing or rejected WPlatinenrand passes the
// default board-edge distance on.
void usePlaneEdgeDistanceOf(QSettings& ini) { setPlaneEdgeDistance(readDrcSettings(ini).boardEdgeDistance); }

}  // namespace tracora
