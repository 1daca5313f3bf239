// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading KiCad footprints (".kicad_mod", the S-expression format of KiCad 6
// and the older "module" format) into the objects of a macro.
//
// Every pad becomes the closest exact set of Tracora objects: a pad or SMD
// pad that carries the pad number as its name (the pad that connections
// attach to), and, where that shape alone is not the KiCad shape, further
// copper objects (tracks, zones, discs, SMD pads) that together give it
// exactly; such a set forms one group. SMD pads are also the paste
// openings: KiCad's paste-only pads become the SMD pads of the copper they
// lie in, and a shrinking paste margin the SMD pad within exact copper.
// Silkscreen becomes S1/S2 objects, widened to the check's silkscreen limit
// and its lines cut back that far from the lands; the outline (Edge.Cuts)
// layer O, reference and value the component's ID and value texts: the ID
// a placeholder of the part's kind ("R?"), which placing numbers, the
// value empty for the user or the netlist to fill in. What
// cannot be said exactly is named as a loss.
//
// The file is hostile input: a damaged file gives a message and no objects.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ObjectList.h"
#include "model/Units.h"

namespace tracora {

struct FootprintImportOptions {
  // Clearance of copper objects when the footprint gives none (units).
  std::int32_t defaultClearance = kDefaultClearance;
  // The KiCad library the footprint comes from, without ".pretty": it tells
  // the kind of part when the footprint does not ("Resistor_SMD": "R").
  // Taken from the folder when a file is read.
  std::string library;
};

struct FootprintImport {
  QString error;             // empty when read
  std::string name;          // the footprint's name
  ObjectList objects;        // KiCad's footprint origin at (0, 0), y up
  std::string description;   // KiCad's "descr", UTF-8
  std::string keywords;      // KiCad's "tags", UTF-8
  // What could not be kept exactly, one cause each, sorted. Causes that
  // start with "paste: " concern only the paste (SMD) mask, which Tracora
  // makes from every SMD pad alike.
  std::vector<std::string> losses;
  bool ok() const { return error.isEmpty(); }
};

FootprintImport readKicadFootprint(const QByteArray& text, const FootprintImportOptions& options = {});
FootprintImport readKicadFootprintFile(const QString& path, const FootprintImportOptions& options = {});

inline constexpr const char* kPasteLossPrefix = "paste: ";
inline constexpr const char* kKicadFootprintSuffix = "kicad_mod";
inline constexpr const char* kKicadLibrarySuffix = "pretty";

}  // namespace tracora
