// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small board holding every kind of object in several variants, for tests
// that must see each kind once.

#include "GeometryTestHelpers.h"
#include "model/Board.h"
#include "model/GeometryTransform.h"

namespace tracora::test {

// Appends to the list without clearing it. The nine pads take forms 1 to 9 at x = 10000 * form, y
// = -20000. Odd forms get a thermal, form 3 is a via, and forms 6 to 9 are turned about their own
// position by 30 * form degrees, so form 6 turns 180 and form 9 turns 270.
inline void fillWithEveryKind(ObjectList& list) {
  for (int form = 1; form <= 9; ++form) {
    LayoutObject pad = LayoutObject::makePad({float(10000 * form), -20000}, Layer::C1, form, 4000, 8000);
    pad.thermal = form % 2;
    pad.clearance = 4000;
    pad.via = form == 3;
    if (form > 5) rotate(pad, {pad.x, pad.y}, 30.0 * form);
    list.append(pad);
  }
  LayoutObject smd = LayoutObject::makeSmd({20000, -50000}, 15000, Layer::C1, 6000);
  smd.thermal = 1;
  smd.clearance = 3000;
  // Turned 17 degrees about its own position, so the SMD is not axis-aligned.
  rotate(smd, {20000, -50000}, 17);
  list.append(smd);
  LayoutObject t = track({{0, -60000}, {30000, -60000}, {30000, -80000}}, 2500);
  t.form = 1;
  list.append(t);
  // A track of width 0 whose two points lie only 0.3 apart.
  list.append(track({{50000, -60000}, {50000.3f, -60000}}, 0));
  LayoutObject z = zone({{60000, -60000}, {90000, -60000}, {90000, -90000}, {70000, -80000}}, 1000);
  z.thermal = 1;
  list.append(z);
  LayoutObject mask = zone({{0, -95000}, {5000, -95000}, {5000, -99000}}, 200);
  // The second zone is mask-only, beside the thermal one above.
  mask.maskOnly = 1;
  list.append(mask);
  list.append(arc(0, 0, 10000, 8000, {40000, -40000}));
  list.append(arc(45, 300, 6000, 6000, {70000, -40000}));
  // An arc with a last size of 0 and option set, beside the two plain arcs.
  LayoutObject disc = arc(10, 10, 5000, 0, {90000, -40000});
  disc.option = 1;
  list.append(disc);
  LayoutObject text = LayoutObject::makeText({100000, -10000}, "R7", false, false, Layer::S1, 1, 1, 10000, 0);
  // The text's strokes are added by hand as tracks on S1.
  text.strokes.push_back(track({{100000, -10000}, {100000, 0}, {105000, 0}}, 1000, Layer::S1));
  text.strokes.push_back(track({{107000, -10000}, {110000, 0}}, 1000, Layer::S1));
  list.append(text);
  LayoutObject hidden = text;
  // The copy gets its own id instead of sharing the text's, then differs in form, option and
  // component.
  hidden.assignFreshId();
  hidden.form = 2;
  hidden.option = 0;
  hidden.component = 1;
  list.append(hidden);
}

}  // namespace tracora::test
