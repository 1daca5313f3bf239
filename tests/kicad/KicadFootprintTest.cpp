// SPDX-License-Identifier: GPL-3.0-or-later
// The KiCad footprint reader on small footprints: each pad kind becomes its
// exact Tracora objects, drawings and texts land on their layers, damaged
// files are refused with a message and nothing else.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "import/KicadFootprint.h"
#include "model/GeometryPoints.h"
#include "model/PadShape.h"

using namespace tracora;

namespace {

FootprintImport read(const std::string& body, const char* layer = "F.Cu") {
  const std::string text = std::string("(footprint \"T\" (version 20211014) (generator pcbnew) (layer \"") + layer +
                           "\")\n" + body + "\n)";
  return readKicadFootprint(QByteArray::fromStdString(text));
}

size_t count(const ObjectList& list, std::uint8_t kind, std::uint8_t layer = 0) {
  size_t n = 0;
  for (const LayoutObject& o : list) n += o.type == kind && (!layer || o.layer == layer) && !o.isComponentText();
  return n;
}

const LayoutObject* first(const ObjectList& list, std::uint8_t kind) {
  for (const LayoutObject& o : list)
    if (o.type == kind && !o.isComponentText()) return &o;
  return nullptr;
}

}  // namespace

// One row per pad kind: what its main object is and what makes it exact.
TEST(KicadFootprint, PadsBecomeTheirExactObjects) {
  struct Case {
    const char* pad;
    std::uint8_t kind;       // main object
    std::uint8_t form;       // through-hole form
    double size1, size2;     // units
    size_t extraCopper;      // objects beside the main one
    size_t openings;         // mask-only zones over the whole shape
    const char* loss;        // "" for none
  };
  const Case cases[] = {
      {"(pad \"1\" smd rect (at 1 2) (size 1.5 0.6) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\"))", Kind::Smd, 0, 15000,
       6000, 0, 0, ""},
      {"(pad \"1\" thru_hole circle (at 1 2) (size 1.7 1.7) (drill 1) (layers *.Cu *.Mask))", Kind::Pad, 1, 8500,
       5000, 0, 0, ""},
      {"(pad \"1\" thru_hole rect (at 1 2) (size 1.7 1.7) (drill 1) (layers *.Cu *.Mask))", Kind::Pad, 3, 8500,
       5000, 0, 0, ""},
      {"(pad \"1\" thru_hole oval (at 1 2) (size 2.4 1.2) (drill 0.6) (layers *.Cu *.Mask))", Kind::Pad, 4, 6000,
       3000, 0, 0, ""},
      // An oval that is no 2:1 oblong: a round pad and a track per outer
      // copper layer (on inner layers the via's ring is the pad).
      {"(pad \"1\" thru_hole oval (at 1 2) (size 1.2 1.7) (drill 0.7) (layers *.Cu *.Mask))", Kind::Pad, 1, 6000,
       3500, 2, 2, ""},
      {"(pad \"1\" thru_hole oval (at 1 2) (size 1.2 1.7) (drill oval 0.6 1.1) (layers *.Cu *.Mask))", Kind::Pad, 1,
       6000, 3000, 2, 2, ""},
      // A rounded rectangle: the SMD pad inside and a zone stroked to the corners.
      {"(pad \"1\" smd roundrect (at 1 2) (size 1 0.8) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\") "
       "(roundrect_rratio 0.25))",
       Kind::Smd, 0, 10000 - 4000 * (1 - std::sqrt(0.5)), 8000 - 4000 * (1 - std::sqrt(0.5)), 1, 1, ""},
      {"(pad \"1\" smd circle (at 1 2) (size 1 1) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\"))", Kind::Smd, 0,
       10000 * std::sqrt(0.5), 10000 * std::sqrt(0.5), 1, 1, ""},
      {"(pad \"\" np_thru_hole circle (at 1 2) (size 3 3) (drill 3) (layers *.Cu *.Mask))", Kind::Pad, 1, 15000,
       15000, 0, 0, ""},
      {"(pad \"1\" connect rect (at 1 2) (size 1 2) (layers \"F.Cu\" \"F.Mask\"))", Kind::Smd, 0, 10000, 20000, 0, 0,
       "paste: SMD pad without paste opening"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    const FootprintImport fp = read(c.pad);
    ASSERT_TRUE(fp.ok()) << fp.error.toStdString();
    const LayoutObject* main = first(fp.objects, c.kind);
    ASSERT_TRUE(main);
    const PointD centre = c.kind == Kind::Smd ? smdCentre(*main) : PointD{main->x, main->y};
    EXPECT_NEAR(centre.x, 10000, 0.01);
    EXPECT_NEAR(centre.y, -20000, 0.01);  // y turns upwards
    if (c.kind == Kind::Pad) {
      EXPECT_EQ(main->form, c.form);
    }
    EXPECT_NEAR(main->size1, c.size1, 0.01);
    EXPECT_NEAR(main->size2, c.size2, 0.01);
    EXPECT_EQ(main->component, 1);
    size_t copper = 0, openings = 0;
    for (const LayoutObject& o : fp.objects) {
      openings += o.isMaskOnlyZone();
      if (!isCopperLayer(o.layer) || o.isComponentText() || o.isMaskOnlyZone()) continue;
      ++copper;
      EXPECT_EQ(o.clearance, kDefaultClearance);
      if (c.extraCopper) {
        EXPECT_EQ(o.groups.size(), 1u);
      }
      // Only pads open the mask; the rest of a shape opens it by a mask-only zone.
      if (!o.isPadLike()) {
        EXPECT_EQ(o.solderMask, 0);
      }
    }
    EXPECT_EQ(copper, 1 + c.extraCopper);
    EXPECT_EQ(openings, c.openings);
    EXPECT_EQ(fp.losses, c.loss[0] ? std::vector<std::string>{c.loss} : std::vector<std::string>{});
  }
}

TEST(KicadFootprint, PlatedPadsOnBothSidesAreViasOnTheBottom) {
  const FootprintImport fp = read("(pad \"1\" thru_hole circle (at 0 0) (size 2 2) (drill 1) (layers *.Cu *.Mask))");
  const LayoutObject* pad = first(fp.objects, Kind::Pad);
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->layer, Layer::C2);
  EXPECT_TRUE(pad->isVia());
  EXPECT_EQ(pad->name, "1");
}

TEST(KicadFootprint, TurnedPadsKeepTheirTurn) {
  // KiCad turns counter-clockwise as seen; Tracora counts clockwise.
  const FootprintImport fp = read(
      "(pad \"1\" thru_hole rect (at 0 0 90) (size 2.4 1.2) (drill 0.6) (layers *.Cu *.Mask))\n"
      "(pad \"2\" smd rect (at 0 0 30) (size 2 1) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\"))");
  const LayoutObject* pad = first(fp.objects, Kind::Pad);
  const LayoutObject* smd = first(fp.objects, Kind::Smd);
  ASSERT_TRUE(pad && smd);
  EXPECT_EQ(pad->form, 6);
  EXPECT_NEAR(padRotation(*pad), 270, 0.01);
  EXPECT_NEAR(smdRotation(*smd), 330, 0.01);
}

TEST(KicadFootprint, DrawingsLandOnTheirLayers) {
  const FootprintImport fp = read(
      "(fp_line (start 0 0) (end 1 0) (layer \"F.SilkS\") (width 0.12))\n"
      "(fp_line (start 0 0) (end 1 0) (layer \"F.Fab\") (width 0.1))\n"
      "(fp_line (start 0 0) (end 0 1) (layer \"F.CrtYd\") (width 0.05))\n"
      "(fp_line (start 0 0) (end 0 1) (layer \"Edge.Cuts\") (width 0.05))\n"
      "(fp_circle (center 0 0) (end 1 0) (layer \"B.SilkS\") (width 0.2) (fill none))\n"
      "(fp_arc (start 1 0) (mid 0 -1) (end -1 0) (layer \"F.SilkS\") (width 0.2))");
  ASSERT_TRUE(fp.ok()) << fp.error.toStdString();
  EXPECT_EQ(count(fp.objects, Kind::Track, Layer::S1), 1u);
  EXPECT_EQ(count(fp.objects, Kind::Track, Layer::O), 1u);
  EXPECT_EQ(count(fp.objects, Kind::Track), 2u);  // fabrication and courtyard left out
  const LayoutObject* circle = first(fp.objects, Kind::Circle);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->layer, Layer::S2);
  EXPECT_NEAR(circle->size1, 11000, 0.01);
  EXPECT_NEAR(circle->size2, 9000, 0.01);
  // The upper half (KiCad's mid point at y -1 is above): from 0 to 180 degrees.
  const LayoutObject* arc = nullptr;
  for (const LayoutObject& o : fp.objects)
    if (o.type == Kind::Circle && o.layer == Layer::S1) arc = &o;
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->startAngle(), 0);
  EXPECT_EQ(arc->stopAngle(), 180000);
}

TEST(KicadFootprint, ReferenceAndValueBecomeTheLabels) {
  const FootprintImport fp = read(
      "(descr \"A part\") (tags \"part test\")\n"
      "(fp_text reference \"REF**\" (at 0 -2) (layer \"F.SilkS\") (effects (font (size 1 1) (thickness 0.15))))\n"
      "(fp_text value \"T\" (at 0 2) (layer \"F.Fab\") (effects (font (size 1 1) (thickness 0.15))))");
  ASSERT_TRUE(fp.ok());
  EXPECT_EQ(fp.description, "A part");
  EXPECT_EQ(fp.keywords, "part test");
  const LayoutObject *id = nullptr, *value = nullptr;
  for (const LayoutObject& o : fp.objects) {
    if (o.isIdText()) id = &o;
    if (o.isValueText()) value = &o;
  }
  ASSERT_TRUE(id && value);
  EXPECT_EQ(id->text, "U?");  // a part of no known kind; placing numbers it
  EXPECT_EQ(id->layer, Layer::S1);
  EXPECT_TRUE(id->shown());
  EXPECT_FALSE(value->shown());  // KiCad keeps it on the fabrication layer
  EXPECT_EQ(id->componentData().package, "T");
  EXPECT_FALSE(id->strokes.empty());
  // The value is for the user or the netlist; a value typed in starts at
  // KiCad's place of it.
  EXPECT_EQ(value->text, "");
  EXPECT_FLOAT_EQ(value->x, 0);
  EXPECT_FLOAT_EQ(value->y, -20000);
}

TEST(KicadFootprint, TheIdNamesTheKindOfPart) {
  struct Case {
    const char* reference;
    const char* library;
    const char* name;
    const char* id;
  };
  for (const Case& c : {Case{"REF**", "Resistor_SMD", "R_0603_1608Metric", "R?"},
                        Case{"REF**", "Capacitor_THT", "CP_Radial_D5.0mm_P2.00mm", "C?"},
                        Case{"REF**", "Package_SO", "SOIC-8_3.9x4.9mm_P1.27mm", "U?"},
                        Case{"REF**", "Connector_PinHeader_2.54mm", "PinHeader_1x02_P2.54mm_Vertical", "J?"},
                        Case{"REF**", "RF_Antenna", "Pulse_W3011", "AE?"},
                        Case{"REF**", "", "LED_D5.0mm", "D?"},
                        Case{"REF**", "", "Something", "U?"},
                        Case{"Q**", "Package_TO_SOT_SMD", "SOT-23", "Q?"}}) {
    FootprintImportOptions options;
    options.library = c.library;
    const std::string text = std::string("(footprint \"") + c.name + "\" (layer \"F.Cu\") (fp_text reference \"" +
                             c.reference + "\" (at 0 -2) (layer \"F.SilkS\")))";
    const FootprintImport fp = readKicadFootprint(QByteArray::fromStdString(text), options);
    ASSERT_TRUE(fp.ok());
    const auto id = std::find_if(fp.objects.begin(), fp.objects.end(), [](const LayoutObject& o) { return o.isIdText(); });
    ASSERT_NE(id, fp.objects.end());
    EXPECT_EQ(id->text, c.id) << c.library << " " << c.name;
  }
}

TEST(KicadFootprint, BackSideFootprintIsMirroredLeftToRight) {
  // KiCad stores a back footprint mirrored top to bottom: front (1, 2) is (1, -2).
  const FootprintImport fp = read("(pad \"1\" smd rect (at 1 -2) (size 1 0.5) (layers \"B.Cu\" \"B.Paste\" \"B.Mask\"))",
                                  "B.Cu");
  const LayoutObject* smd = first(fp.objects, Kind::Smd);
  ASSERT_TRUE(smd);
  EXPECT_EQ(smd->layer, Layer::C2);
  EXPECT_NEAR(smdCentre(*smd).x, -10000, 0.01);
  EXPECT_NEAR(smdCentre(*smd).y, -20000, 0.01);
}

TEST(KicadFootprint, DamagedFilesAreRefusedWithAMessage) {
  const std::string deep = std::string(200, '(') + std::string(200, ')');
  const char* cases[] = {
      "",
      "(footprint \"T\" (pad \"1\" smd rect (at 1 2) (size 1 1)",
      "(kicad_pcb (version 1))",
      "(footprint \"T\" (pad \"1\" smd rect (at x 2) (size 1 1) (layers F.Cu)))",
      "(footprint \"T\" (pad \"1\" smd rect (at 1e9 2) (size 1 1) (layers F.Cu)))",
      "(footprint \"T\" (pad \"1\" smd rect (size 1 1) (layers F.Cu)))",
      "(footprint \"T\" (pad \"1\" smd blob (at 1 2) (size 1 1) (layers F.Cu)))",
      "(footprint \"T\" (fp_text reference \"R\" (at 1 2",
  };
  for (const std::string& text : {std::string(cases[0]), std::string(cases[1]), std::string(cases[2]),
                                  std::string(cases[3]), std::string(cases[4]), std::string(cases[5]),
                                  std::string(cases[6]), std::string(cases[7]), "(footprint " + deep + ")"}) {
    SCOPED_TRACE(text.substr(0, 80));
    const FootprintImport fp = readKicadFootprint(QByteArray::fromStdString(text));
    EXPECT_FALSE(fp.ok());
    EXPECT_FALSE(fp.error.isEmpty());
    EXPECT_TRUE(fp.objects.empty());
  }
}

// Tracora's paste openings are its SMD pads: the land stays the SMD pad
// when paste-only pads lie in it (their paste is lost), and a shrinking
// paste margin makes the SMD pad the smaller opening on the land's centre
// over copper of no paste. Paste-only pads are never copper.
TEST(KicadFootprint, PasteOpeningsBecomeTheSmdPads) {
  struct Case {
    const char* pads;
    std::vector<long> smdSides;  // units, each SMD pad's width and height
    bool copperBeside;           // copper without paste around the SMD pad
    const char* loss;
  };
  const Case cases[] = {
      {"(pad \"5\" smd rect (at 0 0) (size 1.7 1.7) (layers \"F.Cu\" \"F.Mask\"))"
       "(pad \"\" smd rect (at -0.4 0) (size 0.6 1.2) (layers \"F.Paste\"))"
       "(pad \"\" smd rect (at 0.4 0) (size 0.6 1.2) (layers \"F.Paste\"))",
       {17000, 17000}, false, "paste: paste openings of their own"},
      {"(pad \"1\" smd rect (at 0 0) (size 1 2) (layers \"F.Cu\" \"F.Paste\" \"F.Mask\") (solder_paste_margin_ratio -0.1))",
       {8000, 16000}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pads);
    const FootprintImport fp = read(c.pads);
    ASSERT_TRUE(fp.ok()) << fp.error.toStdString();
    EXPECT_EQ(fp.losses, c.loss[0] ? std::vector<std::string>{c.loss} : std::vector<std::string>{});
    std::vector<long> sides;
    int copperBeside = 0;
    for (const LayoutObject& o : fp.objects) {
      if (o.type == Kind::Smd) {
        sides.push_back(std::lround(std::hypot(o.points[1].x - o.points[0].x, o.points[1].y - o.points[0].y)));
        sides.push_back(std::lround(std::hypot(o.points[2].x - o.points[1].x, o.points[2].y - o.points[1].y)));
        EXPECT_NEAR(smdCentre(o).x, 0, 0.01) << "on the land's centre";
      } else if (o.type == Kind::Zone && !o.maskOnly && o.layer == Layer::C1) {
        ++copperBeside;
      }
    }
    EXPECT_EQ(sides, c.smdSides);
    EXPECT_EQ(copperBeside >= 1, c.copperBeside);
  }
}

// KiCad's oval drills are slots along their longer side, turned with the
// pad, in plated pads and bare holes alike; a round drill has none.
TEST(KicadFootprint, OvalDrillsBecomeSlots) {
  struct Case {
    const char* pad;
    double drillRadius, slotX, slotY;
  };
  for (const Case& c : {Case{"(pad \"1\" thru_hole oval (at 1 2) (size 1.2 1.7) (drill oval 0.6 1.1) (layers *.Cu *.Mask))", 3000, 0, 2500},
                        Case{"(pad \"1\" thru_hole oval (at 1 2 90) (size 2.7 1.7) (drill oval 2.1 1.1) (layers *.Cu *.Mask))", 5500, 0, 5000},
                        Case{"(pad \"\" np_thru_hole oval (at 1 2) (size 3 1) (drill oval 3 1) (layers *.Cu *.Mask))", 5000, 10000, 0},
                        Case{"(pad \"1\" thru_hole circle (at 1 2) (size 2 2) (drill 1) (layers *.Cu *.Mask))", 5000, 0, 0}}) {
    SCOPED_TRACE(c.pad);
    const FootprintImport fp = read(c.pad);
    ASSERT_TRUE(fp.ok()) << fp.error.toStdString();
    EXPECT_TRUE(fp.losses.empty());
    const LayoutObject* hole = first(fp.objects, Kind::Pad);
    ASSERT_TRUE(hole);
    EXPECT_NEAR(hole->x, 10000, 0.01);
    EXPECT_NEAR(hole->y, -20000, 0.01);
    EXPECT_NEAR(hole->size2, c.drillRadius, 0.01);
    EXPECT_NEAR(std::fabs(hole->slot.x), c.slotX, 0.01);
    EXPECT_NEAR(std::fabs(hole->slot.y), c.slotY, 0.01);
  }
}
