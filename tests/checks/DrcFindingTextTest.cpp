// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a finding: the rule with the measured value against its
// limit, and the objects by kind, name and component, in three languages.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "checks/DrcFindingKinds.h"
#include "checks/DrcFindingText.h"

namespace tracora {
namespace {

// Builds settings where only the named check is on: each of the thirteen listed flags is set true
// just when its member pointer equals `check`, so the run reports findings of that one rule alone.
DrcSettings only(bool DrcSettings::*check) {
  DrcSettings s;
  for (bool DrcSettings::*c : {&DrcSettings::copper, &DrcSettings::holes, &DrcSettings::drillMin, &DrcSettings::drillMax,
                               &DrcSettings::trackMin, &DrcSettings::ringMin, &DrcSettings::silkMin,
                               &DrcSettings::silkOnPad, &DrcSettings::holeOnSmd, &DrcSettings::padWithoutMask,
                               &DrcSettings::maskOnNonPad, &DrcSettings::boardEdge, &DrcSettings::unrouted})
    s.*c = c == check;
  return s;
}

// Sets the points after `makeTrack`, so the track's shape comes from `points` whatever `makeTrack`
// puts there; an empty `name` leaves the track unnamed.
LayoutObject track(std::vector<PointF> points, std::int32_t width, std::uint8_t layer, const char* name = "") {
  LayoutObject t = LayoutObject::makeTrack(width, layer);
  t.points = std::move(points);
  t.name = name;
  return t;
}

// Component R2: pad "1" with an 8.5 mm drill and a shown ID text whose
// strokes are `silk` units wide; two named tracks 0.1 mm apart; an unnamed
// via with a 0.28 mm drill 20 mm right of and 10 mm above the origin.
Board fixture(std::int32_t silk = 1100) {
  // 10000 units make a millimetre here: the board is 40 mm by 30 mm, and a silk width of 1100
  // units reads as 0.11 mm.
  Board b("Words", BoardHeader::forSize(400000, 300000));
  LayoutObject pad = LayoutObject::makePad({100000, -100000}, Layer::C1, 1, 42500, 50000);
  pad.name = "1";
  pad.component = 1;
  b.objects.append(pad);
  LayoutObject id = LayoutObject::makeText({100000, -140000}, "R2", false, false, Layer::S1, 1, 1, 13000, 0);
  id.form = 1;
  id.option = 1;
  id.component = 1;
  // The ID text's stroke width is `silk`, which is what the silkscreen rule measures against its
  // limit.
  id.strokes.push_back(track({{100000, -140000}, {100000, -127000}}, silk, Layer::S1));
  b.objects.append(id);
  // Track centres lie 4000 units apart and each track is 3000 wide, leaving 4000 − 3000 = 1000
  // units, the 0.1 mm copper gap of the expected finding.
  b.objects.append(track({{200000, -50000}, {300000, -50000}}, 3000, Layer::C1, "GND"));
  b.objects.append(track({{200000, -54000}, {300000, -54000}}, 3000, Layer::C1, "VCC"));
  // Shown at (20.000; 10.000): x 200000 is 20 mm, and y −200000 on a board 300000 high lies 100000
  // units, 10 mm, from the lower edge.
  LayoutObject via = LayoutObject::makePad({200000, -200000}, Layer::C1, 1, 1400, 8000);
  via.via = 1;
  b.objects.append(via);
  return b;
}

// Runs the check alone over the whole board and turns every entry into words, in the order the
// check reports them.
std::vector<QString> texts(const Board& b, bool DrcSettings::*check, Language language, bool mil = false) {
  const DrcFindingText words(b, language, mil);
  std::vector<QString> out;
  for (const DrcEntry& e : runDrc(b, only(check), wholeBoardArea(b)).entries) out.push_back(words.text(e));
  return out;
}

TEST(DrcFindingText, NamesTheRuleTheValuesAndTheObjects) {
  struct Case {
    bool DrcSettings::*check;
    Language language;
    bool mil;
    const char* expected;
  };
  const Case cases[] = {
      {&DrcSettings::silkMin, Language::English, false, "Silkscreen 0.11 mm < 0.15 mm: label R2 of R2"},
      {&DrcSettings::silkMin, Language::German, false, "Bestückungsdruck 0,11 mm < 0,15 mm: Beschriftung R2 von R2"},
      {&DrcSettings::silkMin, Language::French, false, "Sérigraphie 0,11 mm < 0,15 mm: étiquette R2 de R2"},
      {&DrcSettings::silkMin, Language::English, true, "Silkscreen 4.3 mil < 5.9 mil: label R2 of R2"},
      {&DrcSettings::drillMax, Language::English, false, "Drilling 8.50 mm > 8.00 mm: pad 1 of R2"},
      {&DrcSettings::copper, Language::English, false, "Distance 0.10 mm < 0.15 mm: track GND – track VCC"},
      {&DrcSettings::drillMin, Language::English, false, "Drilling 0.28 mm < 0.30 mm: via at (20.000; 10.000)"},
      {&DrcSettings::drillMin, Language::German, false,
       "Bohrung 0,28 mm < 0,30 mm: Durchkontaktierung bei (20,000; 10,000)"},
  };
  const Board b = fixture();
  for (const Case& c : cases) {
    const std::vector<QString> found = texts(b, c.check, c.language, c.mil);
    // Each case must yield exactly one finding, so the text compared is never picked from several.
    ASSERT_EQ(found.size(), 1u) << c.expected;
    EXPECT_EQ(found[0].toStdString(), c.expected);
  }
}

TEST(DrcFindingText, ShowsMoreDecimalsWhereTwoWouldLookEqual) {
  // 1490 units is 0.149 mm; at two decimals it would read 0.15 mm < 0.15 mm, so a third decimal is
  // expected on both values.
  const Board b = fixture(1490);
  const std::vector<QString> found = texts(b, &DrcSettings::silkMin, Language::English);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].toStdString(), "Silkscreen 0.149 mm < 0.150 mm: label R2 of R2");
}

TEST(DrcFindingText, FindingsWithoutAMeasureKeepTheirMessage) {
  Board b = fixture();
  LayoutObject& pad = b.objects[0];
  // Object 4 is the via; the connection is recorded on both the pad and the via, and with no
  // copper between them the unrouted check reports it.
  pad.connections.push_back(b.objects[4].id());
  b.objects[4].connections.push_back(pad.id());
  const std::vector<QString> found = texts(b, &DrcSettings::unrouted, Language::English);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].toStdString(), "Unrouted connection: pad 1 of R2 – via at (20.000; 10.000)");
}

TEST(DrcFindingText, NoFindingsInEveryLanguage) {
  EXPECT_EQ(drcNoFindingsText(Language::German).toStdString(), "Keine Befunde");
  EXPECT_EQ(drcNoFindingsText(Language::English).toStdString(), "No findings");
  EXPECT_EQ(drcNoFindingsText(Language::French).toStdString(), "Aucune anomalie");
}

// Scripts tell findings apart by name: each kind has its own, in lower
// case words joined by hyphens, and a measuring rule in all three languages.
TEST(DrcFindingKinds, EachKindHasItsOwnName) {
  std::set<std::string> names;
  for (const DrcFindingKind& k : kDrcFindingKinds) {
    const std::string name = k.name;
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    // Names may hold only lower-case letters and hyphens.
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << name;
    EXPECT_FALSE(text(k.message, Language::English).isEmpty()) << name;
    // Together with the next line, requires the three rule texts of a kind to be either all set or
    // all null.
    EXPECT_EQ(k.rule[0] == nullptr, k.rule[2] == nullptr) << name;
    EXPECT_EQ(k.rule[1] == nullptr, k.rule[2] == nullptr) << name;
  }
  // A text that names no finding kind, such as the running message, has no kind.
  EXPECT_EQ(drcFindingKind(TextId::DrcRunning), nullptr);
}

}  // namespace
}  // namespace tracora
