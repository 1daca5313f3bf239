// SPDX-License-Identifier: GPL-3.0-or-later
#include "FootprintTable.h"

#include <vector>

namespace tracora::footprints {

namespace {

using F = Family;
using P = Polarity;

// Collects the rows in the order the section functions add them. Each helper fills FootprintRow's
// aggregate fields in declaration order and puts zeros where a family has no use for a field;
// clearance is never listed, so it keeps its default of 0.4 mm unless a caller changes it
// afterwards.
struct Table {
  std::vector<FootprintRow> rows;

  // Two SMD pads (chips, molded diodes, tantalum, SMD crystals and fuses).
  void chip(const char* folder, const char* name, const char* prefix, const char* value, double pitch, double padX,
            double padY, double bodyX, double bodyY, P polarity, const std::string& description) {
    // A chip row always has two pins, no span, drill 0 (so it is built as SMD), and no body
    // offset, exposed pad or tab.
    rows.push_back({folder, name, prefix, value, F::Chip, 2, pitch, 0, padX, padY, 0, bodyX, bodyY, 0, 0, 0,
                    polarity, description});
  }
  void smd(const char* folder, const char* name, const char* prefix, const char* value, F family, int pins,
           double pitch, double span, double padX, double padY, double bodyX, double bodyY, double extra,
           double extraY, const std::string& description) {
    // An SMD row has no polarity mark and no drill; `extra` and `extraY` carry the exposed pad or
    // tab size where the family draws one.
    rows.push_back({folder, name, prefix, value, family, pins, pitch, span, padX, padY, 0, bodyX, bodyY, 0, extra,
                    extraY, P::None, description});
  }
  void tht(const char* folder, const std::string& name, const char* prefix, const std::string& value, F family,
           int pins, double pitch, double span, double pad, double oblong, double drill, double bodyX, double bodyY,
           double bodyDY, P polarity, const std::string& description, double extra = 0, double extraY = 0) {
    // The `oblong` argument lands in padY, so any nonzero value there gives through-hole pads
    // twice as tall as wide; `extra` and `extraY` default to 0 for rows without a tab line, knob
    // ring or screw hole.
    rows.push_back({folder, name, prefix, value, family, pins, pitch, span, pad, oblong, drill, bodyX, bodyY, bodyDY,
                    extra, extraY, polarity, description});
  }
};

// Left-pads with zeros up to `width` and leaves longer numbers whole: num(7) gives "07", num(40)
// gives "40", num(123) gives "123". Header sizes like "1x07" therefore sort by name in order of
// pin count up to 99.
std::string num(int n, int width = 2) {
  std::string s = std::to_string(n);
  while (int(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// std::to_string always writes six decimals, so the trailing zeros and then a bare point are cut:
// 7.62 gives "7.620000" and then "7.62", 10 gives "10.000000", then "10." and finally "10".
std::string mm(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Adds the two-lead parts: chip resistors, capacitors, inductors and fuses, tantalum and SMD
// electrolytics, then axial and radial through-hole parts, LEDs and buzzers.
void passives(Table& t) {
  // Chip resistors and capacitors, IPC-7351 nominal density.
  struct ChipSize { const char* code; const char* metric; double pitch, padX, padY, bodyX, bodyY; };
  // Fields per entry: inch code, metric code, pad centre pitch, pad size along and across the pad
  // row, then body size. Each entry makes one row named after the inch code, e.g. "0603" gives
  // "R0603" in "Resistors SMD" with the description "Chip resistor 0603 (1608 metric)".
  const ChipSize resistors[] = {
      {"0402", "1005", 0.97, 0.59, 0.64, 1.00, 0.50}, {"0603", "1608", 1.65, 0.80, 0.95, 1.60, 0.80},
      {"0805", "2012", 1.83, 1.03, 1.40, 2.00, 1.25}, {"1206", "3216", 2.93, 1.13, 1.75, 3.20, 1.60},
      {"1210", "3225", 2.93, 1.13, 2.65, 3.20, 2.50}, {"2010", "5025", 4.60, 1.20, 2.65, 5.00, 2.50},
      {"2512", "6332", 5.93, 1.53, 3.35, 6.30, 3.20},
  };
  // The name is a temporary std::string whose c_str() stays valid until the end of this full
  // expression, and chip() copies it into the row's std::string before that.
  for (const ChipSize& c : resistors)
    t.chip("Resistors SMD", (std::string("R") + c.code).c_str(), "R?", "10k", c.pitch, c.padX, c.padY, c.bodyX,
           c.bodyY, P::None, std::string("Chip resistor ") + c.code + " (" + c.metric + " metric)");
  // The capacitor rows share codes with the resistors but have their own pad sizes; the 0402 entry
  // matches the resistor one.
  const ChipSize capacitors[] = {
      {"0402", "1005", 0.97, 0.59, 0.64, 1.00, 0.50}, {"0603", "1608", 1.55, 0.90, 0.95, 1.60, 0.80},
      {"0805", "2012", 1.90, 1.00, 1.45, 2.00, 1.25}, {"1206", "3216", 2.95, 1.15, 1.80, 3.20, 1.60},
      {"1210", "3225", 2.95, 1.15, 2.70, 3.20, 2.50}, {"1812", "4532", 4.20, 1.40, 3.40, 4.50, 3.20},
  };
  for (const ChipSize& c : capacitors)
    t.chip("Capacitors SMD", (std::string("C") + c.code).c_str(), "C?", "100n", c.pitch, c.padX, c.padY, c.bodyX,
           c.bodyY, P::None, std::string("Chip capacitor ") + c.code + " (" + c.metric + " metric)");
  // Inductor rows reuse the capacitor pad sizes for 0603 to 1206.
  const ChipSize inductors[] = {
      {"0603", "1608", 1.55, 0.90, 0.95, 1.60, 0.80}, {"0805", "2012", 1.90, 1.00, 1.45, 2.00, 1.25},
      {"1206", "3216", 2.95, 1.15, 1.80, 3.20, 1.60},
  };
  for (const ChipSize& c : inductors)
    t.chip("Inductors SMD", (std::string("L") + c.code).c_str(), "L?", "10u", c.pitch, c.padX, c.padY, c.bodyX,
           c.bodyY, P::None, std::string("Chip inductor ") + c.code + " (" + c.metric + " metric)");
  // Fuse rows are named "Fuse1206" and "Fuse1812" and carry "F?" as the ID prefix.
  const ChipSize fuses[] = {{"1206", "3216", 2.93, 1.13, 1.75, 3.20, 1.60}, {"1812", "4532", 4.20, 1.40, 3.40, 4.50, 3.20}};
  for (const ChipSize& c : fuses)
    t.chip("Fuses", (std::string("Fuse") + c.code).c_str(), "F?", "500mA", c.pitch, c.padX, c.padY, c.bodyX,
           c.bodyY, P::None, std::string("Chip fuse ") + c.code + " (" + c.metric + " metric)");

  // Tantalum capacitors, EIA case sizes; pin 1 is the anode (+).
  struct Tantalum { const char* letter; const char* eia; double pitch, padX, padY, bodyX, bodyY; };
  // Tantalum rows differ from the chip passives only in the + mark, which chipOutline draws left
  // of pin 1; the name carries the case letter, e.g. "CP-Tantalum-B".
  const Tantalum tantalum[] = {
      {"A", "3216-18", 2.85, 1.35, 1.35, 3.20, 1.60}, {"B", "3528-21", 3.05, 1.50, 2.35, 3.50, 2.80},
      {"C", "6032-28", 5.30, 2.25, 2.35, 6.00, 3.20}, {"D", "7343-31", 6.35, 2.25, 2.55, 7.30, 4.30},
  };
  for (const Tantalum& c : tantalum)
    t.chip("Capacitors SMD", (std::string("CP-Tantalum-") + c.letter).c_str(), "C?", "10u", c.pitch, c.padX, c.padY,
           c.bodyX, c.bodyY, P::Plus, std::string("Tantalum capacitor ") + c.letter + " (EIA " + c.eia + "), + at pin 1");

  // SMD aluminium electrolytics (vertical cans on a square base).
  struct Can { const char* d; double pitch, padX, padY, body; };
  // Each can gives a square body outline of side `body` (bodyX and bodyY both), e.g. the 6.3 mm
  // can a 6.6 mm square, named "CP-SMD-D6.3".
  const Can cans[] = {{"4", 3.40, 1.90, 1.20, 4.30}, {"5", 4.00, 2.20, 1.40, 5.30}, {"6.3", 4.90, 2.50, 1.60, 6.60},
                      {"8", 6.00, 3.00, 1.60, 8.30}, {"10", 8.00, 3.50, 1.90, 10.30}};
  // Pushed directly rather than through chip(), because chip() always sets Family::Chip and this
  // family draws the chamfered can outline.
  for (const Can& c : cans)
    t.rows.push_back({"Capacitors SMD", std::string("CP-SMD-D") + c.d, "C?", "47u", F::SmdElectrolytic, 2, c.pitch, 0,
                      c.padX, c.padY, 0, c.body, c.body, 0, 0, 0, P::Plus,
                      std::string("Electrolytic capacitor SMD, ") + c.d + " mm, + at pin 1"});

  // Through-hole resistors, lying, after the body sizes of DIN 0204 to 0414.
  t.tht("Resistors THT", "R-axial-7.62", "R?", "10k", F::AxialTh, 2, 7.62, 0, 1.6, 0, 0.8, 3.8, 1.8, 0, P::None,
        "Axial resistor 0.25 W (0204 body), 7.62 mm");
  // Argument order for tht(): pitch, span, pad diameter, oblong, drill, body size, body offset;
  // here a 10.16 mm lead spacing, a 1.6 mm pad on a 0.8 mm drill and a 6.3 x 2.5 mm body.
  t.tht("Resistors THT", "R-axial-10.16", "R?", "10k", F::AxialTh, 2, 10.16, 0, 1.6, 0, 0.8, 6.3, 2.5, 0, P::None,
        "Axial resistor 0.25 W (0207 body), 10.16 mm");
  t.tht("Resistors THT", "R-axial-12.7", "R?", "10k", F::AxialTh, 2, 12.70, 0, 1.8, 0, 1.0, 9.0, 3.2, 0, P::None,
        "Axial resistor 0.5 W (0309 body), 12.7 mm");
  t.tht("Resistors THT", "R-axial-15.24", "R?", "10k", F::AxialTh, 2, 15.24, 0, 2.0, 0, 1.0, 11.9, 4.5, 0, P::None,
        "Axial resistor 1 W (0414 body), 15.24 mm");
  // Axial diodes reuse the resistor family; Polarity::Cathode makes the builder draw a double bar
  // near the pin-1 end of the body.
  t.tht("Diodes", "DO-35", "D?", "1N4148", F::AxialTh, 2, 7.62, 0, 1.6, 0, 0.8, 4.0, 2.0, 0, P::Cathode,
        "Axial diode DO-35, 7.62 mm, cathode at pin 1");
  t.tht("Diodes", "DO-41", "D?", "1N4007", F::AxialTh, 2, 10.16, 0, 2.0, 0, 1.1, 5.2, 2.7, 0, P::Cathode,
        "Axial diode DO-41, 10.16 mm, cathode at pin 1");
  t.tht("Diodes", "DO-201", "D?", "1N5408", F::AxialTh, 2, 15.24, 0, 2.6, 0, 1.5, 9.5, 5.3, 0, P::Cathode,
        "Axial diode DO-201AD, 15.24 mm, cathode at pin 1");

  // The disc capacitors use the axial family too; at 2.54 mm pitch the 4.6 mm body is wider than
  // the pad spacing, so no lead lines are drawn between pads and body.
  t.tht("Capacitors THT", "C-disc-2.54", "C?", "100n", F::AxialTh, 2, 2.54, 0, 1.6, 0, 0.8, 4.6, 2.6, 0, P::None,
        "Ceramic disc or multilayer capacitor, 2.54 mm");
  t.tht("Capacitors THT", "C-disc-5.08", "C?", "100n", F::AxialTh, 2, 5.08, 0, 1.6, 0, 0.8, 7.0, 3.0, 0, P::None,
        "Ceramic disc capacitor, 5.08 mm");
  t.tht("Capacitors THT", "C-film-7.5", "C?", "1u", F::AxialTh, 2, 7.50, 0, 1.8, 0, 1.0, 10.3, 4.5, 0, P::None,
        "Film capacitor, box 10 x 4.5 mm, 7.5 mm");
  struct Radial { const char* d; const char* p; double diameter, pitch, pad, drill; };
  // Fields: can diameter and pitch as name text, then diameter, pitch, pad and drill in mm; the
  // name strings are kept separate so names read "CP-radial-D6.3-P2.5" rather than printing the
  // doubles.
  const Radial radials[] = {{"4", "1.5", 4.0, 1.5, 1.2, 0.7},   {"5", "2.0", 5.0, 2.0, 1.6, 0.8},
                            {"6.3", "2.5", 6.3, 2.5, 1.6, 0.8}, {"8", "3.5", 8.0, 3.5, 1.8, 0.9},
                            {"10", "5.0", 10.0, 5.0, 2.0, 1.0}, {"12.5", "5.0", 12.5, 5.0, 2.0, 1.0}};
  // Radial rows pass the can diameter as bodyX and 0 as bodyY, since the radial family draws only
  // a ring of diameter bodyX.
  for (const Radial& r : radials)
    t.tht("Capacitors THT", std::string("CP-radial-D") + r.d + "-P" + r.p, "C?", "100u", F::RadialTh, 2, r.pitch, 0,
          r.pad, 0, r.drill, r.diameter, 0, 0, P::Plus,
          std::string("Electrolytic radial ") + r.d + " mm, " + r.p + " mm, + at pin 1");
  // LEDs are radial too; the 3.8 mm body is smaller than the ring the builder needs around both
  // pads, so the larger ring is drawn.
  t.tht("Diodes", "LED-3mm", "D?", "LED", F::RadialTh, 2, 2.54, 0, 1.8, 0, 0.9, 3.8, 0, 0, P::Cathode,
        "LED 3 mm, through-hole, cathode at pin 1");
  t.tht("Diodes", "LED-5mm", "D?", "LED", F::RadialTh, 2, 2.54, 0, 1.8, 0, 0.9, 5.8, 0, 0, P::Cathode,
        "LED 5 mm, through-hole, cathode at pin 1");
  // Buzzers carry a + at pin 1 like the electrolytics.
  t.tht("Buzzers", "Buzzer-12mm-P7.6", "BZ?", "Buzzer", F::RadialTh, 2, 7.60, 0, 1.8, 0, 0.9, 12.0, 0, 0, P::Plus,
        "Buzzer 12 mm, 7.6 mm, + at pin 1");
  t.tht("Buzzers", "Buzzer-9mm-P4.0", "BZ?", "Buzzer", F::RadialTh, 2, 4.00, 0, 1.6, 0, 0.8, 9.6, 0, 0, P::Plus,
        "Buzzer 9 mm, 4.0 mm, + at pin 1");
}

// Adds chip LEDs and SMD diodes, SOT and power-tab packages, then TO-92 and TO-220/TO-247
// through-hole packages.
void semiconductors(Table& t) {
  // Diodes and LEDs: pin 1 is the cathode.
  t.chip("Diodes", "LED0603", "D?", "LED", 1.58, 0.80, 0.95, 1.60, 0.80, P::Cathode, "Chip LED 0603, cathode at pin 1");
  t.chip("Diodes", "LED0805", "D?", "LED", 1.88, 1.03, 1.40, 2.00, 1.25, P::Cathode, "Chip LED 0805, cathode at pin 1");
  t.chip("Diodes", "LED1206", "D?", "LED", 2.80, 1.13, 1.80, 3.20, 1.60, P::Cathode, "Chip LED 1206, cathode at pin 1");
  t.chip("Diodes", "SOD-523", "D?", "BAS16", 1.30, 0.50, 0.60, 1.20, 0.80, P::Cathode, "Diode SOD-523, cathode at pin 1");
  t.chip("Diodes", "SOD-323", "D?", "BAS16", 2.10, 0.60, 0.50, 1.70, 1.25, P::Cathode, "Diode SOD-323, cathode at pin 1");
  t.chip("Diodes", "SOD-123", "D?", "1N4148W", 3.30, 1.00, 1.20, 2.70, 1.60, P::Cathode,
         "Diode SOD-123, cathode at pin 1");
  t.chip("Diodes", "SMA", "D?", "SS14", 4.00, 2.50, 1.70, 4.30, 2.60, P::Cathode, "Diode SMA (DO-214AC), cathode at pin 1");
  t.chip("Diodes", "SMB", "D?", "SS34", 4.30, 2.50, 2.30, 4.40, 3.60, P::Cathode, "Diode SMB (DO-214AA), cathode at pin 1");
  t.chip("Diodes", "SMC", "D?", "SS54", 6.80, 2.50, 3.30, 6.90, 5.90, P::Cathode, "Diode SMC (DO-214AB), cathode at pin 1");

  // smd() argument order after the pin count: pitch, span between rows, pad size along and across,
  // body size, then exposed pad or tab size.
  t.smd("Transistors", "SOT-23", "Q?", "BC847", F::Sot23, 3, 0.95, 2.30, 0.60, 1.20, 2.90, 1.30, 0, 0,
        "SOT-23 (TO-236), 3 pins");
  t.smd("Transistors", "SOT-23-5", "U?", "SOT-23-5", F::Sot23_5, 5, 0.95, 2.60, 0.60, 1.10, 2.90, 1.60, 0, 0,
        "SOT-23-5");
  t.smd("Transistors", "SOT-23-6", "U?", "SOT-23-6", F::DualSmd, 6, 0.95, 2.60, 0.60, 1.10, 2.90, 1.60, 0, 0,
        "SOT-23-6");
  // SOT-89 uses extra and extraY as the 2.0 x 2.4 mm tab that pin 2 runs into.
  t.smd("Transistors", "SOT-89", "Q?", "SOT-89", F::Sot89, 3, 1.50, 3.90, 0.90, 1.30, 4.50, 2.50, 2.00, 2.40,
        "SOT-89 (TO-243), pin 2 on the tab");
  // SOT-223 has three small pins and the tab; DPAK and D2PAK below list two pins, which the
  // builder places at the outer positions and numbers 1 and 3.
  t.smd("Transistors", "SOT-223", "U?", "AMS1117", F::PowerTab, 3, 2.30, 6.30, 1.50, 2.00, 6.50, 3.50, 3.80, 2.00,
        "SOT-223 (TO-261), pin 2 on the tab");
  t.smd("Transistors", "DPAK", "Q?", "DPAK", F::PowerTab, 2, 4.57, 5.80, 1.20, 2.60, 6.60, 6.20, 6.20, 5.80,
        "DPAK (TO-252), pin 2 on the tab");
  t.smd("Transistors", "D2PAK", "Q?", "D2PAK", F::PowerTab, 2, 5.08, 7.50, 1.10, 3.50, 10.20, 9.20, 10.80, 9.00,
        "D2PAK (TO-263), pin 2 on the tab");

  // The 1 in the oblong slot gives oval pads, which fit three pads on the 1.27 mm lead spacing.
  t.tht("Transistors", "TO-92", "Q?", "BC547", F::To92, 3, 1.27, 0, 1.05, 1, 0.65, 4.8, 3.8, 0, P::None,
        "TO-92, inline leads 1.27 mm, oval pads");
  t.tht("Transistors", "TO-92-wide", "Q?", "BC547", F::To92, 3, 2.54, 0, 1.5, 0, 0.8, 4.8, 3.8, 0, P::None,
        "TO-92, leads bent to 2.54 mm");
  t.tht("Transistors", "TO-220-standing", "U?", "TO-220", F::InlineTh, 3, 2.54, 0, 1.7, 1, 1.1, 10.4, 4.6, 0.5,
        P::None, "TO-220, standing, tab at the back", 1.3);
  t.tht("Transistors", "TO-247-standing", "Q?", "TO-247", F::InlineTh, 3, 5.45, 0, 2.5, 1, 1.5, 16.2, 5.2, 0.6,
        P::None, "TO-247, standing, tab at the back", 2.0);
  // For lying packages `extra` is the screw hole drill (3.5 mm) and `extraY` its height above the
  // pin row (15.7 mm); bodyDY 10.8 centres the outline over the hole.
  t.tht("Transistors", "TO-220-lying", "U?", "TO-220", F::LyingTo, 3, 2.54, 0, 1.8, 0, 1.1, 10.4, 15.6, 10.8, P::None,
        "TO-220, lying on the board, 3.5 mm screw hole", 3.5, 15.7);
  t.tht("Transistors", "TO-247-lying", "Q?", "TO-247", F::LyingTo, 3, 5.45, 0, 2.5, 0, 1.5, 16.2, 21.0, 14.5, P::None,
        "TO-247, lying on the board, 3.6 mm screw hole", 3.6, 19.0);
}

// Adds two-row and four-row SMD ICs, then DIP packages.
void integratedCircuits(Table& t) {
  // epX and epY give the exposed pad size, 0 where there is none; `what` becomes the row's
  // description.
  struct Dual { const char* name; int pins; double pitch, span, padX, padY, bodyX, bodyY, epX, epY; const char* what; };
  const Dual duals[] = {
      {"SOIC-8", 8, 1.27, 4.95, 0.60, 1.95, 4.90, 3.90, 0, 0, "SOIC-8, 3.9 mm body (JEDEC MS-012)"},
      {"SOIC-14", 14, 1.27, 4.95, 0.60, 1.95, 8.65, 3.90, 0, 0, "SOIC-14, 3.9 mm body (JEDEC MS-012)"},
      {"SOIC-16", 16, 1.27, 4.95, 0.60, 1.95, 9.90, 3.90, 0, 0, "SOIC-16, 3.9 mm body (JEDEC MS-012)"},
      {"SOIC-16W", 16, 1.27, 9.30, 0.60, 2.00, 10.30, 7.50, 0, 0, "SOIC-16 wide, 7.5 mm body (JEDEC MS-013)"},
      {"SOIC-20W", 20, 1.27, 9.30, 0.60, 2.00, 12.80, 7.50, 0, 0, "SOIC-20 wide, 7.5 mm body (JEDEC MS-013)"},
      {"SOIC-24W", 24, 1.27, 9.30, 0.60, 2.00, 15.40, 7.50, 0, 0, "SOIC-24 wide, 7.5 mm body (JEDEC MS-013)"},
      {"SOIC-28W", 28, 1.27, 9.30, 0.60, 2.00, 17.90, 7.50, 0, 0, "SOIC-28 wide, 7.5 mm body (JEDEC MS-013)"},
      {"MSOP-8", 8, 0.65, 4.40, 0.42, 1.45, 3.00, 3.00, 0, 0, "MSOP-8, 3 x 3 mm, 0.65 mm pitch (JEDEC MO-187)"},
      {"MSOP-10", 10, 0.50, 4.40, 0.30, 1.45, 3.00, 3.00, 0, 0, "MSOP-10, 3 x 3 mm, 0.5 mm pitch (JEDEC MO-187)"},
      {"SSOP-16", 16, 0.65, 7.20, 0.45, 1.75, 6.20, 5.30, 0, 0, "SSOP-16, 5.3 mm body (JEDEC MO-150)"},
      {"SSOP-20", 20, 0.65, 7.20, 0.45, 1.75, 7.20, 5.30, 0, 0, "SSOP-20, 5.3 mm body (JEDEC MO-150)"},
      {"SSOP-24", 24, 0.65, 7.20, 0.45, 1.75, 8.20, 5.30, 0, 0, "SSOP-24, 5.3 mm body (JEDEC MO-150)"},
      {"SSOP-28", 28, 0.65, 7.20, 0.45, 1.75, 10.20, 5.30, 0, 0, "SSOP-28, 5.3 mm body (JEDEC MO-150)"},
      {"TSSOP-8", 8, 0.65, 5.80, 0.45, 1.45, 3.00, 4.40, 0, 0, "TSSOP-8, 4.4 mm body (JEDEC MO-153)"},
      {"TSSOP-14", 14, 0.65, 5.80, 0.45, 1.45, 5.00, 4.40, 0, 0, "TSSOP-14, 4.4 mm body (JEDEC MO-153)"},
      {"TSSOP-16", 16, 0.65, 5.80, 0.45, 1.45, 5.00, 4.40, 0, 0, "TSSOP-16, 4.4 mm body (JEDEC MO-153)"},
      {"TSSOP-20", 20, 0.65, 5.80, 0.45, 1.45, 6.50, 4.40, 0, 0, "TSSOP-20, 4.4 mm body (JEDEC MO-153)"},
      {"TSSOP-24", 24, 0.65, 5.80, 0.45, 1.45, 7.80, 4.40, 0, 0, "TSSOP-24, 4.4 mm body (JEDEC MO-153)"},
      {"TSSOP-28", 28, 0.65, 5.80, 0.45, 1.45, 9.70, 4.40, 0, 0, "TSSOP-28, 4.4 mm body (JEDEC MO-153)"},
      {"DFN-6-2x2", 6, 0.65, 1.90, 0.35, 0.60, 2.00, 2.00, 1.60, 0.90,
       "DFN-6, 2 x 2 mm, 0.65 mm, exposed pad (MO-229)"},
      {"DFN-8-3x3", 8, 0.65, 2.90, 0.35, 0.85, 3.00, 3.00, 2.40, 1.60,
       "DFN-8, 3 x 3 mm, 0.65 mm, exposed pad (MO-229)"},
  };
  // The ternary keeps extraY at 0 whenever there is no exposed pad, so a row without one has both
  // fields zero.
  for (const Dual& d : duals)
    t.smd("ICs SMD", d.name, "U?", d.name, F::DualSmd, d.pins, d.pitch, d.span, d.padX, d.padY, d.bodyX, d.bodyY,
          d.epX, d.epX > 0 ? d.epY : 0, d.what);

  // Quad packages are square, so one body size and one exposed pad size serve both axes; span is
  // the distance between the centres of opposite pad rows.
  struct Quad { const char* name; int pins; double pitch, span, padX, padY, body, ep; const char* what; };
  const Quad quads[] = {
      {"QFN-16-3x3", 16, 0.50, 2.975, 0.25, 0.875, 3.0, 1.65, "QFN-16, 3 x 3 mm, 0.5 mm, exposed pad (MO-220)"},
      {"QFN-20-4x4", 20, 0.50, 3.975, 0.25, 0.875, 4.0, 2.60, "QFN-20, 4 x 4 mm, 0.5 mm, exposed pad (MO-220)"},
      {"QFN-24-4x4", 24, 0.50, 3.975, 0.25, 0.875, 4.0, 2.60, "QFN-24, 4 x 4 mm, 0.5 mm, exposed pad (MO-220)"},
      {"QFN-32-5x5", 32, 0.50, 4.975, 0.25, 0.875, 5.0, 3.40, "QFN-32, 5 x 5 mm, 0.5 mm, exposed pad (MO-220)"},
      {"QFN-48-7x7", 48, 0.50, 6.975, 0.25, 0.875, 7.0, 5.20, "QFN-48, 7 x 7 mm, 0.5 mm, exposed pad (MO-220)"},
      {"TQFP-32", 32, 0.80, 8.40, 0.55, 1.50, 7.0, 0, "TQFP-32 / LQFP-32, 7 x 7 mm, 0.8 mm (MS-026)"},
      {"TQFP-44", 44, 0.80, 11.40, 0.55, 1.50, 10.0, 0, "TQFP-44 / LQFP-44, 10 x 10 mm, 0.8 mm (MS-026)"},
      {"TQFP-48", 48, 0.50, 8.40, 0.30, 1.50, 7.0, 0, "TQFP-48 / LQFP-48, 7 x 7 mm, 0.5 mm (MS-026)"},
      {"TQFP-64", 64, 0.50, 11.40, 0.30, 1.50, 10.0, 0, "TQFP-64 / LQFP-64, 10 x 10 mm, 0.5 mm (MS-026)"},
      {"TQFP-100", 100, 0.50, 15.40, 0.30, 1.50, 14.0, 0, "TQFP-100 / LQFP-100, 14 x 14 mm, 0.5 mm (MS-026)"},
      {"LQFP-144", 144, 0.50, 21.40, 0.30, 1.50, 20.0, 0, "LQFP-144, 20 x 20 mm, 0.5 mm (MS-026)"},
  };
  // `body` and `ep` are passed twice, once for each axis; TQFP rows have ep 0 and get no centre
  // pad.
  for (const Quad& q : quads)
    t.smd("ICs SMD", q.name, "U?", q.name, F::QuadSmd, q.pins, q.pitch, q.span, q.padX, q.padY, q.body, q.body, q.ep,
          q.ep, q.what);

  // Dual in-line packages (JEDEC MS-001 / MS-010).
  struct Dip { int pins; double span, bodyX; };
  // Fields: pin count, row spacing and body length; the 15.24 mm entries are the wide packages.
  const Dip dips[] = {{8, 7.62, 9.4},   {14, 7.62, 19.1}, {16, 7.62, 19.3},  {18, 7.62, 22.9},  {20, 7.62, 24.9},
                      {24, 7.62, 31.8}, {28, 7.62, 35.1}, {24, 15.24, 31.8}, {28, 15.24, 35.6}, {40, 15.24, 52.1}};
  for (const Dip& d : dips) {
    // Only the 15.24 mm rows pass the 10 mm threshold.
    const bool wide = d.span > 10;
    // The "W" suffix marks wide packages only below 40 pins: {28, 15.24} gives "DIP-28W", while
    // {40, 15.24} gives "DIP-40", the only 40-pin entry in the table.
    const std::string name = "DIP-" + std::to_string(d.pins) + (wide && d.pins < 40 ? "W" : "");
    // The body width is the row spacing less 2.3 mm, 5.32 mm for 7.62 rows and 12.94 mm for 15.24
    // rows; mm() prints the spacing as "7.62" or "15.24" in the description.
    t.tht("ICs THT", name, "U?", name, F::DualTh, d.pins, 2.54, d.span, 1.6, 0, 0.8, d.bodyX, d.span - 2.3, 0,
          P::None, "DIP-" + std::to_string(d.pins) + ", " + mm(d.span) + " mm rows");
  }
}

// Adds pin headers and sockets, screw terminals, JST headers, USB receptacles and the DC jack.
void connectors(Table& t) {
  // Pin headers and socket strips: 1 x N and 2 x N at 2.54 and 1.27 mm.
  struct Grid { const char* pitchName; double pitch, pad, drill; };
  const Grid grids[] = {{"2.54", 2.54, 1.7, 1.0}, {"1.27", 1.27, 1.1, 0.7}};
  for (const char* kind : {"PinHeader", "PinSocket"}) {
    // Index 3 is the letter after "Pin": 'H' in "PinHeader", 'S' in "PinSocket".
    const bool socket = kind[3] == 'S';
    for (const Grid& g : grids) {
      // Gives folders such as "Headers 2.54" and "Sockets 1.27".
      const std::string folder = std::string(socket ? "Sockets " : "Headers ") + g.pitchName;
      // Both kinds, both grids, one and two rows and 1 to 40 positions give 2 x 2 x 2 x 40 = 320
      // rows.
      for (int rows : {1, 2})
        for (int n = 1; n <= 40; ++n) {
          // The position count is zero-padded, e.g. 2 rows of 5 gives "2x05".
          const std::string size = std::to_string(rows) + "x" + num(n);
          const std::string what = std::string(socket ? "Socket strip " : "Pin header ") + std::to_string(rows) +
                                   " x " + std::to_string(n) + ", " + g.pitchName + " mm";
          // Example "PinHeader-2x05-2.54": 10 pins, family Header2 with a span of one pitch, body
          // 12.7 x 5.08 mm. One-row strips use InlineTh with span 0.
          t.tht(folder.c_str(), std::string(kind) + "-" + size + "-" + g.pitchName, "J?", size,
                rows == 1 ? F::InlineTh : F::Header2, rows * n, g.pitch, rows == 1 ? 0 : g.pitch, g.pad, 0, g.drill,
                n * g.pitch, rows * g.pitch, 0, P::None, what);
        }
    }
  }

  // Screw terminals, wire entry at the bottom (after the common 2.54, 3.5,
  // 5.0 and 5.08 mm series).
  struct Terminal { const char* pitchName; double pitch, pad, drill, depth, bodyDY; };
  // Fields: pitch as name text, pitch, pad, drill, body depth and body offset above the pin row.
  const Terminal terminals[] = {{"2.54", 2.54, 1.7, 1.0, 6.2, 0.4}, {"3.5", 3.50, 2.2, 1.2, 7.0, 0.5},
                                {"5.0", 5.00, 2.6, 1.3, 8.0, 0.6}, {"5.08", 5.08, 2.6, 1.3, 8.0, 0.6}};
  // Four series with 2 to 6 positions give 20 rows, named e.g. "Terminal-3-5.08", each with a body
  // n pitches wide.
  for (const Terminal& s : terminals)
    for (int n = 2; n <= 6; ++n)
      t.tht("Terminals", "Terminal-" + std::to_string(n) + "-" + s.pitchName, "J?", "Terminal", F::InlineTh, n,
            s.pitch, 0, s.pad, 0, s.drill, n * s.pitch, s.depth, s.bodyDY, P::None,
            "Screw terminal " + std::to_string(n) + " pins, " + s.pitchName + " mm");

  // JST PH (2.0 mm) and XH (2.5 mm) wire-to-board headers, top entry.
  for (int n = 2; n <= 8; ++n) {
    // PH headers use oblong pads; the body is (n − 1) x 2.0 + 3.9 mm wide, 9.9 mm for 4 pins, and
    // the value is the part number, "B4B-PH-K" for 4 pins.
    t.tht("Connectors", "JST-PH-" + std::to_string(n), "J?", "B" + std::to_string(n) + "B-PH-K", F::InlineTh, n, 2.0,
          0, 1.2, 1, 0.75, (n - 1) * 2.0 + 3.9, 4.5, 0.55, P::None,
          "JST PH header " + std::to_string(n) + " pins, 2.0 mm, top entry");
    // XH headers use round pads; the body is (n − 1) x 2.5 + 4.9 mm wide, 12.4 mm for 4 pins.
    t.tht("Connectors", "JST-XH-" + std::to_string(n), "J?", "B" + std::to_string(n) + "B-XH-A", F::InlineTh, n, 2.5,
          0, 1.7, 0, 1.0, (n - 1) * 2.5 + 4.9, 5.75, 0.525, P::None,
          "JST XH header " + std::to_string(n) + " pins, 2.5 mm, top entry");
  }

  // Pitch and span set the 2.5 x 2.0 mm contact grid; `extra` 2.3 is the drill of the two shield
  // legs, whose pads the builder makes 1 mm wider.
  t.tht("Connectors", "USB-B", "J?", "USB-B", F::UsbB, 4, 2.50, 2.00, 1.7, 0, 0.92, 12.0, 16.5, 3.5, P::None,
        "USB type B receptacle, through-hole", 2.3);
  // Pushed directly because tht() would set a drill, and chip() and smd() fix the family and
  // polarity; drill 0 keeps this row SMD.
  t.rows.push_back({"Connectors", "Micro-USB-B", "J?", "Micro-USB", F::MicroUsb, 5, 0.65, 0, 0.40, 1.35, 0, 7.5, 5.0,
                    0, 0, 0, P::None, "Micro USB B receptacle, SMD, shield on SMD pads"});
  // Twelve pins because the builder lays twelve signal pads, the four outer ones each serving two
  // contacts.
  t.rows.push_back({"Connectors", "USB-C-16", "J?", "USB-C", F::UsbC, 12, 0.50, 0, 0.30, 1.15, 0, 8.94, 7.3, 0, 0, 0,
                    P::None, "USB-C receptacle, 16 contacts, slotted shield"});
  // Pitch 6.0 is the distance from tip to sleeve, span 4.7 the sideways offset of the switch
  // contact, and the negative bodyDY places the outline below the tip.
  t.tht("Connectors", "DC-Jack-5.5x2.1", "J?", "DC jack", F::BarrelJack, 3, 6.0, 4.7, 3.0, 0, 1.6, 9.0, 14.4, -3.9,
        P::None, "DC jack 5.5 x 2.1 mm, horizontal, slotted pins");
}

// Adds switches, trimmers, crystals, fuse holders and mounting holes.
void electromechanical(Table& t) {
  // `extra` 3.5 draws the round knob inside the 6 x 6 mm outline; the four legs sit on a 6.5 x 4.5
  // mm grid.
  t.tht("Switches", "Tactile-6x6", "SW?", "Tactile", F::Grid4Th, 4, 6.5, 4.5, 2.0, 0, 1.0, 6.0, 6.0, 0, P::None,
        "Tactile switch 6 x 6 mm, through-hole", 3.5);
  t.tht("Switches", "Tactile-12x12", "SW?", "Tactile", F::Grid4Th, 4, 12.5, 5.0, 2.3, 0, 1.3, 12.0, 12.0, 0, P::None,
        "Tactile switch 12 x 12 mm, through-hole", 7.0);
  t.tht("Switches", "Slide-SPDT-2.54", "SW?", "SPDT", F::InlineTh, 3, 2.54, 0, 1.7, 0, 1.0, 8.6, 3.6, 0, P::None,
        "Slide switch SPDT, 3 pins 2.54 mm");
  t.tht("Switches", "Slide-DPDT-2.54", "SW?", "DPDT", F::Header2, 6, 2.54, 2.54, 1.7, 0, 1.0, 8.6, 4.6, 0, P::None,
        "Slide switch DPDT, 2 x 3 pins 2.54 mm");

  // The wiper pin sits `span` above the middle of pins 1 and 3; `extra` is the knob ring, drawn at
  // the body's centre bodyDY above the pins.
  t.tht("Trimmers", "Trimmer-3362P", "RV?", "10k", F::Trimmer, 3, 2.54, 2.54, 1.6, 0, 0.8, 7.0, 7.0, 1.0, P::None,
        "Trimmer 1/4 inch square, top adjust (3362P style)", 3.0);
  t.tht("Trimmers", "Trimmer-9.5mm", "RV?", "10k", F::Trimmer, 3, 2.54, 5.08, 1.6, 0, 0.8, 9.5, 10.0, 2.5, P::None,
        "Trimmer 9.5 mm, top adjust, wiper 5.08 mm behind", 5.0);
  // The multi-turn trimmer has its three pins in one row, so it uses the inline family.
  t.tht("Trimmers", "Trimmer-3296W", "RV?", "10k", F::InlineTh, 3, 2.54, 0, 1.6, 0, 0.8, 9.5, 4.8, 0.0, P::None,
        "Trimmer multi-turn 3/8 inch (3296W style)");

  // HC-49 crystals are laid out as axial two-lead parts with the body between the pads.
  t.tht("Crystals", "HC-49U", "Y?", "16MHz", F::AxialTh, 2, 4.88, 0, 1.5, 0, 0.8, 11.0, 4.7, 0, P::None,
        "Crystal HC-49/U, 4.88 mm");
  t.tht("Crystals", "HC-49S", "Y?", "16MHz", F::AxialTh, 2, 4.88, 0, 1.5, 0, 0.8, 11.0, 4.7, 0, P::None,
        "Crystal HC-49/S (low profile), 4.88 mm");
  // Four pads on a 2.2 x 1.6 mm grid, numbered counter-clockwise from pin 1.
  t.smd("Crystals", "Crystal-3225", "Y?", "16MHz", F::Crystal4, 4, 2.20, 1.60, 1.40, 1.15, 3.20, 2.50, 0, 0,
        "Crystal 3.2 x 2.5 mm, 4 pads");
  // The two-pad crystal needs only the chip family, without a polarity mark.
  t.chip("Crystals", "Crystal-5032", "Y?", "16MHz", 3.70, 2.00, 2.40, 5.00, 3.20, P::None, "Crystal 5.0 x 3.2 mm, 2 pads");

  t.tht("Fuses", "Fuse-TR5", "F?", "TR5", F::AxialTh, 2, 5.08, 0, 1.8, 0, 0.9, 8.5, 4.0, 0, P::None,
        "Fuse TR5 (radial, 5.08 mm) or its holder");
  // The fuse clips' four legs reuse the tactile-switch family with a 26 x 7.6 mm outline.
  t.tht("Fuses", "Fuseholder-5x20", "F?", "5x20", F::Grid4Th, 4, 22.6, 4.0, 2.8, 0, 1.4, 26.0, 7.6, 0, P::None,
        "Fuse clips 5 x 20 mm, legs on a 22.6 x 4.0 mm grid");

  // Mounting holes: plated (a ring for the screw head) and bare (the plane
  // keeps clear of the head).
  struct Hole { const char* size; double drill, head; };
  // Fields: thread name, drill and screw head diameter.
  const Hole holes[] = {{"M2", 2.2, 3.8}, {"M2.5", 2.7, 4.5}, {"M3", 3.2, 5.5}, {"M4", 4.3, 7.0}};
  for (const Hole& h : holes) {
    // The plated hole gets a copper ring 0.5 mm wider than the head, e.g. M3: 6.0 mm on a 3.2 mm
    // drill, and a silkscreen ring of 6.9 mm.
    t.tht("Mounting holes", std::string("MountingHole-") + h.size + "-plated", "H?", h.size, F::MountingHole, 1, 0, 0,
          h.head + 0.5, 0, h.drill, h.head + 1.4, 0, 0, P::None,
          std::string("Mounting hole ") + h.size + ", plated, ring for the head");
    // emplace_back returns a reference to the new row, so its clearance can be set after
    // construction; padX 0 marks the hole as bare.
    FootprintRow& bare = t.rows.emplace_back(FootprintRow{
        "Mounting holes", std::string("MountingHole-") + h.size, "H?", h.size, F::MountingHole, 1, 0, 0, 0, 0,
        h.drill, h.head + 0.4, 0, 0, 0, 0, P::None,
        std::string("Mounting hole ") + h.size + ", bare, plane clear of the head"});
    // The plane then stays clear of the head plus 0.4 mm: for M3, (5.5 − 3.2) / 2 + 0.4 = 1.55 mm
    // from the 1.6 mm hole radius, i.e. 3.15 mm from the centre, 0.4 mm beyond the 2.75 mm head
    // radius.
    bare.clearance = (h.head - h.drill) / 2 + 0.4;
  }
}

// The section order fixes the order of the table and so of the footprints written from it.
std::vector<FootprintRow> buildTable() {
  Table t;
  passives(t);
  semiconductors(t);
  integratedCircuits(t);
  connectors(t);
  electromechanical(t);
  return std::move(t.rows);
}

}  // namespace

// The function-local static builds the table once, on the first call, and C++ makes that
// initialisation happen only once even if calls race; the span views that vector for the rest of
// the program.
std::span<const FootprintRow> footprintTable() {
  static const std::vector<FootprintRow> rows = buildTable();
  return rows;
}

}  // namespace tracora::footprints
